/*
 * Feeds script text and files to the automation script parser and checks the commands or the error
 * message that come out. Parsing is given the names a script may use, so most tests pass a small
 * fixed set and do not depend on the game's assets; the last one checks the names the game itself
 * supplies. Failures are compared by a piece of their message, which starts with the file and line
 * for bad script text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/automation/Script.h"
#include "support/TempDir.h"

namespace {

using Kind = app::ScriptCommand::Kind;

// In order: hold buttons for press and release, tap buttons for tap, axes for axis, scenes for
// load. The error texts below list these names, so a change here changes them too.
const app::ScriptNames kNames{{"Suck", "Fill"}, {"Pickup"}, {"Move"}, {"Gameplay", "Menu"}};

TEST(ScriptTest, ReadsEveryCommandWithItsLine) {
  app::Script s;
  std::string error;
  ASSERT_TRUE(
      app::Script::Parse("\xEF\xBB\xBF# a comment after a byte order mark\n"
                         "wait 3\n"
                         "wait 0.5s   # real time\n"
                         "axis Move -0.5 1\n"
                         "\n"
                         "press Suck\r\nrelease Suck\ntap Pickup\n"
                         "click 640 360\nload Gameplay\nscreen 800 600\ntimescale 0.5\n"
                         "screenshot shots/hud.png\n",
                         "s.txt", kNames, s, error))
      << error;
  const auto& c = s.Commands();
  ASSERT_EQ(c.size(), 11u);
  EXPECT_EQ(c[0].kind, Kind::WaitFrames);
  EXPECT_EQ(c[0].frames, 3);
  EXPECT_EQ(c[0].line, 2);
  EXPECT_EQ(c[1].kind, Kind::WaitSeconds);
  EXPECT_DOUBLE_EQ(c[1].seconds, 0.5);
  EXPECT_EQ(c[2].kind, Kind::Axis);
  EXPECT_EQ(c[2].value, engine::Vec2(-0.5f, 1));
  EXPECT_EQ(c[3].line, 6);
  EXPECT_EQ(c[3].name, "Suck") << "the carriage return is not part of the name";
  EXPECT_EQ(c[5].kind, Kind::Tap);
  EXPECT_EQ(c[5].name, "Pickup");
  EXPECT_EQ(c[6].kind, Kind::Click);
  EXPECT_EQ(c[7].name, "Gameplay");
  EXPECT_EQ(c[8].kind, Kind::Screen);
  // The time scale travels in the same field as a wait's seconds.
  EXPECT_DOUBLE_EQ(c[9].seconds, 0.5);
  EXPECT_EQ(c[10].kind, Kind::Screenshot);
  EXPECT_EQ(c[10].name, "shots/hud.png");
}

TEST(ScriptTest, BadLinesAreNamedByFileAndLine) {
  // Each expected text is a fragment, so it may stop before the end of the message. The nan and
  // inf rows matter because common number parsers accept those words, and a nan slips through a
  // check written as "below the minimum or above the maximum". In 'nans' and 'infs' the last
  // letter is the seconds suffix.
  const std::pair<std::string, const char*> cases[] = {
      {"wait 1\njump high\n", "s.txt:2: unknown command 'jump'"},
      {"wait\n", "s.txt:1: 'wait' takes"},
      {"wait 1.5\n", "s.txt:1: a frame count must be whole"},
      {"wait -2s\n", "s.txt:1: '-2s' is not"},
      {"wait nans\n", "s.txt:1: 'nans' is not a frame count or a time"},
      {"wait 1e300\n", "s.txt:1: '1e300' is not"},
      {"wait infs\n", "s.txt:1: 'infs' is not"},
      {"\n\naxis Move up 1\n", "s.txt:3: 'up' is not an axis value (-1..1)"},
      {"axis Move nan 0\n", "s.txt:1: 'nan' is not an axis value"},
      {"axis Move 0 inf\n", "s.txt:1: 'inf' is not an axis value"},
      {"axis Move 0 2\n", "s.txt:1: '2' is not an axis value"},
      {"axis Fly 0 1\n", "s.txt:1: 'axis' takes an axis (Move), not 'Fly'"},
      {"press\n", "s.txt:1: 'press' takes a name"},
      {"press Nope\n", "s.txt:1: 'press' takes a hold button (Suck, Fill), not 'Nope'"},
      {"release Pickup\n", "s.txt:1: 'release' takes a hold button"},
      {"tap Suck\n", "s.txt:1: 'tap' takes a tap button (Pickup), not 'Suck'"},
      {"load Nope\n", "s.txt:1: 'load' takes a scene of scenes/ (Gameplay, Menu), not 'Nope'"},
      {"load ../Menu\n", "s.txt:1: 'load' takes a scene"},
      {"click 1\n", "s.txt:1: 'click' takes two numbers"},
      {"click -1 5\n", "s.txt:1: '-1' is not a screen point (0..16384)"},
      {"screen 1e10 1e10\n", "s.txt:1: '1e10' is not a screen size (1..16384)"},
      {"screen 0 600\n", "s.txt:1: '0' is not a screen size"},
      {"screen 800.5 600\n", "s.txt:1: a screen size must be whole pixels"},
      {"timescale nan\n", "s.txt:1: 'nan' is not a time scale (0..100)"},
      {"wait-for hub\n", "s.txt:1: 'wait-for' takes a kind, a name and at most a frame count"},
      {"wait-for hub EOnRevive 0\n", "s.txt:1: '0' is not a frame count"},
      {"wait-for hub EOnRevive 2.5\n", "s.txt:1: a frame count must be whole"},
      {"timescale 1e12\n", "s.txt:1: '1e12' is not a time scale"},
      {"timescale -1\n", "s.txt:1: '-1' is not a time scale"},
      {"screenshot\n", "s.txt:1: 'screenshot' takes a file"},
      {"screenshot hud.jpg\n", "s.txt:1: a screenshot is a .png file, not 'hud.jpg'"},
      {"wait 1\n\xEF\xBB\xBFwait 2\n", "s.txt:2: unknown command"},  // a mark only at the start
      {"press " + std::string(10'000'000, 'x') + "\n",
       "s.txt:1: 'press' takes a hold button (Suck, Fill), not "
       "'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...' (10000000 bytes)"},
  };
  for (const auto& [text, expected] : cases) {
    app::Script s;
    std::string error;
    // Keeps the ten-million-byte case from flooding the test output when a check fails.
    std::string shown = text.substr(0, 40);
    EXPECT_FALSE(app::Script::Parse(text, "s.txt", kNames, s, error)) << shown;
    EXPECT_NE(error.find(expected), std::string::npos) << error.substr(0, 300);
    EXPECT_LT(error.size(), 300u) << "cut short: " << shown;
    // Holds even when good lines come before the bad one, as in the first case, where 'wait 1' is
    // valid: a script is taken whole or not at all.
    EXPECT_TRUE(s.Commands().empty());
  }
}

TEST(ScriptTest, OnlyARegularFileWithinTheLimitIsRead) {
  testing_support::TempDir temp("skeeter-script");
  const std::filesystem::path& dir = temp.Path();
  // A directory with a file's extension, so the name alone cannot tell them apart.
  std::filesystem::create_directories(dir / "folder.txt");
  // The temporary stream closes at the end of this statement, so the text is on disk before Load
  // reads it.
  std::ofstream(dir / "fine.txt") << "wait 1\n";
  // An empty text marks the case that must load. The device is refused by its kind, since reading
  // /dev/zero would never reach an end.
  const std::pair<std::filesystem::path, const char*> cases[] = {
      {dir / "fine.txt", ""},
      {dir / "folder.txt", "folder.txt: is a directory"},
      {dir / "none.txt", "none.txt: does not exist"},
      {"/dev/zero", "/dev/zero: is a device"},
  };
  for (const auto& [file, expected] : cases) {
    app::Script s;
    std::string error;
    EXPECT_EQ(app::Script::Load(file.string(), kNames, s, error), *expected == 0) << file;
    // For the case that loads, this passes whatever the message, as an empty text is found in any
    // string.
    EXPECT_NE(error.find(expected), std::string::npos) << error;
  }
}

// Looks for one known name in each list rather than comparing whole lists, so new controls or
// scenes do not break it.
TEST(ScriptTest, TheGameNamesItsControlsAndScenes) {
  auto names = app::ScriptNames::ForGame(SKEETER_ASSETS_DIR);
  EXPECT_NE(std::find(names.holdButtons.begin(), names.holdButtons.end(), "Suck"),
            names.holdButtons.end());
  EXPECT_NE(std::find(names.tapButtons.begin(), names.tapButtons.end(), "Pickup"),
            names.tapButtons.end());
  EXPECT_NE(std::find(names.axes.begin(), names.axes.end(), "Look"), names.axes.end());
  EXPECT_NE(std::find(names.scenes.begin(), names.scenes.end(), "Gameplay"), names.scenes.end());
}

}  // namespace
