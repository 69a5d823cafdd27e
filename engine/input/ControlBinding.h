#pragma once

#include <string>
#include <vector>

namespace engine {

// What the player uses for one named control, as the active bindings name it (see
// ControlBindings).
struct ControlBinding {
  std::vector<std::string> keys;  // key names: "Space", "Left Shift", "W/A/S/D"
  std::string mouse;              // what the mouse does for it, "" when nothing
  std::vector<std::string> pad;   // pad parts as printed on the pad: "A", "RB", "left stick"
};

}  // namespace engine
