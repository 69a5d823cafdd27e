/*
 * Feeds scripted input into a world one frame at a time. BeforeFrame takes commands in order and
 * hands each to Run until one starts a wait; the frame counter, the end time and the awaited event
 * then decide how many calls pass before the next command. A recorder sink, live from constructor
 * to destructor, marks the awaited event as seen. The script, world and recorder are held by
 * reference and must outlive the player.
 */
#include "app/automation/ScriptPlayer.h"

#include "engine/automation/Recorder.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiSystem.h"

namespace app {

ScriptPlayer::ScriptPlayer(const Script& script, engine::World& world, engine::Recorder& recorder)
    : _script(script), _world(world), _recorder(recorder) {
  _sink = _recorder.AddSink([this](const engine::RecordedEvent& e) {
    if (_waitFor && e.kind == _waitFor->eventKind && e.name == _waitFor->name) _seen = true;
  });
}

ScriptPlayer::~ScriptPlayer() {
  _recorder.RemoveSink(_sink);
}

bool ScriptPlayer::Waiting() const {
  // Frame times add up with rounding, so the 1e-9 keeps a seconds wait from lasting one frame more
  // when the sum lands a hair short.
  return _framesLeft > 0 || (_until >= 0 && _world.GetTime().RealTime() + 1e-9 < _until) ||
         (_waitFor && !_seen);
}

bool ScriptPlayer::WaitingForEvent() {
  if (!_waitFor) return false;
  if (_seen) {
    _waitFor = nullptr;
    // The frames left over belonged to this wait; if kept, BeforeFrame would count them down as a
    // plain frame wait.
    _framesLeft = 0;
    return false;
  }
  if (_framesLeft > 0) {
    --_framesLeft;
    return true;
  }
  _world.GetLog().Error("script line {}: wait-for {} {} saw nothing in {} frames", _waitFor->line,
                        _waitFor->eventKind, _waitFor->name, _waitFor->frames);
  _waitFor = nullptr;
  return false;
}

bool ScriptPlayer::BeforeFrame() {
  if (WaitingForEvent()) return true;
  if (_framesLeft > 0) {
    --_framesLeft;
    return true;
  }
  if (Waiting()) return true;
  _until = -1;
  while (_next < _script.Commands().size()) {
    // Calling itself counts the coming frame against the new wait: with 2 frames, this call leaves
    // 1, the next leaves 0, and the third runs on.
    if (Run(_script.Commands()[_next++])) return BeforeFrame();
  }
  return false;
}

bool ScriptPlayer::Run(const ScriptCommand& c) {
  using Kind = ScriptCommand::Kind;
  auto& input = _world.GetSystem<engine::InputSystem>();
  switch (c.kind) {
    case Kind::WaitFrames:
      _framesLeft = c.frames;
      return c.frames > 0;
    case Kind::WaitSeconds:
      _until = _world.GetTime().RealTime() + c.seconds;
      return c.seconds > 0;
    case Kind::Axis:
      input.SetAxis(c.name, c.value);
      break;
    case Kind::Press:
      input.PressButton(c.name);
      break;
    case Kind::Release:
      input.ReleaseButton(c.name);
      break;
    case Kind::Tap:
      input.TapButton(c.name);
      break;
    case Kind::Click:
      Click(c);
      break;
    case Kind::Load:
      _world.GetSystem<engine::SceneManager>().LoadScene(c.name);
      break;
    case Kind::WaitFor:
      _waitFor = &c;
      // Cleared here, so an event recorded before this command was reached does not end the wait.
      _seen = false;
      _framesLeft = c.frames;
      return true;
    case Kind::TimeScale:
      _world.GetTime().SetTimeScale(static_cast<float>(c.seconds));
      break;
    case Kind::Screen:
      _world.GetSystem<engine::RenderSystem>().SetScreenSize(static_cast<int>(c.value.x),
                                                             static_cast<int>(c.value.y));
      break;
    case Kind::Screenshot:
      if (_screenshot) {
        _screenshot(c.name);
      } else {
        _world.GetLog().Info("script line {}: screenshot {} skipped (no window)", c.line, c.name);
      }
      break;
  }
  return false;
}

void ScriptPlayer::Click(const ScriptCommand& c) {
  auto& ui = _world.GetSystem<engine::UiSystem>();
  engine::PointerHandler* hit = ui.HandlerAt(c.value);
  // Recorded before the press, with the handler looked up first, as the press itself may change
  // what lies under the point.
  _recorder.Publish("click", hit ? hit->GetGameObject().Name() : "",
                    {{"x", c.value.x}, {"y", c.value.y}, {"line", c.line}});
  ui.PointerDown(kClickPointer, c.value);
  ui.PointerUp(kClickPointer, c.value);
}

}  // namespace app
