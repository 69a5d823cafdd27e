/*
 * Brings up a world with its assets, preferences and recorder, loads the first content into it,
 * and at the end turns the data error count into an exit status. Preference writes, design events
 * and scene loads all flow into the world's recorder through callbacks set in WireRecorder. Two of
 * the hooks are static members of game classes and outlive the session, so the destructor has to
 * clear them. LoadContent keeps the first load so that the scene callback can note how many errors
 * belong to it, which SceneStatus reads later.
 */
#include "app/GameSession.h"

#include "app/DemoScene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/automation/RecorderSystem.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneManager.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/render/RenderSystem.h"
#include "game/core/PreferenceManager.h"
#include "game/services/EventManager.h"

namespace app {

GameSession::GameSession(const AppOptions& o,
                         const std::function<void(engine::World&)>& onWorldMade) {
  engine::WorldOptions wo;
  wo.seed = o.seed;
  _world = std::make_unique<engine::World>(wo);
  if (onWorldMade) onWorldMade(*_world);
  _world->GetSystem<engine::AssetDatabase>().SetRoot(SKEETER_ASSETS_DIR);
  auto& assets = _world->GetSystem<engine::RenderSystem>().Assets();
  assets.SetRoot(SKEETER_ASSETS_DIR);
  assets.SetDefaultFontPath(SKEETER_DEFAULT_FONT);
  _world->GetSystem<engine::AudioSystem>().Clips().SetRoot(SKEETER_ASSETS_DIR);
  // The order matters from here: WireRecorder hands the store made by OpenPreferences to
  // PreferenceManager, and SaveStartLevel writes through PreferenceManager. Coming last, its
  // writes also reach the recorder's observer.
  OpenPreferences(o);
  WireRecorder();
  if (o.level >= 0) SaveStartLevel(o.level);
}

GameSession::~GameSession() {
  _world.reset();  // components may still write preferences as they go
  // The callback holds a reference to the recorder of the world just destroyed, and
  // PreferenceManager a pointer to _prefs, which goes when this body ends. Both are static, so
  // left set they would dangle.
  game::EventManager::OnDesignEvent = nullptr;
  game::PreferenceManager::UseStore(nullptr);
}

engine::Recorder& GameSession::Recorder() {
  return _world->GetSystem<engine::RecorderSystem>().GetRecorder();
}

// The saved preferences live in the user's data directory; with none usable the game still
// runs, keeping its settings in memory only.
void GameSession::OpenPreferences(const AppOptions& o) {
  engine::Log& log = _world->GetLog();
  auto dir = engine::DataDirectory::Resolve(o.dataDir, engine::DataDirectory::ProcessEnvironment());
  if (!dir.IsResolved()) {
    log.Error(
        "No data directory (set --data-dir, SKEETER_DATA_DIR or HOME): settings stay in memory");
    _prefs = std::make_unique<engine::PreferenceStore>(engine::PreferenceStore::InMemory{}, log);
    return;
  }
  _prefs = std::make_unique<engine::PreferenceStore>(dir.PreferenceFile(), log);
  // A store on a resolved path may still not be durable; then neither the event data nor the
  // navigation cache is pointed at that directory.
  if (_prefs->IsDurable()) {
    log.Info("Preferences: {}", dir.PreferenceFile().string());
    game::EventManager::UseDataDirectory(dir.Path());
    // Baked navigation meshes are kept with the player's data, rebuilt when a level changes.
    _world->GetSystem<engine::NavigationSystem>().SetCacheDirectory(dir.Path() / "navmesh");
  }
}

// --level: the saved state of a player who has reached this level index and seen the
// intro, so a script starts straight at that level.
void GameSession::SaveStartLevel(int level) {
  game::PreferenceManager::SetCurrentLevel(level);
  // The second value counts from 1: --level 4 stores 4 as the index and 5 here.
  game::PreferenceManager::SetCurrentLeveldummy(level + 1);
  game::PreferenceManager::SetIsFirstTimeLevelPlaying(false);
  _world->GetLog().Info("Start level: index {} saved as the current level (shown as {})", level,
                        level + 1);
}

void GameSession::WireRecorder() {
  engine::Recorder& recorder = Recorder();
  game::PreferenceManager::UseStore(_prefs.get());
  game::EventManager::OnDesignEvent = [&recorder](const std::string& name) {
    recorder.Publish("design", name, {});
  };
  _prefs->AddWriteObserver([&recorder](const engine::PreferenceWrite& w) {
    recorder.Publish("pref", w.key,
                     {{"op", engine::PreferenceKindName(w.kind)}, {"value", w.value}});
  });
  _world->GetSystem<engine::SceneManager>().SceneLoaded().Add(
      [this, &recorder](const engine::LoadedScene& s) {
        _world->GetLog().Info("Scene '{}' loaded from {} ({} root objects)", s.name, s.file,
                              s.rootCount);
        recorder.Publish("scene", s.name, {{"file", s.file}, {"roots", s.rootCount}});
        // Taken once, at the first scene event that finds the initial load done. Later scenes
        // leave the count alone because it is already set, and without an initial load it stays
        // empty.
        if (_initialLoad && _initialLoad->IsDone() && !_errorsAtInitialLoad) {
          _errorsAtInitialLoad = _world->GetSystem<engine::AssetDatabase>().ErrorCount();
        }
      });
}

std::shared_ptr<engine::SceneLoadOperation> GameSession::LoadContent(const AppOptions& o,
                                                                     bool gameWhenEmpty) {
  if (o.scene == kDemoScene) {
    BuildDemoScene(*_world);
    return nullptr;
  }
  // An explicit --scene wins; the splash scene stands in only when none was named and the caller
  // asked for the game.
  std::string scene = o.scene.empty() && gameWhenEmpty ? kGameStartScene : o.scene;
  if (scene.empty()) return nullptr;
  auto& assets = _world->GetSystem<engine::AssetDatabase>();
  _initialLoad = _world->GetSystem<engine::SceneManager>().LoadSceneFile(
      ResolveSceneFile(scene, assets.Root()));
  return _initialLoad;
}

int GameSession::SceneStatus(const engine::SceneLoadOperation& load, const std::string& scene) {
  if (!load.Succeeded()) {
    _world->GetLog().Error("Scene file '{}' did not load", scene);
    return 1;
  }
  int errors = _world->GetSystem<engine::AssetDatabase>().ErrorCount();
  // With 3 errors counted at the initial load and 5 now, own is 3 and the 2 others are reported as
  // later ones. If no count was taken, all errors are put down to the scene file. Either way any
  // error gives 2.
  int own = _errorsAtInitialLoad.value_or(errors);
  if (own > 0) {
    _world->GetLog().Error("Scene file '{}' loaded with {} data errors", scene, own);
  }
  if (errors > own) {
    _world->GetLog().Error("{} data errors in files loaded later in the run (each logged above)",
                           errors - own);
  }
  return errors > 0 ? 2 : 0;
}

std::filesystem::path ResolveSceneFile(const std::string& scene,
                                       const std::filesystem::path& root) {
  std::filesystem::path file = scene;
  std::error_code ec;
  // A path that exists as given, relative to the working directory, wins over one under root. When
  // neither exists the name comes back unchanged. The error_code overloads keep a failed lookup
  // from throwing.
  if (!std::filesystem::exists(file, ec) && std::filesystem::exists(root / file, ec)) {
    file = root / file;
  }
  return file;
}

}  // namespace app
