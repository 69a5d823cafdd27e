#include "engine/core/World.h"

#include <algorithm>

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
  CallEach(_updateList, Component::kWantsUpdate, &Component::Update);
  _routines.ResumeUpdate();
  _calls.RunDue();
  ForEachSystem(&WorldSystem::Update);
  // 6. LateUpdate, then the systems (cameras follow, animation settles).
  CallEach(_lateList, Component::kWantsLateUpdate, &Component::LateUpdate);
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
    _fixedList.push_back(c);
    _updateList.push_back(c);
    _lateList.push_back(c);
  }
}

void World::RunPendingStarts() {
  // Components enabled by a Start wait for the next frame's turn.
  auto pending = std::move(_pendingStart);
  _pendingStart.clear();
  for (Component* c : pending) {
    if (c->_leaving) continue;
    c->_startQueued = false;
    if (c->_started || !c->_enableDelivered) continue;
    c->_started = true;
    c->Start();
  }
}

void World::RunFixedSteps() {
  while (_time.BeginFixedStep()) {
    CallEach(_fixedList, Component::kWantsFixedUpdate, &Component::FixedUpdate);
    ForEachSystem(&WorldSystem::FixedStep);
    _routines.ResumeFixedStep();
    _time.EndFixedStep();
  }
}

void World::CallEach(std::vector<Component*>& list, unsigned bit, void (Component::*fn)()) {
  bool someOptedOut = false;
  // The list does not change during the walk: additions wait in _newcomers and removals
  // happen in the sweep.
  for (Component* c : list) {
    if (!c->_started || !c->_enableDelivered) continue;
    (c->*fn)();
    if (!(c->_wants & bit)) someOptedOut = true;
  }
  if (someOptedOut) std::erase_if(list, [bit](Component* c) { return !(c->_wants & bit); });
}

void World::ForEachSystem(void (WorldSystem::*phase)()) {
  for (size_t i = 0; i < _systemOrder.size(); ++i) (_systemOrder[i]->*phase)();
}

// ---------------------------------------------------------------------------------------
// Objects

GameObject* World::CreateObject(std::string name, Transform* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* o = object.get();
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
  GameObject* root = &object->GetTransform().Root().GetGameObject();
  std::vector<GameObject*> tree;
  CollectSubtree(*root, tree);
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
    c.Awake();
    if (!o._activeInHierarchy) return;  // Awake switched its own object off
  }
  if (c._enabled && !c._enableDelivered) {
    c._enableDelivered = true;
    c.OnEnable();
    QueueStart(c);
  }
}

void World::DeactivateComponent(Component& c) {
  if (!c._enableDelivered) return;
  c._enableDelivered = false;
  c.OnDisable();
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
  for (GameObject* o : turnedOff) {
    for (auto& c : o->_components) {
      if (!o->_activeInHierarchy) DeactivateComponent(*c);
      _routines.StopAllOf(c.get());
    }
  }
  for (GameObject* o : turnedOn) {
    if (_deferDepth > 0) {
      _deferred.emplace_back(o);
      continue;
    }
    // Index loop: a callback may add components to this object.
    for (size_t i = 0; i < o->_components.size(); ++i) ActivateComponent(*o->_components[i]);
  }
}

void World::EndActivationBatch() {
  if (--_deferDepth > 0) return;
  auto deferred = std::move(_deferred);
  _deferred.clear();
  for (auto& ref : deferred) {
    GameObject* o = ref.Get();
    if (!o) continue;
    for (size_t i = 0; i < o->_components.size(); ++i) ActivateComponent(*o->_components[i]);
  }
}

// ---------------------------------------------------------------------------------------
// Destruction

void World::SweepDestroyed() {
  for (int round = 0; round < kMaxSweepRounds; ++round) {
    if (_doomedObjects.empty() && _doomedComponents.empty()) return;
    auto objects = std::move(_doomedObjects);
    auto components = std::move(_doomedComponents);
    _doomedObjects.clear();
    _doomedComponents.clear();
    for (auto& ref : components) {
      if (Component* c = ref.Get(); c && !c->_leaving) RetireComponent(*c);
    }
    for (auto& ref : objects) {
      GameObject* root = ref.Get();
      if (!root) continue;
      std::vector<GameObject*> tree;
      CollectSubtree(*root, tree);
      // Every component of the tree is disabled before any is told it is destroyed.
      for (GameObject* o : tree) {
        for (auto& c : o->_components) DeactivateComponent(*c);
      }
      for (GameObject* o : tree) {
        if (o->_leaving) continue;
        o->_leaving = true;
        o->_destroyQueued = true;
        _leavingObjects.push_back(o);
        for (size_t i = 0; i < o->_components.size(); ++i) RetireComponent(*o->_components[i]);
      }
    }
    FreeLeaving();
  }
  _log.Error("Objects kept destroying others for {} rounds; the rest waits for the next frame",
             kMaxSweepRounds);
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

}  // namespace engine
