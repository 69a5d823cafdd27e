#include "app/automation/HeadlessRunner.h"

#include <cstdio>
#include <optional>

#include "app/GameSession.h"
#include "app/automation/EventLog.h"
#include "app/automation/ScriptPlayer.h"
#include "app/input/InputBindings.h"
#include "engine/automation/Recorder.h"
#include "engine/automation/RecorderSystem.h"
#include "engine/input/ControlBindings.h"
#include "engine/input/InputSystem.h"
#include "kit/browser/UrlOpener.h"

namespace app {

namespace {

constexpr long kUnboundedFrames = 600;
constexpr int kLogNotWritten = 1;
constexpr int kErrorsLogged = 3;

const char* InputKindName(engine::InputEventKind k) {
  switch (k) {
    case engine::InputEventKind::Axis:
      return "axis";
    case engine::InputEventKind::Press:
      return "press";
    case engine::InputEventKind::Release:
      return "release";
    case engine::InputEventKind::Tap:
      return "tap";
  }
  return "?";
}

// Sends the world's log lines, its input and everything published to the event log.
void Attach(engine::World& world, EventLog& log) {
  world.GetLog().AddSink([&log](engine::LogLevel level, std::string_view text) {
    log.Write("log", engine::LogLevelName(level), {{"text", text}});
  });
  world.GetSystem<engine::RecorderSystem>().GetRecorder().AddSink(
      [&log](const engine::RecordedEvent& e) { log.Write(e.kind, e.name, e.args); });
  world.GetSystem<engine::InputSystem>().Events().Add([&log](const engine::InputEvent& e) {
    nlohmann::json args = {{"event", InputKindName(e.kind)}};
    if (e.kind == engine::InputEventKind::Axis) args["value"] = {e.value.x, e.value.y};
    log.Write("input", e.name, args);
  });
}

bool ShouldStop(const engine::World& world, long frames, double seconds) {
  if (frames >= 0 && world.GetTime().FrameCount() >= frames) return true;
  return seconds >= 0 && world.GetTime().RealTime() >= seconds;
}

// The frame bound of a run: as given, one frame for a lone scene (its load takes a frame),
// or a default with a warning when nothing would end it; -1 when the script ends it.
long FrameBound(const AppOptions& o, engine::Log& log) {
  bool scripted = !o.script.empty();
  if (!o.scene.empty() && !scripted && o.frames < 1 && o.seconds < 0) return 1;
  if (!scripted && o.frames < 0 && o.seconds < 0) {
    log.Warning("Headless run with neither --frames nor --seconds: running {} frames",
                kUnboundedFrames);
    return kUnboundedFrames;
  }
  return o.frames;
}

// The frame loop: script input due now, one frame, until the script or the bounds end.
void RunFrames(const AppOptions& o, const Script& script, GameSession& session) {
  engine::World& world = session.World();
  bool scripted = !o.script.empty();
  long frames = FrameBound(o, world.GetLog());
  double frameTime = o.frameTime > 0 ? o.frameTime : (scripted ? ScriptPlayer::kFrameTime : 0);
  ScriptPlayer player(script, world, session.Recorder());
  while (!ShouldStop(world, frames, o.seconds)) {
    bool playing = player.BeforeFrame();
    if (scripted && !playing && frames < 0 && o.seconds < 0) break;
    if (frameTime > 0) {
      world.RunFrame(frameTime);
    } else {
      world.RunFrame();
    }
  }
}

// The exit status once the frames have run: a log that was not written wins (the run's
// record is lost), then the scene's own status, then any error line under --fail-on-error.
int FinalStatus(int sceneStatus, bool logFailed, int errorLines, bool failOnError) {
  if (logFailed) return kLogNotWritten;
  if (sceneStatus != 0) return sceneStatus;
  return failOnError && errorLines > 0 ? kErrorsLogged : 0;
}

}  // namespace

// The texts that name controls read the bindings: the defaults, or the file named by
// --input-config (the player's own file is not read, so runs do not depend on the machine).
static void PublishBindings(const AppOptions& o, engine::World& world) {
  InputBindings bindings = o.inputConfig.empty()
                               ? InputBindings::Defaults()
                               : InputBindings::Load(o.inputConfig, world.GetLog(), true);
  bindings.Publish(world.GetSystem<engine::ControlBindings>());
}

int RunHeadless(const AppOptions& o) {
  kit::UrlOpener::browserAllowed = false;  // no desktop here: a pressed link only warns
  Script script;
  if (!o.script.empty()) {
    std::string error;
    if (!Script::Load(o.script, ScriptNames::ForGame(SKEETER_ASSETS_DIR), script, error)) {
      std::fprintf(stderr, "error: %s\n", error.c_str());
      return 2;
    }
  }
  int errorLines = 0;           // outlives the session, whose log counts into it
  std::optional<EventLog> log;  // outlives the session, whose log lines it takes
  GameSession session(o, [&](engine::World& world) {
    world.GetLog().AddSink([&errorLines](engine::LogLevel level, std::string_view) {
      if (level == engine::LogLevel::Error) ++errorLines;
    });
    if (o.script.empty() && o.log.empty()) return;
    log.emplace(o.log, world);
    if (!log->Ok()) return;
    Attach(world, *log);
    log->Write("run", "start", {{"seed", o.seed}, {"script", o.script}, {"scene", o.scene}});
  });
  engine::World& world = session.World();
  PublishBindings(o, world);
  if (log && !log->Ok()) {
    std::fprintf(stderr, "error: cannot write the log file %s\n", o.log.c_str());
    return kLogNotWritten;
  }
  auto load = session.LoadContent(o, /*gameWhenEmpty=*/false);
  RunFrames(o, script, session);
  world.GetLog().Info("Ran {} frames, {:.2f} s of game time", world.GetTime().FrameCount(),
                      world.GetTime().GameTime());
  int sceneStatus = load ? session.SceneStatus(*load, o.scene) : 0;
  bool logFailed = false;
  if (log) {
    int status = FinalStatus(sceneStatus, log->Failed(), errorLines, o.failOnError);
    log->Write("run", "end",
               {{"frames", world.GetTime().FrameCount()},
                {"gameTime", world.GetTime().GameTime()},
                {"status", status},
                {"errors", errorLines}});
    logFailed = !log->Close();
    if (logFailed) {
      std::fprintf(stderr, "error: could not write the log file %s: %s\n",
                   o.log.empty() ? "(stdout)" : o.log.c_str(), log->FailureReason().c_str());
    }
  }
  return FinalStatus(sceneStatus, logFailed, errorLines, o.failOnError);
}

}  // namespace app
