/*
 * Feeds command lines to app::ParseOptions and checks what comes back. Parse turns a list of words
 * into an argv, runs the parser with both output streams captured, and packs the return value,
 * exit code, error text and filled options into one Outcome. A table of refused lines, one line of
 * accepted values and a help request then pin the three ways a call can end: refused with 2,
 * accepted, or stopped with 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace {

// exitCode starts at -1, which no test expects, so a 0 or 2 found there must have been written by
// the parser.
struct Outcome {
  bool run = false;
  int exitCode = -1;
  std::string err;
  app::AppOptions options;
};

// The list is taken by value because the program name is put in front and the parser gets writable
// pointers into the strings: {"--level", "4.5"} arrives as argc 3.
Outcome Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "skeeter");
  std::vector<char*> argv;
  // The pointers are taken only after the insert, which may move the strings and leave earlier
  // pointers dangling.
  for (std::string& a : args) argv.push_back(a.data());
  Outcome out;
  // Googletest allows one capture per stream at a time, so both are ended before returning; the
  // table test calls Parse again and again.
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  out.run =
      app::ParseOptions(static_cast<int>(argv.size()), argv.data(), out.options, out.exitCode);
  testing::internal::GetCapturedStdout();
  out.err = testing::internal::GetCapturedStderr();
  return out;
}

struct Refused {
  std::vector<std::string> args;
  const char* message;  // on stderr, before the usage line
};

// The nan rows matter because nan compares false with both bounds, so a plain "below or above"
// test would let it through. The seed rows are stricter than strtoull, which skips a leading space
// and wraps -1 round; 18446744073709551616 is 2^64, one past the largest 64-bit value.
TEST(AppOptionsTest, BadCommandLinesExitTwoWithTheProblemAndTheUsageLine) {
  const Refused cases[] = {
      {{"--seconds", "nan"}, "--seconds: 'nan' is not a number in 0..1000000"},
      {{"--seconds", "-3"}, "'-3' is not a number"},
      {{"--frame-time", "inf"}, "--frame-time: 'inf' is not a number in 0..1"},
      {{"--frame-time", "2"}, "--frame-time: '2' is not a number"},
      {{"--max-fps", "-1"}, "--max-fps: '-1' is not a number in 0..1000"},
      {{"--max-fps", "nan"}, "--max-fps: 'nan'"},
      {{"--frames", "1e3"}, "--frames: '1e3' is not a whole number in 0..100000000"},
      {{"--frames", "100000001"}, "--frames: '100000001'"},
      {{"--frames", "-1"}, "--frames: '-1'"},
      {{"--seed", "-1"}, "--seed: '-1' is not a whole number in 0..18446744073709551615"},
      {{"--seed", "18446744073709551616"}, "--seed: '18446744073709551616'"},
      {{"--seed", "0x10"}, "--seed: '0x10'"},
      {{"--seed", " 5"}, "--seed: ' 5'"},
      {{"--width", "0"}, "--width: '0'"},
      {{"--height", "99999"}, "--height: '99999'"},
      {{"--after-frames", "0"}, "--after-frames: '0'"},
      {{"--level", "-1"}, "--level: '-1' is not a whole number in 0..9999"},
      {{"--level", "10000"}, "--level: '10000'"},
      {{"--level", "4.5"}, "--level: '4.5'"},
      {{"--data-dir", ""}, "--data-dir: must not be empty"},
      {{"--script", ""}, "--script: must not be empty"},
      {{"--log", ""}, "--log: must not be empty"},
      {{"--no-such-flag"}, "--no-such-flag"},
      {{"--frames"}, "--frames"},
      {{"stray"}, "stray"},
  };
  for (const Refused& c : cases) {
    Outcome out = Parse(c.args);
    // PrintToString quotes the words, so an empty argument or a leading space stays visible in a
    // failure message.
    std::string args = testing::PrintToString(c.args);
    EXPECT_FALSE(out.run) << args;
    EXPECT_EQ(out.exitCode, 2) << args;
    EXPECT_NE(out.err.find("error: "), std::string::npos) << args << "\n" << out.err;
    EXPECT_NE(out.err.find(c.message), std::string::npos) << args << "\n" << out.err;
    EXPECT_NE(out.err.find("Usage: skeeter [OPTIONS]"), std::string::npos) << out.err;
  }
}

TEST(AppOptionsTest, NumbersAtTheEdgesOfTheirRangesAreTaken) {
  Outcome out =
      Parse({"--seed", "18446744073709551615", "--frames", "0", "--seconds", "0.25", "--frame-time",
             "1", "--max-fps", "0", "--width", "16384", "--fail-on-error", "--level", "9999"});
  // Stops here on refusal, since the option values below would then mean nothing.
  ASSERT_TRUE(out.run) << out.err;
  EXPECT_EQ(out.options.seed, 18446744073709551615u);
  EXPECT_EQ(out.options.frames, 0);
  EXPECT_DOUBLE_EQ(out.options.seconds, 0.25);
  EXPECT_DOUBLE_EQ(out.options.frameTime, 1.0);
  EXPECT_EQ(out.options.width, 16384);
  EXPECT_TRUE(out.options.failOnError);
  EXPECT_EQ(out.options.level, 9999);
  EXPECT_EQ(out.err, "");
}

// Help shares run == false with a refused line; only the exit code tells them apart.
TEST(AppOptionsTest, HelpExitsZero) {
  Outcome out = Parse({"--help"});
  EXPECT_FALSE(out.run);
  EXPECT_EQ(out.exitCode, 0);
}

}  // namespace
