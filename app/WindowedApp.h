#pragma once

#include <memory>

#include "app/AppOptions.h"

namespace app {

// `skeeter`: the game in a window with sound, controllers and haptics. Falls back to the
// headless loop when no window can be opened.
int RunWindowed(const AppOptions& options);

}  // namespace app
