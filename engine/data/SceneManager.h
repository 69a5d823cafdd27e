#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldSystem.h"
#include "engine/data/SceneLoadOperation.h"

namespace engine {

class AssetDatabase;

// What SceneManager::SceneLoaded() reports once a scene has become the active one.
struct LoadedScene {
  SceneId id = 0;
  std::string name;
  std::string file;  // as errors name it
  size_t rootCount = 0;
};

// Loads named scenes from scenes/<Name>.json under the asset root, one at a time: the new
// scene replaces every object that is not persistent. See the notes at the end.
class SceneManager : public WorldSystem {
 public:
  explicit SceneManager(World& world);

  // After every other system, so a switch sees the whole frame's requests.
  int Priority() const override { return 1 << 20; }

  // Switches at the end of this frame: the old scene's objects are destroyed (their
  // references read absent), then the new one is built and wakes.
  std::shared_ptr<SceneLoadOperation> LoadScene(std::string_view name);
  std::shared_ptr<SceneLoadOperation> LoadSceneFile(const std::filesystem::path& file);
  // Built, asleep, on the next frame (progress 0.9); switched to on the frame after that
  // while allowSceneActivation holds (progress 1).
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
  std::shared_ptr<SceneLoadOperation> LoadSceneFileAsync(const std::filesystem::path& file);

  // Empty until a scene has been loaded.
  const std::string& ActiveSceneName() const;
  Event<const LoadedScene&>& SceneLoaded() { return _sceneLoaded; }

  void Update() override;
  void Render() override;
  void FrameEnd() override;

 private:
  using Operation = std::shared_ptr<SceneLoadOperation>;

  Operation RequestNamed(std::string_view name, bool async);
  Operation Request(std::string name, std::filesystem::path file, bool async);
  bool Prepare(SceneLoadOperation& op);
  void Build(SceneLoadOperation& op, bool asleep);
  bool ReadyToSwitch(const SceneLoadOperation& op) const;
  void DestroyOtherScenes(const SceneLoadOperation& op);
  void Wake(SceneLoadOperation& op);
  void Finish(SceneLoadOperation& op);
  void Fail(SceneLoadOperation& op);

  AssetDatabase& _assets;
  std::vector<Operation> _queue;
  Operation _switching;
  std::unordered_map<SceneId, std::string> _names;
  Event<const LoadedScene&> _sceneLoaded;
};

}  // namespace engine

// Notes
//
// The frame of a switch: requests made up to this system's Render (the last one) are
// taken; the old scene's objects are queued for destruction there and swept with the
// frame; at the frame end, once they are gone, the new scene is built (or, for an
// asynchronous load, woken). So a manager of the new scene that checks for a live instance
// at Awake never sees the old scene's one. Its Start runs on the next frame.
//
// An asynchronous load reads and builds its file on the frame after the request, with every
// root held inactive (nothing wakes), then reports 0.9. The frame after, if
// allowSceneActivation holds, the switch happens as above. Roots marked "persistent" join
// the persistent objects when their scene becomes active.
