// The skeeter executable: the game in a window, or headless for tests and automation.
#include "app/AppOptions.h"
#include "app/WindowedApp.h"
#include "app/automation/HeadlessRunner.h"

int main(int argc, char** argv) {
  app::AppOptions options;
  int exitCode = 0;
  if (!app::ParseOptions(argc, argv, options, exitCode)) return exitCode;
  if (options.headless) {
    if (!options.screenshot.empty()) {
      std::fprintf(stderr,
                   "error: --screenshot needs a window (run without --headless; with no display "
                   "set SDL_VIDEODRIVER=offscreen)\n");
      return 2;
    }
    return app::RunHeadless(options);
  }
  return app::RunWindowed(options);
}
