/*
 * Turns argv into an AppOptions: AddOptions declares the flags with a reference to the field they
 * fill, and ParseOptions runs the CLI11 parser over them and turns its exceptions into an exit
 * code. Numbers go through AddNumber and ReadNumber, paths through AddPath, so bad values end as a
 * CLI11 parse error like an unknown flag does. A field whose flag is not given keeps the default
 * from AppOptions. The help footer takes its key list from InputBindings, so the text follows the
 * default bindings.
 */
#include "app/AppOptions.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <limits>

#include "app/ReadNumber.h"
#include "app/input/InputBindings.h"

namespace app {

namespace {

// ParseOptions hands this out for a parse error that carries a non-zero code, whatever CLI11's own
// code for it is.
constexpr int kUsageError = 2;

// A numeric option read by our own rules: the whole text, finite, in min..max. The
// library's own conversion lets NaN through and saturates out-of-range integers.
template <class T>
void AddNumber(CLI::App& cli, const std::string& flag, T& target, T min, T max,
               const std::string& help) {
  // The option is declared as text so that ReadNumber sees exactly what was typed. The callback
  // runs during parse, after AddNumber has returned: flag, min and max are therefore captured by
  // value, while target is a reference and must live until the parse ends.
  cli.add_option_function<std::string>(
         flag,
         [&target, flag, min, max](const std::string& text) {
           std::optional<T> value = ReadNumber<T>(text, min, max);
           // "--level 3x" ends here: from_chars reads 3 but stops before the x, so ReadNumber
           // gives nothing. The throw comes before the assignment, so target keeps its earlier
           // value.
           if (!value) {
             throw CLI::ValidationError(
                 flag, fmt::format("'{}' is not a {} in {}..{}", text,
                                   std::is_integral_v<T> ? "whole number" : "number", min, max));
           }
           target = *value;
         },
         help)
      ->type_name(std::is_integral_v<T> ? "N" : "X");
}

// A file or directory option; an empty one would quietly mean "the default".
void AddPath(CLI::App& cli, const std::string& flag, std::string& target, const std::string& help) {
  // A CLI11 validator reports failure by returning a message; an empty string means the value
  // passes.
  cli.add_option(flag, target, help)
      ->type_name("PATH")
      ->check(CLI::Validator(
          [](std::string& text) { return text.empty() ? std::string("must not be empty") : ""; },
          ""));
}

std::string ControlsHelp() {
  return "Controls (default bindings; remap them in $XDG_CONFIG_HOME/skeeter/input.json, e.g.\n"
         "  {\"buttons\": {\"Suck\": {\"type\": \"hold\", \"keys\": [\"Space\"], \"pad\": "
         "[\"a\"]}},\n"
         "   \"axes\": {\"Move\": {\"up\": \"W\", \"down\": \"S\", \"left\": \"A\", \"right\": "
         "\"D\", \"stick\": \"left\"}}}):\n" +
         InputBindings::Defaults().Describe() +
         "  mouse: left-drag looks; touch: drag on the left half moves, on the right half looks;\n"
         "  mouse clicks and touches on UI buttons press them. F11 fullscreen, Ctrl+Q quits.";
}

void AddOptions(CLI::App& cli, AppOptions& o) {
  using L = OptionLimits;
  cli.add_flag("--headless", o.headless, "Run without a window, sound or haptics");
  // The defaults of frames, seconds and level are -1, below the minimum of 0 accepted here, so a
  // flag left out can be told from an explicit 0.
  AddNumber(cli, "--frames", o.frames, 0L, L::kMaxFrames, "Stop after this many frames");
  AddNumber(cli, "--seconds", o.seconds, 0.0, L::kMaxSeconds,
            "Stop after this many seconds of real time");
  AddNumber(cli, "--frame-time", o.frameTime, 0.0, L::kMaxFrameTime,
            "Drive each frame with this many seconds (0: real time)");
  AddNumber(cli, "--seed", o.seed, uint64_t{0}, std::numeric_limits<uint64_t>::max(),
            "Seed of the random source");
  AddPath(cli, "--data-dir", o.dataDir, "Directory of saved preferences");
  AddNumber(cli, "--level", o.level, 0, L::kMaxLevel,
            "Save level index N (from 0) as the current level before the first scene loads, "
            "as a returning player at that level has it (intro seen)");
  AddPath(cli, "--scene", o.scene,
          "Load this scene file and run it (demo: the demo room; none: the game from its "
          "splash)");
  AddPath(cli, "--script", o.script, "Play this script of timed input (with --headless)");
  AddPath(cli, "--log", o.log, "Write the runner's JSON lines here (default: stdout)");
  cli.add_flag("--fail-on-error", o.failOnError, "Headless: exit 3 when any error line was logged");
  AddPath(cli, "--screenshot", o.screenshot, "Save a PNG of the window, then quit");
  AddNumber(cli, "--after-frames", o.afterFrames, 1L, L::kMaxFrames,
            "Frames drawn before the screenshot");
  AddPath(cli, "--input-config", o.inputConfig,
          "Key and pad bindings (default: $XDG_CONFIG_HOME/skeeter/input.json)");
  AddNumber(cli, "--width", o.width, 1, L::kMaxWindowSide, "Window width in pixels");
  AddNumber(cli, "--height", o.height, 1, L::kMaxWindowSide, "Window height in pixels");
  cli.add_flag("--fullscreen", o.fullscreen, "Start fullscreen (F11 toggles)");
  // The leading "!" makes CLI11 store false when the flag is given, so --no-vsync clears o.vsync
  // and leaving it out keeps the default true. --no-focus-pause works the same way.
  cli.add_flag("!--no-vsync", o.vsync, "Do not wait for the display's refresh");
  AddNumber(cli, "--max-fps", o.maxFps, 0.0, L::kMaxFps, "Cap the frame rate (0: no cap)");
  cli.add_flag("!--no-focus-pause", o.pauseOnFocusLoss,
               "Keep playing and sounding while the window is not focused");
  // The IsMember check runs before the callback, so v is "high" or "low" by then and the
  // comparison needs no third case.
  cli.add_option_function<std::string>(
         "--graphics", [&o](const std::string& v) { o.lowGraphics = v == "low"; },
         "Graphics quality: high (default) or low (no shadows, for slow machines)")
      ->check(CLI::IsMember({"high", "low"}));
  AddPath(cli, "--view", o.view,
          "Show this model (models/Human.glb) turning under the scene light, its clips cycling");
  // No AddPath here, as an empty name is allowed: it means the same as no --clip, cycling all the
  // clips.
  cli.add_option("--clip", o.clip, "With --view: loop this clip of the model");
  cli.footer(ControlsHelp());
}

}  // namespace

bool ParseOptions(int argc, char** argv, AppOptions& o, int& exitCode) {
  CLI::App cli{"Skeeter: fly a mosquito through a family's house", "skeeter"};
  AddOptions(cli, o);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help by throwing too, with exit code 0; cli.exit prints the help text and
    // returns that code.
    if (e.get_exit_code() == 0) {  // --help
      exitCode = cli.exit(e);
      return false;
    }
    // The formatter's trailing newlines are stripped so that the hint about --help stays on the
    // usage line.
    std::string usage = CLI::Formatter().make_usage(&cli, "skeeter");
    while (!usage.empty() && usage.back() == '\n') usage.pop_back();
    std::fprintf(stderr, "error: %s\n%s (skeeter --help lists them)\n", e.what(), usage.c_str());
    exitCode = kUsageError;
    return false;
  }
  return true;
}

}  // namespace app
