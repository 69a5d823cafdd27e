#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
class ControlBindings;
class Log;
}  // namespace engine

namespace app {

// Which keys and game-controller parts make which named control. Keys by SDL key name
// ("Space", "Left Shift", "W"), pad parts by SDL game-controller name ("a", "start",
// "leftshoulder", and the triggers "lefttrigger" / "righttrigger").
class InputBindings {
 public:
  struct Button {
    std::string name;
    bool tap = false;  // a tap on press, else held while down
    std::vector<std::string> keys;
    std::vector<std::string> pad;
  };
  struct Axis {
    std::string name;
    std::string up, down, left, right;  // keys
    std::string stick;                  // "left", "right" or empty
  };

  std::vector<Button> buttons;
  std::vector<Axis> axes;
  float deadZone = 0.2f;               // of a stick, 0..1
  float mouseLookSensitivity = 0.05f;  // look axis per pixel of drag in a frame
  float touchStickRadius = 90;         // pixels of drag for a full movement axis

  static InputBindings Defaults();
  // $XDG_CONFIG_HOME/skeeter/input.json, else ~/.config/skeeter/input.json; empty when
  // neither variable is set.
  static std::filesystem::path DefaultPath();

  // The defaults changed by what the file says (a button or axis it lists replaces that
  // one). A missing file gives the defaults quietly; one that cannot be read, parsed or
  // understood gives the defaults with one warning naming the file and the line.
  // A file named on the command line must exist (`mustExist`): its absence is warned of too.
  static InputBindings Load(const std::filesystem::path& file, engine::Log& log,
                            bool mustExist = false);
  // As Load, from text already read; `file` only names it in the warning.
  static InputBindings Parse(const std::string& text, const std::string& file, engine::Log& log);

  nlohmann::json ToJson() const;
  // One line per control, for --help.
  std::string Describe() const;
  const Button* FindButton(const std::string& name) const;
  // Tells the game what the player presses for each control ("Space", pad "A", "drag the
  // mouse"), for the texts that name them.
  void Publish(engine::ControlBindings& out) const;
};

}  // namespace app
