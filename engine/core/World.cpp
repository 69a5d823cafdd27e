#include "engine/core/World.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <typeinfo>

namespace engine {

// Callbacks may destroy more objects while others are swept; stop after this many rounds
// rather than loop forever on an object that recreates itself.
static constexpr int kMaxSweepRounds = 16;

World::World(WorldOptions options)
    : _random(options.seed),
      _clock(options.clock ? options.clock : std::make_shared<SteadyClock>()),
      _routines(_time, _log),
      _calls(_time, _log) {
  _log.SetEchoToStderr(options.echoLogToStderr);
  auto switchOffOwner = [this](const Object& owner, std::string_view) {
    if (auto* c = dynamic_cast<Component*>(const_cast<Object*>(&owner))) SwitchOff(*c);
  };
  _calls.onThrow = switchOffOwner;
  _routines.onThrow = switchOffOwner;
}

World::~World() {
  for (GameObject* root : _roots) Destroy(root);
  SweepDestroyed();
  _routines.StopAll();
  _routines.DropStopped();
  _objects.clear();
  _systemOrder.clear();
  _systems.clear();
}

// ---------------------------------------------------------------------------------------
// The frame, top to bottom.

void World::RunFrame() {
  double now = _clock->Now();
  double dt = _lastClock < 0 ? 0 : now - _lastClock;
  _lastClock = now;
  RunFrame(dt);
}

void World::RunFrame(double realDeltaSeconds) {
  // 1. Time: count the frame, cap and scale its length.
  _time.BeginFrame(realDeltaSeconds);
  // 2. Components added during the last frame join the update lists from this one.
  JoinNewcomers();
  // 3. Start, once, for every enabled component that has not had it.
  RunPendingStarts();
  // 4. Fixed steps: FixedUpdate, then the systems (physics steps, contacts are delivered),
  //    then routines waiting for a fixed step. None while the time scale is 0.
  RunFixedSteps();
  // 5. Update, then routines and calls scheduled by name, then the systems.
  CallEach(_updateList, "Update", &Component::Update);
  _routines.ResumeUpdate();
  _calls.RunDue();
  ForEachSystem(&WorldSystem::Update);
  // 6. LateUpdate, then the systems (cameras follow, animation settles).
  CallEach(_lateList, "LateUpdate", &Component::LateUpdate);
  ForEachSystem(&WorldSystem::LateUpdate);
  // 7. Draw, then routines waiting for the end of the frame.
  ForEachSystem(&WorldSystem::Render);
  _routines.ResumeEndOfFrame();
  // 8. Destroyed objects and components go: OnDisable, OnDestroy, then freed.
  SweepDestroyed();
  // 9. The systems' frame end: a scene switch builds the new scene once the old one is gone.
  ForEachSystem(&WorldSystem::FrameEnd);
}

void World::JoinNewcomers() {
  if (_newcomers.empty()) return;
  auto joining = std::move(_newcomers);
  _newcomers.clear();
  for (Component* c : joining) {
    if (c->_leaving) continue;
    c->_wants = UpdatesOf(*c);
    if (c->_wants & Component::kWantsFixedUpdate) InsertByOrder(_fixedList, c);
    if (c->_wants & Component::kWantsUpdate) InsertByOrder(_updateList, c);
    if (c->_wants & Component::kWantsLateUpdate) InsertByOrder(_lateList, c);
  }
}

void World::InsertByOrder(std::vector<Component*>& list, Component* c) {
  // After every component of the same or a lower order: arrival order within one order.
  if (list.empty() || list.back()->_order <= c->_order) {
    list.push_back(c);
    return;
  }
  auto at =
      std::upper_bound(list.begin(), list.end(), c->_order,
                       [](int order, const Component* other) { return order < other->_order; });
  list.insert(at, c);
}

unsigned World::UpdatesOf(const Component& c) {
  const std::type_info* registered = c.GetType().CppType();
  bool exact = registered && *registered == typeid(c);
  return exact ? c.GetType().OwnUpdates() : ~0u;
}

void World::RunPendingStarts() {
  // Components enabled by a Start wait for the next frame's turn.
  auto pending = std::move(_pendingStart);
  _pendingStart.clear();
  std::stable_sort(pending.begin(), pending.end(),
                   [](const Component* a, const Component* b) { return a->_order < b->_order; });
  for (Component* c : pending) {
    if (c->_leaving) continue;
    c->_startQueued = false;
    // One destroyed before its first frame (a duplicate singleton in Awake) does nothing more.
    if (c->_started || !c->_enableDelivered || IsDoomed(*c)) continue;
    c->_started = true;
    Guarded(*c, "Start", [c] { c->Start(); });
  }
}

bool World::IsDoomed(const Component& c) const {
  if (c._destroyQueued) return true;
  for (Transform* t = &c.GetTransform(); t; t = t->Parent()) {
    if (t->GetGameObject()._destroyQueued) return true;
  }
  return false;
}

void World::RunFixedSteps() {
  while (_time.BeginFixedStep()) {
    CallEach(_fixedList, "FixedUpdate", &Component::FixedUpdate);
    ForEachSystem(&WorldSystem::FixedStep);
    _routines.ResumeFixedStep();
    _time.EndFixedStep();
  }
}

void World::CallEach(std::vector<Component*>& list, const char* callback, void (Component::*fn)()) {
  // The list does not change during the walk: additions wait in _newcomers and removals
  // happen in the sweep.
  for (Component* c : list) {
    if (!c->_started || !c->_enableDelivered) continue;
    Guarded(*c, callback, [c, fn] { (c->*fn)(); });
  }
}

template <class F>
void World::Guarded(Component& c, const char* callback, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    CallbackThrew(c, callback, e.what());
  } catch (...) {
    CallbackThrew(c, callback, "an exception of unknown type");
  }
}

