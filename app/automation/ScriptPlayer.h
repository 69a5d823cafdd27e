#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "app/automation/Script.h"

namespace engine {
class Recorder;
class World;
}  // namespace engine

namespace app {

// Plays a script into a world: before each frame it carries out the commands that are due
// and stops at the next wait. Waits in seconds count real time, so a time scale of 0 does
// not hold them.
class ScriptPlayer {
 public:
  ScriptPlayer(const Script& script, engine::World& world, engine::Recorder& recorder);
  ~ScriptPlayer();
  ScriptPlayer(const ScriptPlayer&) = delete;
  ScriptPlayer& operator=(const ScriptPlayer&) = delete;

  // Call before every frame. False once every command has been carried out and the last
  // wait is over.
  bool BeforeFrame();
  bool Finished() const { return _next >= _script.Commands().size() && !Waiting(); }
  // Who saves the frame a `screenshot` line asks for (a window); without one the line is
  // logged and skipped.
  void SetScreenshotTaker(std::function<void(const std::string& file)> taker) {
    _screenshot = std::move(taker);
  }

  static constexpr int kClickPointer = 100;
  // Scripted runs step by this unless told otherwise, so they play the same every time.
  static constexpr double kFrameTime = 1.0 / 60;

 private:
  bool Waiting() const;
  // Carries out one command; true when it is a wait that begins now.
  bool Run(const ScriptCommand& c);
  void Click(const ScriptCommand& c);
  // A wait-for that saw its event, or ran out of frames (an error in the log), is over.
  bool WaitingForEvent();

  const Script& _script;
  engine::World& _world;
  engine::Recorder& _recorder;
  size_t _next = 0;
  long _framesLeft = 0;
  double _until = -1;  // real time a seconds wait ends at
  const ScriptCommand* _waitFor = nullptr;
  bool _seen = false;
  int _sink = 0;
  std::function<void(const std::string&)> _screenshot;
};

}  // namespace app
