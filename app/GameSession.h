#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/AppOptions.h"
#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {
class Recorder;
class SceneLoadOperation;
}  // namespace engine

namespace app {

// One world set up as the game runs it, windowed or headless: the asset roots and default
// font, the saved preferences, and the recorder that hears scene loads and preference
// writes (the headless runner attaches to it).
class GameSession {
 public:
  // `onWorldMade` runs as soon as the world exists, before anything logs (the runner hooks
  // its log there so start-up errors reach it).
  explicit GameSession(const AppOptions& options,
                       const std::function<void(engine::World&)>& onWorldMade = {});
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  engine::World& World() { return *_world; }
  engine::PreferenceStore& Preferences() { return *_prefs; }
  engine::Recorder& Recorder();

  // The game's content: the scene of --scene, the demo room for "--scene demo", and with no
  // scene the game itself from its splash when `gameWhenEmpty` (the window) or nothing (the
  // headless runner, whose scripts load what they need). The scene's load, to check once it
  // has run; null for the demo or nothing.
  std::shared_ptr<engine::SceneLoadOperation> LoadContent(const AppOptions& options,
                                                          bool gameWhenEmpty);
  // After a --scene run: 0 when the scene loaded cleanly, 1 when it did not load, 2 when it
  // or a file loaded later in the run had data errors (each logged; the summary blames the
  // scene file only for its own).
  int SceneStatus(const engine::SceneLoadOperation& load, const std::string& scene);

 private:
  void OpenPreferences(const AppOptions& options);
  void WireRecorder();
  void SaveStartLevel(int level);

  std::unique_ptr<engine::World> _world;
  std::unique_ptr<engine::PreferenceStore> _prefs;
  std::shared_ptr<engine::SceneLoadOperation> _initialLoad;
  std::optional<int> _errorsAtInitialLoad;  // data errors once the --scene file was built
};

// What --scene names for the demo room built in code, and the scene the game starts from.
inline constexpr const char* kDemoScene = "demo";
inline constexpr const char* kGameStartScene = "scenes/Splash.json";

// The scene file a command line names: as given, or under the asset root.
std::filesystem::path ResolveSceneFile(const std::string& scene, const std::filesystem::path& root);

}  // namespace app