void World::CallbackThrew(Component& c, const char* callback, std::string_view error) {
  _log.Error("{} of {} on '{}' threw: {}; that component is switched off", callback,
             c.GetType().Name(), c.Name(), error);
  SwitchOff(c);
}

void World::SwitchOff(Component& c) {
  if (!c._enabled || c._leaving) return;
  c._enabled = false;
  DeactivateComponent(c);
}

static std::string SystemName(const WorldSystem& system) {
  int status = 0;
  char* readable = abi::__cxa_demangle(typeid(system).name(), nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : typeid(system).name();
  std::free(readable);
  return name;
}

void World::ForEachSystem(void (WorldSystem::*phase)()) {
  for (size_t i = 0; i < _systemOrder.size(); ++i) {
    // A throw from game code a system calls (a contact callback, a tween's completion) ends
    // that system's phase for this frame, not the frame.
    try {
      (_systemOrder[i]->*phase)();
    } catch (const std::exception& e) {
      _log.Error("A callback run by {} threw: {}", SystemName(*_systemOrder[i]), e.what());
    } catch (...) {
      _log.Error("A callback run by {} threw an exception of unknown type",
                 SystemName(*_systemOrder[i]));
    }
  }
}

// ---------------------------------------------------------------------------------------
// Objects

GameObject* World::CreateObject(std::string name, Transform* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* o = object.get();
  if (_sweepDepth > 0) _bornInSweep.emplace_back(o);
  o->_slot = _objects.size();
  o->_scene = _activeScene;
  _objects.push_back(std::move(object));
  auto transform = std::make_unique<Transform>();
  o->_transform = transform.get();
  transform->_gameObject = o;
  o->_components.push_back(std::move(transform));
  _roots.push_back(o);
  o->_activeInHierarchy = true;
  if (parent) o->_transform->SetParent(parent, false);
  OnComponentAdded(*o->_transform);
  return o;
}

void World::Destroy(GameObject* object, float delay) {
  if (!object) return;
  if (delay > 0) {
    Ref<GameObject> ref(object);
    _calls.ScheduleFunction(nullptr, delay, [this, ref] { Destroy(ref.Get()); });
    return;
  }
  if (object->_destroyQueued) return;
  object->_destroyQueued = true;
  _doomedObjects.emplace_back(object);
}

void World::Destroy(Component* component, float delay) {
  if (!component) return;
  if (dynamic_cast<Transform*>(component)) {
    _log.Error("Cannot destroy the transform of '{}'; destroy the object instead",
               component->Name());
    return;
  }
  if (delay > 0) {
    Ref<Component> ref(component);
    _calls.ScheduleFunction(nullptr, delay, [this, ref] { Destroy(ref.Get()); });
    return;
  }
  if (component->_destroyQueued) return;
  component->_destroyQueued = true;
  _doomedComponents.emplace_back(component);
}

void World::MarkPersistent(GameObject* object) {
  if (!object) return;
  if (object->GetTransform().Parent()) {
    _log.Warning("'{}' is moved to the root to survive scene loads: only root objects can",
                 object->Name());
    object->GetTransform().SetParent(nullptr, true);
  }
  std::vector<GameObject*> tree;
  CollectSubtree(*object, tree);
  for (GameObject* o : tree) o->_scene = kPersistentScene;
}

void World::DestroyScene(SceneId scene) {
  for (GameObject* root : _roots) {
    if (root->_scene == scene) Destroy(root);
  }
}

std::vector<GameObject*> World::RootsOf(SceneId scene) const {
  std::vector<GameObject*> out;
  for (GameObject* root : _roots) {
    if (root->_scene == scene) out.push_back(root);
  }
  return out;
}

GameObject* World::Find(std::string_view nameOrPath) const {
  size_t slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    std::string_view first = nameOrPath.substr(0, slash);
    for (GameObject* root : _roots) {
      if (root->Name() != first || !root->ActiveInHierarchy()) continue;
      Transform* t = root->GetTransform().Find(nameOrPath.substr(slash + 1));
      if (t && t->GetGameObject().ActiveInHierarchy()) return &t->GetGameObject();
    }
    return nullptr;
  }
  for (GameObject* root : _roots) {
    std::vector<GameObject*> tree;
    CollectSubtree(*root, tree);
    for (GameObject* o : tree) {
      if (o->ActiveInHierarchy() && o->Name() == nameOrPath) return o;
    }
  }
  return nullptr;
}

