#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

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
  // The loaders call this once data has set the fields (see OnValidate).
  void ValidateData(FieldContext& ctx, const std::string& pointer) { OnValidate(ctx, pointer); }

  // Defined in GameObject.h.
  template <class T>
  T* GetComponent() const;

  // Timed routines. They end when this object is deactivated or destroyed.
  RoutineHandle StartRoutine(Routine routine, std::string name = {});
  // Starts a routine method by member pointer: StartRoutine(&Door::Swing, 90.0f). It can be
  // stopped the same way, and by its registered name when it has one.
  template <class T, class... P, class... A>
  RoutineHandle StartRoutine(Routine (T::*method)(P...), A&&... args);
  // Starts a routine written as a lambda; the lambda (and its captures) lives as long as the
  // routine: StartRoutine([this, n]() -> Routine { ... }).
  template <class F, class... A>
  requires(std::is_invocable_r_v<Routine, std::decay_t<F>&, A...> &&
           !std::is_member_function_pointer_v<std::decay_t<F>>) RoutineHandle
      StartRoutine(F&& lambda, A&&... args);
  // Starts the routine method registered under this name (for names in data).
  RoutineHandle StartRoutine(std::string_view methodName);
  void StopRoutine(RoutineHandle handle);
  void StopRoutine(std::string_view name);
  template <class T, class... P>
  void StopRoutine(Routine (T::*method)(P...));
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineHandle handle) const;
  template <class T, class... P>
  bool IsRoutineRunning(Routine (T::*method)(P...)) const;

  // Calls of a method after a delay in game time. Code names the method by member pointer,
  // Invoke(&Door::Close, 2), so a misspelt name does not compile; names as strings are for
  // data and reach the methods registered under them.
  template <class T>
  void Invoke(void (T::*method)(), float delay);
  template <class T>
  void InvokeRepeating(void (T::*method)(), float delay, float rate);
  template <class T>
  void CancelInvoke(void (T::*method)());
  template <class T>
  bool IsInvoking(void (T::*method)()) const;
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
  // Empty; the world skips a registered type that does not define its own (see UpdateProbe),
  // so calling a base's version from an override is always safe.
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // After data has set the fields (scene, template or override): a chance to warn of
  // values that load but make no sense, through ctx.Warning at `pointer` + "/field".
  virtual void OnValidate(FieldContext& ctx, const std::string& pointer) {
    (void)ctx;
    (void)pointer;
  }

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
  template <class>
  friend struct UpdateProbe;

  // This component as a T, or null (and an error) when it is not one.
  template <class T>
  T* AsCaller(const char* what) const;
  // The registered name of a method of this type, or empty when it is not registered.
  std::string RegisteredName(const MethodKey& key) const;
  std::string RegisteredRoutineName(const MethodKey& key) const;
  void LogNotOfType(const char* what, const char* typeName) const;
  void ScheduleTyped(const MethodKey& key, std::function<void()> call, float delay, float rate,
                     bool repeating);
  bool CheckRepeatRate(std::string_view method, float rate) const;
  RoutineHandle StartOwned(Routine routine, std::string name, const MethodKey& key);
  RoutineHandle StartTyped(Routine routine, const MethodKey& key);
  void StopTyped(const MethodKey& key);
  bool IsTypedRunning(const MethodKey& key) const;
  void CancelTyped(const MethodKey& key);
  bool IsTypedScheduled(const MethodKey& key) const;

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
  int _order = 0;  // its type's execution order
};

// ---- Typed calls

template <class T>
T* Component::AsCaller(const char* what) const {
  static_assert(std::is_base_of_v<Component, T>, "the method must belong to a component");
  auto* self = dynamic_cast<T*>(const_cast<Component*>(this));
  if (!self) LogNotOfType(what, typeid(T).name());
  return self;
}

template <class T, class... P, class... A>
RoutineHandle Component::StartRoutine(Routine (T::*method)(P...), A&&... args) {
  T* self = AsCaller<T>("StartRoutine");
  if (!self) return {};
  return StartTyped((self->*method)(std::forward<A>(args)...), MethodKey::Of(method));
}

template <class F, class... A>
requires(std::is_invocable_r_v<Routine, std::decay_t<F>&, A...> &&
         !std::is_member_function_pointer_v<std::decay_t<F>>)
    RoutineHandle Component::StartRoutine(F&& lambda, A&&... args) {
  auto held = std::make_shared<std::decay_t<F>>(std::forward<F>(lambda));
  Routine routine = std::invoke(*held, std::forward<A>(args)...);
  routine.KeepAlive(std::move(held));
  return StartRoutine(std::move(routine));
}

template <class T, class... P>
void Component::StopRoutine(Routine (T::*method)(P...)) {
  StopTyped(MethodKey::Of(method));
}

template <class T, class... P>
bool Component::IsRoutineRunning(Routine (T::*method)(P...)) const {
  return IsTypedRunning(MethodKey::Of(method));
}

template <class T>
void Component::Invoke(void (T::*method)(), float delay) {
  T* self = AsCaller<T>("Invoke");
  if (!self) return;
  ScheduleTyped(
      MethodKey::Of(method), [self, method] { (self->*method)(); }, delay, 0, false);
}

template <class T>
void Component::InvokeRepeating(void (T::*method)(), float delay, float rate) {
  T* self = AsCaller<T>("InvokeRepeating");
  if (!self) return;
  ScheduleTyped(
      MethodKey::Of(method), [self, method] { (self->*method)(); }, delay, rate, true);
}

template <class T>
void Component::CancelInvoke(void (T::*method)()) {
  CancelTyped(MethodKey::Of(method));
}

template <class T>
bool Component::IsInvoking(void (T::*method)()) const {
  return IsTypedScheduled(MethodKey::Of(method));
}

}  // namespace engine
