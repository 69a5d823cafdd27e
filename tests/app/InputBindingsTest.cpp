#include <gtest/gtest.h>

#include "app/input/InputBindings.h"
#include "engine/core/Log.h"
#include "support/LogCapture.h"

namespace {

struct BadConfig {
  const char* text;
  const char* where;  // expected in the warning
};

class InputBindingsTest : public ::testing::Test {
 protected:
  engine::Log log;
  testing_support::LogCapture capture{log};
  InputBindingsTest() { log.SetEchoToStderr(false); }
};

TEST_F(InputBindingsTest, FileReplacesTheButtonsAndAxesItNamesAndKeepsTheRest) {
  auto b = app::InputBindings::Parse(R"({
    "buttons": {"Suck": {"type": "hold", "keys": ["K"], "pad": ["b"]},
                "Wave": {"type": "tap", "keys": ["Return"]}},
    "axes": {"Move": {"up": "I", "down": "K", "left": "J", "right": "L"}},
    "deadZone": 0.3
  })",
                                     "input.json", log);
  ASSERT_NE(b.FindButton("Suck"), nullptr);
  EXPECT_EQ(b.FindButton("Suck")->keys, std::vector<std::string>{"K"});
  EXPECT_EQ(b.FindButton("Suck")->pad, std::vector<std::string>{"b"});
  ASSERT_NE(b.FindButton("Wave"), nullptr);
  EXPECT_TRUE(b.FindButton("Wave")->tap);
  EXPECT_EQ(b.FindButton("Fill")->keys, std::vector<std::string>{"F"}) << "untouched default";
  EXPECT_EQ(b.axes[0].up, "I");
  EXPECT_FLOAT_EQ(b.deadZone, 0.3f);
  EXPECT_TRUE(capture.lines.empty());
}

TEST_F(InputBindingsTest, UnreadableFilesGiveTheDefaultsWithTheFileAndLine) {
  const BadConfig cases[] = {
      {"{\n  \"buttons\": {\n    \"Suck\": {\"keys\": [\"Space\"],}\n  }\n}", "input.json line 3"},
      {"{\n  \"buttons\": {\n    \"Suck\": {\n      \"keys\": [\"NoSuchKey\"]\n    }\n  }\n}",
       "input.json line 4: unknown key name 'NoSuchKey'"},
      {"{\n\"buttons\": {\"Suck\": {\"pad\": [\"zz\"]}}}",
       "input.json line 2: unknown pad button 'zz'"},
      {"{\"axes\": {\"Look\": {\"stick\": \"middle\"}}}", "input.json line 1"},
      {"{\"deadZone\": \"big\"}", "deadZone must be a number"},
      {"[1, 2]", "the file must hold an object"},
  };
  for (const BadConfig& c : cases) {
    capture.lines.clear();
    auto b = app::InputBindings::Parse(c.text, "input.json", log);
    ASSERT_EQ(capture.lines.size(), 1u) << c.text;
    EXPECT_EQ(capture.lines[0].level, engine::LogLevel::Warning);
    EXPECT_NE(capture.lines[0].text.find(c.where), std::string::npos) << capture.lines[0].text;
    EXPECT_EQ(b.FindButton("Suck")->keys, std::vector<std::string>{"Space"}) << "defaults";
  }
}

TEST_F(InputBindingsTest, MissingFileGivesTheDefaultsQuietly) {
  auto b = app::InputBindings::Load("/nonexistent/skeeter/input.json", log);
  EXPECT_EQ(b.buttons.size(), app::InputBindings::Defaults().buttons.size());
  EXPECT_TRUE(capture.lines.empty());
}

TEST_F(InputBindingsTest, DefaultsSurviveTheirOwnJson) {
  auto defaults = app::InputBindings::Defaults();
  auto again = app::InputBindings::Parse(defaults.ToJson().dump(), "input.json", log);
  EXPECT_EQ(again.ToJson(), defaults.ToJson());
  EXPECT_TRUE(capture.lines.empty());
}

}  // namespace