std::vector<GameObject*> World::FindObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (GameObject* root : _roots) {
    std::vector<GameObject*> tree;
    CollectSubtree(*root, tree);
    for (GameObject* o : tree) {
      if (o->ActiveInHierarchy() && o->CompareTag(tag)) out.push_back(o);
    }
  }
  return out;
}

void World::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) const {
  out.push_back(&root);
  for (Transform* child : root.GetTransform().Children()) {
    CollectSubtree(child->GetGameObject(), out);
  }
}

int World::RootIndex(const GameObject& object) const {
  auto it = std::find(_roots.begin(), _roots.end(), &object);
  return it == _roots.end() ? -1 : static_cast<int>(it - _roots.begin());
}

void World::SetRootIndex(GameObject& object, int index) {
  auto it = std::find(_roots.begin(), _roots.end(), &object);
  if (it == _roots.end()) return;
  _roots.erase(it);
  size_t at = index < 0 ? _roots.size() : std::min(static_cast<size_t>(index), _roots.size());
  _roots.insert(_roots.begin() + static_cast<std::ptrdiff_t>(at), &object);
}

// ---------------------------------------------------------------------------------------
// Lifecycle

void World::OnComponentAdded(Component& c) {
  c._order = c.GetType().ExecutionOrder();
  _newcomers.push_back(&c);
  GameObject& o = c.GetGameObject();
  if (!o._activeInHierarchy) return;  // wakes when the object is first activated
  if (_deferDepth > 0) {
    _deferred.emplace_back(&o);
    return;
  }
  ActivateComponent(c);
}

void World::ActivateComponent(Component& c) {
  GameObject& o = c.GetGameObject();
  if (c._leaving || !o._activeInHierarchy) return;
  if (!c._awoken) {
    c._awoken = true;
    Guarded(c, "Awake", [&c] { c.Awake(); });
    if (!o._activeInHierarchy) return;  // Awake switched its own object off
  }
  if (c._enabled && !c._enableDelivered) {
    c._enableDelivered = true;
    Guarded(c, "OnEnable", [&c] { c.OnEnable(); });
    QueueStart(c);
  }
}

void World::DeactivateComponent(Component& c) {
  if (!c._enableDelivered) return;
  c._enableDelivered = false;
  Guarded(c, "OnDisable", [&c] { c.OnDisable(); });
}

void World::QueueStart(Component& c) {
  if (c._started || c._startQueued) return;
  c._startQueued = true;
  _pendingStart.push_back(&c);
}

void World::OnEnabledChanged(Component& c) {
  if (c._enabled) {
    if (!c.GetGameObject()._activeInHierarchy) return;
    if (_deferDepth > 0) {
      _deferred.emplace_back(&c.GetGameObject());
      return;
    }
    ActivateComponent(c);
  } else {
    DeactivateComponent(c);
  }
}

void World::OnActiveChanged(GameObject& object) {
  ApplyActivation(object);
}

