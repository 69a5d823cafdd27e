#pragma once

#include "app/AppOptions.h"

namespace app {

// `skeeter --headless`: the game with null back ends, frame after frame as fast as it goes
// (or at --frame-time), optionally playing a script of input and writing a JSON-lines log
// of scene loads, log lines, input, preference writes and whatever the game publishes.
// Exit status (docs/automation.md): 0; 1 when the log cannot be written or the --scene
// file did not load; 2 for a bad script or data errors; 3 under --fail-on-error when any
// error line was logged.
int RunHeadless(const AppOptions& options);

}  // namespace app
