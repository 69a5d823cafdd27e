#pragma once

#include <filesystem>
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
    TimeScale,
    WaitFor,
    Screenshot
  };
  Kind kind = Kind::WaitFrames;
  int line = 0;
  std::string name;       // axis, button, tap or scene name; the awaited event's name; a file
  std::string eventKind;  // the awaited event's kind (wait-for)
  engine::Vec2 value{0};  // axis value, click point or screen size
  long frames = 0;
  double seconds = 0;  // a wait, or the time scale
};

// The names a script may use: the game's controls by kind, and the scenes it can load.
struct ScriptNames {
  std::vector<std::string> holdButtons;
  std::vector<std::string> tapButtons;
  std::vector<std::string> axes;
  std::vector<std::string> scenes;

  // The controls of the game's default bindings and the scenes under <assetRoot>/scenes.
  static ScriptNames ForGame(const std::filesystem::path& assetRoot);
};

// A parsed script of timed input for the headless runner. A script is a test, so a name it
// does not know or a number out of range stops it before it runs.
class Script {
 public:
  // Numbers a script may give (besides those the command line also bounds).
  static constexpr double kMaxTimeScale = 100;

  // False with `error` naming the file, the line and the problem; nothing half parsed.
  static bool Parse(const std::string& text, const std::string& file, const ScriptNames& names,
                    Script& out, std::string& error);
  static bool Load(const std::string& file, const ScriptNames& names, Script& out,
                   std::string& error);

  const std::vector<ScriptCommand>& Commands() const { return _commands; }

 private:
  std::vector<ScriptCommand> _commands;
};

}  // namespace app
