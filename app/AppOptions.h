#pragma once

#include <cstdint>
#include <string>

namespace app {

// Everything the command line sets.
struct AppOptions {
  bool headless = false;
  long frames = -1;
  double seconds = -1;
  uint64_t seed = 0x5EED;
  std::string dataDir;
  int level = -1;        // --level N: start as a returning player at level index N (-1: as saved)
  double frameTime = 0;  // 0: real time
  std::string scene;     // a scene file to load and run
  std::string script;    // a script of timed input for the headless runner
  std::string log;       // where the runner writes its JSON lines; empty: stdout
  std::string screenshot;
  long afterFrames = 1;     // frames drawn before the screenshot is taken
  std::string inputConfig;  // empty: $XDG_CONFIG_HOME/skeeter/input.json
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  double maxFps = 0;  // 0: no cap beyond vsync
  bool pauseOnFocusLoss = true;
  bool failOnError = false;  // the runner exits 3 when any error line was logged
  bool lowGraphics = false;  // --graphics low: no shadow pass, for slow machines
  std::string view;          // a model (asset path) for the viewer instead of the game
  std::string clip;          // the viewer's one clip to loop; empty: cycle them all
};

// The command line's numbers must lie in these ranges (and be finite).
struct OptionLimits {
  static constexpr long kMaxFrames = 100'000'000;
  static constexpr double kMaxSeconds = 1e6;
  static constexpr double kMaxFrameTime = 1.0;
  static constexpr double kMaxFps = 1000;
  static constexpr int kMaxWindowSide = 16384;
  static constexpr int kMaxLevel = 9999;
};

// Parses the command line. False when the program should exit at once with `exitCode`:
// 0 after --help, 2 after a usage error (its message and the usage line are on stderr).
bool ParseOptions(int argc, char** argv, AppOptions& options, int& exitCode);

}  // namespace app
