#include "app/automation/HeadlessRunner.h"

#include <cstdio>
#include <optional>

#include "app/GameSession.h"
#include "app/automation/EventLog.h"
#include "app/automation/ScriptPlayer.h"
#include "engine/automation/Recorder.h"
#include "engine/input/InputSystem.h"

namespace app {

namespace {

constexpr double kScriptFrameTime = 1.0 / 60;  // scripted runs are reproducible by default
constexpr long kUnboundedFrames = 600;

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
void Attach(GameSession& session, EventLog& log) {
  engine::World& world = session.World();
  world.GetLog().AddSink([&log](engine::LogLevel level, std::string_view text) {
    log.Write("log", engine::LogLevelName(level), {{"text", text}});
  });
  session.Recorder().AddSink(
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

}  // namespace

int RunHeadless(const AppOptions& o) {
  Script script;
  if (!o.script.empty()) {
    std::string error;
    if (!Script::Load(o.script, script, error)) {
      std::fprintf(stderr, "error: %s\n", error.c_str());
      return 2;
    }
  }
  std::optional<EventLog> log;  // outlives the session, whose log lines it takes
  GameSession session(o);
  engine::World& world = session.World();
  if (!o.script.empty() || !o.log.empty()) {
    log.emplace(o.log, world);
    if (!log->Ok()) {
      std::fprintf(stderr, "error: cannot write the log file %s\n", o.log.c_str());
      return 1;
    }
    Attach(session, *log);
    log->Write("run", "start", {{"seed", o.seed}, {"script", o.script}, {"scene", o.scene}});
  }
  bool scripted = !o.script.empty();
  long frames = o.frames;
  if (!o.scene.empty() && !scripted && frames < 1 && o.seconds < 0) {
    frames = 1;  // the load takes a frame
  } else if (!scripted && frames < 0 && o.seconds < 0) {
    world.GetLog().Warning("Headless run with neither --frames nor --seconds: running {} frames",
                           kUnboundedFrames);
    frames = kUnboundedFrames;
  }
  double frameTime = o.frameTime > 0 ? o.frameTime : (scripted ? kScriptFrameTime : 0);
  auto load = session.LoadContent(o, /*demoWhenEmpty=*/false);
  ScriptPlayer player(script, world, session.Recorder());
  // The frame loop: script input due now, one frame, until the script or the bounds end.
  while (!ShouldStop(world, frames, o.seconds)) {
    bool playing = player.BeforeFrame();
    if (scripted && !playing && frames < 0 && o.seconds < 0) break;
    if (frameTime > 0) {
      world.RunFrame(frameTime);
    } else {
      world.RunFrame();
    }
  }
  world.GetLog().Info("Ran {} frames, {:.2f} s of game time", world.GetTime().FrameCount(),
                      world.GetTime().GameTime());
  int status = load ? session.SceneStatus(*load, o.scene) : 0;
  if (log) {
    log->Write("run", "end",
               {{"frames", world.GetTime().FrameCount()},
                {"gameTime", world.GetTime().GameTime()},
                {"status", status}});
    log->Close();
  }
  return status;
}

}  // namespace app