void World::OnParentChanged(GameObject& object, bool wasRoot) {
  Transform* parent = object.GetTransform().Parent();
  if (wasRoot && parent) {
    _roots.erase(std::find(_roots.begin(), _roots.end(), &object));
  } else if (!wasRoot && !parent) {
    _roots.push_back(&object);
  }
  if (parent) {
    // A child lives in its parent's scene.
    std::vector<GameObject*> tree;
    CollectSubtree(object, tree);
    for (GameObject* o : tree) o->_scene = parent->GetGameObject()._scene;
  }
  ApplyActivation(object);
}

void World::ApplyActivation(GameObject& root) {
  // Settle every flag of the subtree first, so callbacks see the final state.
  std::vector<GameObject*> tree;
  CollectSubtree(root, tree);
  std::vector<GameObject*> turnedOn, turnedOff;
  for (GameObject* o : tree) {
    Transform* p = o->GetTransform().Parent();
    bool parentActive = p ? p->GetGameObject()._activeInHierarchy : true;
    bool now = o->_activeSelf && parentActive;
    if (now == o->_activeInHierarchy) continue;
    o->_activeInHierarchy = now;
    (now ? turnedOn : turnedOff).push_back(o);
  }
  // Index loops: an OnDisable or OnEnable may add components to its object.
  for (GameObject* o : turnedOff) {
    for (size_t i = 0; i < o->_components.size(); ++i) {
      Component* c = o->_components[i].get();
      if (!o->_activeInHierarchy) DeactivateComponent(*c);
      _routines.StopAllOf(c);
    }
  }
  for (GameObject* o : turnedOn) {
    if (_deferDepth > 0) {
      _deferred.emplace_back(o);
      continue;
    }
    for (size_t i = 0; i < o->_components.size(); ++i) ActivateComponent(*o->_components[i]);
  }
}

void World::EndActivationBatch() {
  if (--_deferDepth > 0) return;
  auto deferred = std::move(_deferred);
  _deferred.clear();
  WakeEarlyComponents(deferred);
  for (auto& ref : deferred) {
    GameObject* o = ref.Get();
    if (!o) continue;
    for (size_t i = 0; i < o->_components.size(); ++i) ActivateComponent(*o->_components[i]);
  }
}

void World::WakeEarlyComponents(const std::vector<Ref<GameObject>>& objects) {
  // Components with a negative execution order wake before the rest of the batch, lowest
  // first, wherever they sit in the scene.
  std::vector<Ref<Component>> early;
  for (const auto& ref : objects) {
    if (GameObject* o = ref.Get()) {
      for (const auto& c : o->_components) {
        if (c->_order < 0) early.emplace_back(c.get());
      }
    }
  }
  std::stable_sort(
      early.begin(), early.end(),
      [](const Ref<Component>& a, const Ref<Component>& b) { return a->_order < b->_order; });
  for (const auto& ref : early) {
    if (Component* c = ref.Get()) ActivateComponent(*c);
  }
}

// ---------------------------------------------------------------------------------------
// Destruction

void World::SweepDestroyed() {
  ++_sweepDepth;
  int round = 0;
  for (; round < kMaxSweepRounds; ++round) {
    if (_doomedObjects.empty() && _doomedComponents.empty()) break;
    auto objects = std::move(_doomedObjects);
    auto components = std::move(_doomedComponents);
    _doomedObjects.clear();
    _doomedComponents.clear();
    for (auto& ref : components) {
      if (Component* c = ref.Get(); c && !c->_leaving) RetireComponent(*c);
    }
    for (auto& ref : objects) {
      if (GameObject* root = ref.Get()) RetireTree(*root);
    }
    RetireNewChildren();
    FreeLeaving();
    DoomBornInClosedScenes();
  }
  if (--_sweepDepth == 0) _bornInSweep.clear();
  if (round == kMaxSweepRounds && !(_doomedObjects.empty() && _doomedComponents.empty())) {
    _log.Error("Objects kept destroying others for {} rounds; the rest waits for the next frame",
               kMaxSweepRounds);
  }
}

