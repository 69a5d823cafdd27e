#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerTable.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/ScheduledCalls.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/WorldSystem.h"

namespace engine {

struct WorldOptions {
  uint64_t seed = 0x5EED;
  // Real time source for RunFrame(); null means the steady clock.
  std::shared_ptr<Clock> clock = nullptr;
  bool echoLogToStderr = true;
};

// Everything that lives and runs together: objects and their components, time, routines,
// scheduled calls, the log, the random source and the engine systems. One frame is
// RunFrame(); its phases are written out in order there.
class World {
 public:
  World() : World(WorldOptions{}) {}
  explicit World(WorldOptions options);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Time& GetTime() { return _time; }
  const Time& GetTime() const { return _time; }
  Log& GetLog() { return _log; }
  Random& GetRandom() { return _random; }
  // Layer names, shared by data files, physics and cameras.
  LayerTable& Layers() { return _layers; }
  const LayerTable& Layers() const { return _layers; }
  RoutineScheduler& Routines() { return _routines; }
  ScheduledCalls& Calls() { return _calls; }

  // ---- Objects
  GameObject* CreateObject(std::string name = "GameObject", Transform* parent = nullptr);
  // Destroyed at the end of the frame (or after `delay` seconds of game time); from then on
  // every reference to it reads as absent.
  void Destroy(GameObject* object, float delay = 0);
  void Destroy(Component* component, float delay = 0);
  size_t ObjectCount() const { return _objects.size(); }

  // Holds the creation and enable callbacks of objects built meanwhile until the batch ends,
  // so a loader can wire a whole scene or template before any of it wakes up.
  class ActivationBatch {
   public:
    explicit ActivationBatch(World& world) : _world(&world) { ++world._deferDepth; }
    ActivationBatch(ActivationBatch&& other) noexcept
        : _world(std::exchange(other._world, nullptr)) {}
    ActivationBatch(const ActivationBatch&) = delete;
    ~ActivationBatch() {
      if (_world) _world->EndActivationBatch();
    }

   private:
    World* _world;
  };
  ActivationBatch DeferActivation() { return ActivationBatch(*this); }

  // ---- Scenes: objects belong to one; those marked persistent survive scene switches.
  SceneId ActiveScene() const { return _activeScene; }
  void SetActiveScene(SceneId scene) { _activeScene = scene; }
  SceneId NewSceneId() { return ++_lastScene; }
  // The object and its descendants survive scene loads. Only whole root trees can: a child
  // is first moved to the root (keeping its world pose), with a warning, so that its parent
  // and siblings still go with their scene.
  void MarkPersistent(GameObject* object);
  // Queues every root object of the scene for destruction.
  void DestroyScene(SceneId scene);
  const std::vector<GameObject*>& Roots() const { return _roots; }
  std::vector<GameObject*> RootsOf(SceneId scene) const;

  // ---- Queries over the loaded objects, in hierarchy order.
  template <class T>
  T* FindFirstObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  // An active object by name, or by "root/child/grandchild" path.
  GameObject* Find(std::string_view nameOrPath) const;
  std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) const;

  // ---- Systems
  template <class S>
  S& GetSystem();
  template <class S>
  S* FindSystem() const;

  // ---- The frame
  void RunFrame();  // real time from the clock
  void RunFrame(double realDeltaSeconds);

  // ---- Called by objects, components and transforms.
  void OnActiveChanged(GameObject& object);
  void OnEnabledChanged(Component& component);
  void OnComponentAdded(Component& component);
  void OnParentChanged(GameObject& object, bool wasRoot);
  int RootIndex(const GameObject& object) const;
  void SetRootIndex(GameObject& object, int index);

 private:
  // Lifecycle
  void ActivateComponent(Component& c);
  void DeactivateComponent(Component& c);
  void ApplyActivation(GameObject& root);
  void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const;
  void QueueStart(Component& c);
  void EndActivationBatch();
  // Queued for destruction, itself or through an ancestor.
  bool IsDoomed(const Component& c) const;
  // Runs one callback of `c`; a throw is logged with the type and object, and disables `c`.
  template <class F>
  void Guarded(Component& c, const char* callback, F&& call);
  void CallbackThrew(Component& c, const char* callback, std::string_view error);
  void SwitchOff(Component& c);

  // Frame phases
  void JoinNewcomers();
  void RunPendingStarts();
  void RunFixedSteps();
  void CallEach(std::vector<Component*>& list, const char* callback, void (Component::*fn)());
  static void InsertByOrder(std::vector<Component*>& list, Component* c);
  void WakeEarlyComponents(const std::vector<Ref<GameObject>>& objects);
  static unsigned UpdatesOf(const Component& c);
  void SweepDestroyed();
  void RetireTree(GameObject& root);
  void RetireComponent(Component& c);
  void RetireNewChildren();
  void FreeLeaving();
  void DetachSurvivingChildren(GameObject& leaving);
  void DoomBornInClosedScenes();
  void ForEachSystem(void (WorldSystem::*phase)());

  Log _log;
  LayerTable _layers{_log};
  Time _time;
  Random _random;
  std::shared_ptr<Clock> _clock;
  double _lastClock = -1;
  RoutineScheduler _routines;
  ScheduledCalls _calls;

  std::unordered_map<std::type_index, std::unique_ptr<WorldSystem>> _systems;
  std::vector<WorldSystem*> _systemOrder;

  std::vector<std::unique_ptr<GameObject>> _objects;
  std::vector<GameObject*> _roots;
  SceneId _activeScene = 0;
  SceneId _lastScene = 0;

  std::vector<Component*> _newcomers;
  std::vector<Component*> _pendingStart;
  std::vector<Component*> _fixedList;
  std::vector<Component*> _updateList;
  std::vector<Component*> _lateList;

  std::vector<Ref<GameObject>> _doomedObjects;
  std::vector<Ref<Component>> _doomedComponents;
  std::vector<GameObject*> _leavingObjects;
  std::vector<Component*> _leavingComponents;

  int _deferDepth = 0;
  std::vector<Ref<GameObject>> _deferred;

  int _sweepDepth = 0;
  std::vector<Ref<GameObject>> _bornInSweep;  // created by callbacks of departing objects
};

template <class T>
T* World::FindFirstObjectOfType(bool includeInactive) const {
  for (GameObject* root : _roots) {
    if (T* found = root->GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (GameObject* root : _roots) {
    auto found = root->GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), found.begin(), found.end());
  }
  return out;
}

template <class S>
S& World::GetSystem() {
  auto& slot = _systems[std::type_index(typeid(S))];
  if (!slot) {
    slot = std::make_unique<S>(*this);
    WorldSystem* added = slot.get();
    auto at = std::upper_bound(
        _systemOrder.begin(), _systemOrder.end(), added,
        [](const WorldSystem* a, const WorldSystem* b) { return a->Priority() < b->Priority(); });
    _systemOrder.insert(at, added);
  }
  return static_cast<S&>(*slot);
}

template <class S>
S* World::FindSystem() const {
  auto it = _systems.find(std::type_index(typeid(S)));
  return it == _systems.end() ? nullptr : static_cast<S*>(it->second.get());
}

}  // namespace engine
