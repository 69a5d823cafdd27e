#include <gtest/gtest.h>

#include "app/automation/Script.h"

namespace {

using Kind = app::ScriptCommand::Kind;

TEST(ScriptTest, ReadsEveryCommandWithItsLine) {
  app::Script s;
  std::string error;
  ASSERT_TRUE(
      app::Script::Parse("# a comment\n"
                         "wait 3\n"
                         "wait 0.5s   # real time\n"
                         "axis Move -0.5 1\n"
                         "\n"
                         "press Suck\nrelease Suck\ntap Pickup\n"
                         "click 640 360\nload Gameplay\nscreen 800 600\n",
                         "s.txt", s, error))
      << error;
  const auto& c = s.Commands();
  ASSERT_EQ(c.size(), 9u);
  EXPECT_EQ(c[0].kind, Kind::WaitFrames);
  EXPECT_EQ(c[0].frames, 3);
  EXPECT_EQ(c[0].line, 2);
  EXPECT_EQ(c[1].kind, Kind::WaitSeconds);
  EXPECT_DOUBLE_EQ(c[1].seconds, 0.5);
  EXPECT_EQ(c[2].kind, Kind::Axis);
  EXPECT_EQ(c[2].value, engine::Vec2(-0.5f, 1));
  EXPECT_EQ(c[3].line, 6);
  EXPECT_EQ(c[5].kind, Kind::Tap);
  EXPECT_EQ(c[5].name, "Pickup");
  EXPECT_EQ(c[6].kind, Kind::Click);
  EXPECT_EQ(c[7].name, "Gameplay");
  EXPECT_EQ(c[8].kind, Kind::Screen);
}

TEST(ScriptTest, BadLinesAreNamedByFileAndLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"wait 1\njump high\n", "s.txt:2: unknown command 'jump'"},
      {"wait\n", "s.txt:1: 'wait' takes"},
      {"wait 1.5\n", "s.txt:1: a frame count must be whole"},
      {"wait -2s\n", "s.txt:1: '-2s' is not"},
      {"\n\naxis Move up 1\n", "s.txt:3: axis values must be numbers"},
      {"press\n", "s.txt:1: 'press' takes a name"},
      {"click 1\n", "s.txt:1: 'click' takes two numbers"},
  };
  for (auto [text, expected] : cases) {
    app::Script s;
    std::string error;
    EXPECT_FALSE(app::Script::Parse(text, "s.txt", s, error)) << text;
    EXPECT_NE(error.find(expected), std::string::npos) << error;
    EXPECT_TRUE(s.Commands().empty());
  }
}

}  // namespace
