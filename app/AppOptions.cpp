#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include "app/input/InputBindings.h"

namespace app {

bool ParseOptions(int argc, char** argv, AppOptions& o, int& exitCode) {
  CLI::App cli{"Skeeter: fly a mosquito through a family's house"};
  cli.add_flag("--headless", o.headless, "Run without a window, sound or haptics");
  cli.add_option("--frames", o.frames, "Stop after this many frames");
  cli.add_option("--seconds", o.seconds, "Stop after this many seconds of real time");
  cli.add_option("--frame-time", o.frameTime, "Drive each frame with this many seconds");
  cli.add_option("--seed", o.seed, "Seed of the random source");
  cli.add_option("--data-dir", o.dataDir, "Directory of saved preferences");
  cli.add_option("--scene", o.scene, "Load this scene file and run it");
  cli.add_option("--script", o.script, "Play this script of timed input (with --headless)");
  cli.add_option("--log", o.log, "Write the runner's JSON lines here (default: stdout)");
  cli.add_option("--screenshot", o.screenshot, "Save a PNG of the window, then quit");
  cli.add_option("--after-frames", o.afterFrames, "Frames drawn before the screenshot");
  cli.add_option("--input-config", o.inputConfig,
                 "Key and pad bindings (default: $XDG_CONFIG_HOME/skeeter/input.json)");
  cli.add_option("--width", o.width, "Window width in pixels");
  cli.add_option("--height", o.height, "Window height in pixels");
  cli.add_flag("--fullscreen", o.fullscreen, "Start fullscreen (F11 toggles)");
  cli.add_flag("!--no-vsync", o.vsync, "Do not wait for the display's refresh");
  cli.add_option("--max-fps", o.maxFps, "Cap the frame rate (0: no cap)");
  cli.add_flag("!--no-focus-pause", o.pauseOnFocusLoss,
               "Keep playing and sounding while the window is not focused");
  cli.footer(
      "Controls (default bindings; remap them in $XDG_CONFIG_HOME/skeeter/input.json, e.g.\n"
      "  {\"buttons\": {\"Suck\": {\"type\": \"hold\", \"keys\": [\"Space\"], \"pad\": [\"a\"]}},\n"
      "   \"axes\": {\"Move\": {\"up\": \"W\", \"down\": \"S\", \"left\": \"A\", \"right\": \"D\", "
      "\"stick\": \"left\"}}}):\n" +
      InputBindings::Defaults().Describe() +
      "  mouse: left-drag looks; touch: drag on the left half moves, on the right half looks;\n"
      "  mouse clicks and touches on UI buttons press them. F11 fullscreen, Ctrl+Q quits.");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    exitCode = cli.exit(e);
    return false;
  }
  if (o.frames < -1 || o.afterFrames < 1 || o.width < 1 || o.height < 1) {
    std::fprintf(stderr,
                 "error: --frames, --after-frames, --width and --height must be positive\n");
    exitCode = 2;
    return false;
  }
  return true;
}

}  // namespace app
