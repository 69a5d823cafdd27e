/*
 * Takes scene loads through a queue, from request to active scene. An asynchronous load is read
 * and built asleep in Update, while a synchronous one is read in Render. Render then picks at most
 * one operation for the frame and destroys the other scenes, and FrameEnd wakes or builds the new
 * scene and raises the loaded event. Each operation's Stage records how far it has come, and
 * _switching carries the chosen one from Render to FrameEnd.
 */
#include "engine/data/SceneManager.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonFile.h"
#include "engine/data/LoadContext.h"
#include "engine/data/PlanBuilder.h"
#include "engine/data/PlanCompiler.h"

namespace engine {

SceneManager::SceneManager(World& world)
    : WorldSystem(world), _assets(world.GetSystem<AssetDatabase>()) {}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadScene(std::string_view name) {
  return RequestNamed(name, false);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  return RequestNamed(name, true);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneFile(const std::filesystem::path& file) {
  return Request(file.stem().string(), file, false);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneFileAsync(
    const std::filesystem::path& file) {
  return Request(file.stem().string(), file, true);
}

const std::string& SceneManager::ActiveSceneName() const {
  static const std::string none;
  auto it = _names.find(GetWorld().ActiveScene());
  return it == _names.end() ? none : it->second;
}

SceneManager::Operation SceneManager::RequestNamed(std::string_view name, bool async) {
  std::string path = "scenes/" + std::string(name) + ".json";
  if (name.empty() || !NormaliseAssetPath(path)) {
    // Still goes through Request so that the caller gets an operation to look at; it has already
    // failed, so IsDone is true at once.
    auto op = Request(std::string(name), {}, async);
    LoadContext(_assets, path).Error("", "'" + std::string(name) + "' is not a scene name");
    Fail(*op);
    return op;
  }
  return Request(std::string(name), _assets.FullPath(*NormaliseAssetPath(path)), async);
}

SceneManager::Operation SceneManager::Request(std::string name, std::filesystem::path file,
                                              bool async) {
  std::string display = _assets.DisplayPath(file);
  auto op =
      std::make_shared<SceneLoadOperation>(std::move(name), std::move(file), std::move(display),
                                           async, GetWorld().GetTime().FrameCount());
  _queue.push_back(op);
  return op;
}

bool SceneManager::Prepare(SceneLoadOperation& op) {
  LoadContext ctx(_assets, op._display);
  FileReader::Result read = FileReader::Read(op._file, _assets.GetLimits().fileBytes);
  if (!read) {
    ctx.Error("", read.problem == FileReader::Problem::Missing ? "no such scene file" : read.error);
    return false;
  }
  // Kept in the operation because the compiled plans point into this document.
  op._plan.document = ParseJson(read.bytes, ctx);
  if (!op._plan.document) return false;
  auto roots = PlanCompiler(_assets, ctx).CompileScene(*op._plan.document);
  if (!roots) return false;
  if (std::string over = ObjectBudget(_assets.GetLimits().objects).Check(*roots); !over.empty()) {
    ctx.Error("", over);
    return false;
  }
  op._plan.roots = std::move(*roots);
  return true;
}

void SceneManager::Build(SceneLoadOperation& op, bool asleep) {
  World& world = GetWorld();
  SceneId previous = world.ActiveScene();
  op._scene = world.NewSceneId();
  world.SetActiveScene(op._scene);
  LoadContext ctx(_assets, op._display);
  {
    // Held until the roots are built, wired and, if asleep, made inactive; closing it earlier
    // would let objects wake half set up.
    auto batch = world.DeferActivation();
    PlanBuilder builder(world, ctx);
    for (const ObjectPlan& plan : op._plan.roots) {
      GameObject* root = builder.CreateRoot(plan, nullptr);
      // The root's own active state is noted before it is put to sleep, so Wake can restore it.
      op._roots.push_back({Ref<GameObject>(root), root->ActiveSelf(), plan.IsPersistent()});
      if (asleep) root->SetActive(false);
    }
    builder.Wire();
  }
  // The new scene was active only while being built; the running one takes over again until Wake.
  if (asleep) world.SetActiveScene(previous);
}

void SceneManager::Update() {
  int64_t frame = GetWorld().GetTime().FrameCount();
  // Works on a copy because Fail erases from _queue, which would invalidate the loop; the copy
  // also keeps each operation alive.
  auto queue = _queue;
  for (const Operation& op : queue) {
    if (!op->_async || op->_stage != SceneLoadOperation::Stage::Waiting) continue;
    // A request from frame 10 is built in frame 11, and ReadyToSwitch then holds it until frame 12
    // at the earliest.
    if (op->_requestFrame >= frame) continue;
    if (!Prepare(*op)) {
      Fail(*op);
      continue;
    }
    Build(*op, true);
    op->_stage = SceneLoadOperation::Stage::Ready;
    op->_readyFrame = frame;
  }
}

bool SceneManager::ReadyToSwitch(const SceneLoadOperation& op) const {
  if (!op._async) return op._stage == SceneLoadOperation::Stage::Waiting;
  return op._stage == SceneLoadOperation::Stage::Ready &&
         op._readyFrame < GetWorld().GetTime().FrameCount() && op.allowSceneActivation;
}

void SceneManager::Render() {
  if (_switching) return;
  auto queue = _queue;
  for (const Operation& op : queue) {
    if (!ReadyToSwitch(*op)) continue;
    // The file is read before DestroyOtherScenes, so a bad one fails with the current scene still
    // in place, and the next request gets its turn.
    if (!op->_async && !Prepare(*op)) {
      Fail(*op);
      continue;
    }
    op->_stage = SceneLoadOperation::Stage::Switching;
    std::erase(_queue, op);
    DestroyOtherScenes(*op);
    _switching = op;
    return;
  }
}

// Spares persistent objects, an asynchronous load's own sleeping scene and other built scenes
// still waiting in the queue. A synchronous load has no scene yet, so it has no id to add.
void SceneManager::DestroyOtherScenes(const SceneLoadOperation& op) {
  std::unordered_set<SceneId> kept{kPersistentScene};
  if (op._async) kept.insert(op._scene);
  for (const Operation& waiting : _queue) {
    if (waiting->_stage == SceneLoadOperation::Stage::Ready) kept.insert(waiting->_scene);
  }
  World& world = GetWorld();
  for (GameObject* root : world.Roots()) {
    if (!kept.count(root->Scene())) world.Destroy(root);
  }
}

void SceneManager::FrameEnd() {
  if (!_switching) return;
  Operation op = std::move(_switching);
  _switching.reset();
  if (op->_async) {
    Wake(*op);
  } else {
    Build(*op, false);
  }
  for (const auto& root : op->_roots) {
    // A root may have been destroyed while the scene woke, so its reference is checked first.
    if (root.persistent && root.object) GetWorld().MarkPersistent(root.object.Get());
  }
  Finish(*op);
}

void SceneManager::Wake(SceneLoadOperation& op) {
  World& world = GetWorld();
  world.SetActiveScene(op._scene);
  auto batch = world.DeferActivation();
  for (const auto& root : op._roots) {
    if (GameObject* o = root.object.Get()) o->SetActive(root.active);
  }
}

// The stage and the name are set before the event, so a listener sees a finished operation and the
// new ActiveSceneName.
void SceneManager::Finish(SceneLoadOperation& op) {
  op._stage = SceneLoadOperation::Stage::Done;
  op._plan = {};
  _names[op._scene] = op._name;
  LoadedScene loaded{op._scene, op._name, op._display, op._roots.size()};
  _sceneLoaded.Raise(loaded);
}

// The caller must hold its own reference to the operation, since the queue's is dropped here.
void SceneManager::Fail(SceneLoadOperation& op) {
  op._stage = SceneLoadOperation::Stage::Failed;
  op._plan = {};
  std::erase_if(_queue, [&op](const Operation& o) { return o.get() == &op; });
}

}  // namespace engine
