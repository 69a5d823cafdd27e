#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace app {

// One line of an input script. See docs/automation.md for the format.
struct ScriptCommand {
  enum class Kind {
    WaitFrames,
    WaitSeconds,
    Axis,
    Press,
    Release,
    Tap,
    Click,
    Load,
    Screen,
    TimeScale
  };
  Kind kind = Kind::WaitFrames;
  int line = 0;
  std::string name;       // axis, button, tap or scene name
  engine::Vec2 value{0};  // axis value, click point or screen size
  long frames = 0;
  double seconds = 0;  // a wait, or the time scale
};

// A parsed script of timed input for the headless runner.
class Script {
 public:
  // False with `error` naming the file, the line and the problem; nothing half parsed.
  static bool Parse(const std::string& text, const std::string& file, Script& out,
                    std::string& error);
  static bool Load(const std::string& file, Script& out, std::string& error);

  const std::vector<ScriptCommand>& Commands() const { return _commands; }

 private:
  std::vector<ScriptCommand> _commands;
};

}  // namespace app