void World::RetireTree(GameObject& root) {
  std::vector<GameObject*> tree;
  CollectSubtree(root, tree);
  std::erase_if(tree, [](const GameObject* o) { return o->_leaving; });
  // Every component of the tree is disabled before any is told it is destroyed; index loops,
  // as a callback may add components.
  for (GameObject* o : tree) {
    for (size_t i = 0; i < o->_components.size(); ++i) DeactivateComponent(*o->_components[i]);
  }
  for (GameObject* o : tree) {
    if (o->_leaving) continue;
    o->_leaving = true;
    o->_destroyQueued = true;
    _leavingObjects.push_back(o);
    for (size_t i = 0; i < o->_components.size(); ++i) RetireComponent(*o->_components[i]);
  }
}

void World::RetireNewChildren() {
  // A callback of a departing object may have made a child under it (an effect spawned in
  // OnDestroy under its own transform): that child goes with its parent.
  for (size_t i = 0; i < _leavingObjects.size(); ++i) {
    std::vector<Transform*> children = _leavingObjects[i]->GetTransform().Children();
    for (Transform* child : children) {
      if (!child->GetGameObject()._leaving) RetireTree(child->GetGameObject());
    }
  }
}

void World::DoomBornInClosedScenes() {
  // Objects made while their scene was torn down (in OnDisable or OnDestroy during a scene
  // switch) would be left in a scene nothing unloads again: they go too.
  auto bornInSweep = [this](const GameObject* o) {
    return std::any_of(_bornInSweep.begin(), _bornInSweep.end(),
                       [o](const Ref<GameObject>& r) { return r.Get() == o; });
  };
  for (auto& ref : _bornInSweep) {
    GameObject* o = ref.Get();
    if (!o || o->_destroyQueued || o->_scene == kPersistentScene) continue;
    if (o->GetTransform().Parent()) continue;  // goes with its parent
    bool sceneLives = std::any_of(_roots.begin(), _roots.end(), [&](const GameObject* r) {
      return r->_scene == o->_scene && !r->_destroyQueued && !bornInSweep(r);
    });
    if (!sceneLives) Destroy(o);
  }
}

void World::RetireComponent(Component& c) {
  if (c._leaving) return;
  DeactivateComponent(c);
  c._leaving = true;
  _leavingComponents.push_back(&c);
  if (c._awoken) c.OnDestroy();
}

void World::FreeLeaving() {
  if (_leavingComponents.empty() && _leavingObjects.empty()) return;
  auto isLeaving = [](const Component* c) { return c->_leaving; };
  std::erase_if(_newcomers, isLeaving);
  std::erase_if(_pendingStart, isLeaving);
  std::erase_if(_fixedList, isLeaving);
  std::erase_if(_updateList, isLeaving);
  std::erase_if(_lateList, isLeaving);
  auto ownerLeaving = [](const Object* o) { return static_cast<const Component*>(o)->_leaving; };
  _routines.StopWhere(ownerLeaving);
  // Routine frames go while their owners still exist: a local's destructor may touch them.
  _routines.DropStopped();
  _calls.CancelWhere(ownerLeaving);
  for (Component* c : _leavingComponents) {
    for (WorldSystem* s : _systemOrder) s->ComponentLeaving(*c);
  }

  // Components destroyed on their own (their object stays).
  for (Component* c : _leavingComponents) {
    GameObject& o = c->GetGameObject();
    if (o._leaving) continue;
    std::erase_if(o._components, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  }
  _leavingComponents.clear();

  auto objects = std::move(_leavingObjects);
  _leavingObjects.clear();
  for (GameObject* o : objects) {
    DetachSurvivingChildren(*o);
    Transform& t = o->GetTransform();
    if (t._parent && !t._parent->GetGameObject()._leaving) t.DetachFromParent();
  }
  std::erase_if(_roots, [](const GameObject* o) { return o->_leaving; });
  for (GameObject* o : objects) {
    size_t slot = o->_slot;
    if (slot != _objects.size() - 1) {
      std::swap(_objects[slot], _objects.back());
      _objects[slot]->_slot = slot;
    }
    _objects.pop_back();
  }
  _routines.DropStopped();
}

void World::DetachSurvivingChildren(GameObject& leaving) {
  // Made under `leaving` after its tree was gathered (by a routine's last cleanup, say): keep
  // it from pointing at a freed parent, and send it after its parent next round.
  std::vector<Transform*> children = leaving.GetTransform().Children();
  for (Transform* child : children) {
    GameObject& c = child->GetGameObject();
    if (c._leaving) continue;
    child->SetParent(nullptr, true);
    Destroy(&c);
  }
}

}  // namespace engine
