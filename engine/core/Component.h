#pragma once

#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

// A piece of behaviour or data attached to a scene object. The world calls the lifecycle
// methods in this order: Awake (once, when the object is first active), OnEnable (each time
// component and object become active), Start (once, before the first frame update),
// FixedUpdate, trigger and collision callbacks, Update, LateUpdate, OnDisable, OnDestroy.
class Component : public Object {
  SKEETER_TYPE(Component, Object)

 public:
  Component() = default;
  ~Component() override = default;

  GameObject& GetGameObject() const { return *_gameObject; }
  Transform& GetTransform() const;
  World& GetWorld() const;
  const std::string& Name() const;
  bool CompareTag(std::string_view tag) const;

  // Switchable components; a disabled component gets no frame updates.
  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsDestroyQueued() const { return _destroyQueued; }

  // Defined in GameObject.h.
  template <class T>
  T* GetComponent() const;

  // Timed routines. They end when this object is deactivated or destroyed.
  RoutineHandle StartRoutine(Routine routine, std::string name = {});
  // Starts the routine method registered under this name.
  RoutineHandle StartRoutine(std::string_view methodName);
  void StopRoutine(RoutineHandle handle);
  void StopRoutine(std::string_view name);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineHandle handle) const;

  // Calls of a registered method by name after a delay in game time.
  void Invoke(std::string_view method, float delay);
  void InvokeRepeating(std::string_view method, float delay, float rate);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;
  bool IsInvoking() const;

  // Calls a registered method by name now; false (and an error) when it does not exist.
  bool SendMessage(std::string_view method, const CallArg& arg = {});

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The default versions tell the world this type has no such update, so it stops asking.
  virtual void FixedUpdate() { _wants &= ~kWantsFixedUpdate; }
  virtual void Update() { _wants &= ~kWantsUpdate; }
  virtual void LateUpdate() { _wants &= ~kWantsLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 public:
  // Contact callbacks, delivered by the physics after each fixed step. The other side of an
  // exit may have been destroyed meanwhile: then the reference reads as absent.
  virtual void OnTriggerEnter(Collider& other) { (void)other; }
  virtual void OnTriggerStay(Collider& other) { (void)other; }
  virtual void OnTriggerExit(const Ref<Collider>& other) { (void)other; }
  virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }

 private:
  friend class GameObject;
  friend class World;
  friend class Lifecycle;

  static constexpr unsigned kWantsFixedUpdate = 1, kWantsUpdate = 2, kWantsLateUpdate = 4;

  GameObject* _gameObject = nullptr;
  bool _enabled = true;
  bool _awoken = false;
  bool _enableDelivered = false;  // OnEnable called and OnDisable not yet
  bool _started = false;
  bool _startQueued = false;
  bool _destroyQueued = false;
  bool _leaving = false;  // being freed in this sweep
  unsigned _wants = kWantsFixedUpdate | kWantsUpdate | kWantsLateUpdate;
};

}  // namespace engine
