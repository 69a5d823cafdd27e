/*
 * Checks how JSON text becomes an InputBindings value: which settings a file replaces, which
 * defaults survive, and which warnings are logged on the way. The tests pass text to Parse, or a
 * path to Load, together with a Log whose messages a LogCapture collects, then look at both the
 * bindings and the captured lines. Input that can't be used still has to give working bindings, so
 * the failing cases check the fallback as well as the message. One test follows the bindings
 * further, through Publish into a World's ControlBindings, where names are in the form shown to
 * the player.
 */
#include <gtest/gtest.h>

#include "app/input/InputBindings.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/ControlBindings.h"
#include "support/LogCapture.h"

namespace {

// A row of a table of faulty configs. In one test the text is a whole file; in the other it lacks
// its end, which the loop adds before parsing.
struct BadConfig {
  const char* text;
  // Matched as a substring, so a row may give only the line number or only the part of the message
  // that matters to it.
  const char* where;  // expected in the warning
};

// The log is declared before the capture because members are built in that order and the capture
// is built from the log. GoogleTest makes a new fixture for each test, so no lines carry over
// between tests, only between the rows of a table.
class InputBindingsTest : public ::testing::Test {
 protected:
  engine::Log log;
  testing_support::LogCapture capture{log};
  InputBindingsTest() { log.SetEchoToStderr(false); }
};

// K is given both to Suck and to the downward direction of Move, and the capture must still be
// empty, so sharing a key between a button and an axis is not reported.
TEST_F(InputBindingsTest, FileReplacesTheButtonsAndAxesItNamesAndKeepsTheRest) {
  auto b = app::InputBindings::Parse(R"({
    "buttons": {"Suck": {"type": "hold", "keys": ["K"], "pad": ["b"]},
                "Land": {"type": "hold", "keys": ["Return"]}},
    "axes": {"Move": {"up": "I", "down": "K", "left": "J", "right": "L"}},
    "deadZone": 0.3
  })",
                                     "input.json", log);
  ASSERT_NE(b.FindButton("Suck"), nullptr);
  EXPECT_EQ(b.FindButton("Suck")->keys, std::vector<std::string>{"K"});
  EXPECT_EQ(b.FindButton("Suck")->pad, std::vector<std::string>{"b"});
  ASSERT_NE(b.FindButton("Land"), nullptr);
  EXPECT_FALSE(b.FindButton("Land")->tap);
  EXPECT_EQ(b.FindButton("Fill")->keys, std::vector<std::string>{"F"}) << "untouched default";
  // Move is expected to be the first axis, so reordering the axes breaks this line.
  EXPECT_EQ(b.axes[0].up, "I");
  EXPECT_FLOAT_EQ(b.deadZone, 0.3f);
  EXPECT_TRUE(capture.lines.empty());
}

// The file holds SDL's name for a pad button, leftshoulder, while the published binding says LB.
// The four Move keys come out as one entry in the order up, left, down, right, which here gives
// I/J/K/L.
TEST_F(InputBindingsTest, PublishedBindingsNameARemappedKeyThePadAsPrintedAndTheMouse) {
  auto b = app::InputBindings::Parse(R"({
    "buttons": {"Sprint": {"type": "hold", "keys": ["Right Ctrl"], "pad": ["leftshoulder"]}},
    "axes": {"Move": {"up": "I", "down": "K", "left": "J", "right": "L", "stick": "left"}}
  })",
                                     "input.json", log);
  engine::World world{engine::WorldOptions{.echoLogToStderr = false}};
  auto& published = world.GetSystem<engine::ControlBindings>();
  b.Publish(published);
  const auto* sprint = published.Find("Sprint");
  ASSERT_NE(sprint, nullptr);
  EXPECT_EQ(sprint->keys, std::vector<std::string>{"Right Ctrl"});
  EXPECT_EQ(sprint->pad, std::vector<std::string>{"LB"});
  EXPECT_FALSE(sprint->mouse.empty()) << "the HUD's sprint button can be clicked";
  const auto* move = published.Find("Move");
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(move->keys, std::vector<std::string>{"I/J/K/L"});
  EXPECT_EQ(move->pad, std::vector<std::string>{"left stick"});
  EXPECT_TRUE(move->mouse.empty());
  // The file says nothing about Look, so this also shows that defaults are published beside the
  // remapped entries.
  EXPECT_EQ(published.Find("Look")->mouse, "drag the mouse");
  EXPECT_EQ(published.Find("Nope"), nullptr);
}

TEST_F(InputBindingsTest, UnreadableFilesGiveTheDefaultsWithTheFileAndLine) {
  const BadConfig cases[] = {
      {"{\n  \"buttons\": {\n    \"Suck\": {\"keys\": [\"Space\"],}\n  }\n}", "input.json line 3"},
      {"{\n  \"buttons\": {\n    \"Suck\": {\n      \"keys\": [\"NoSuchKey\"]\n    }\n  }\n}",
       "input.json line 4: unknown key name 'NoSuchKey'"},
      {"{\n\"buttons\": {\"Suck\": {\"pad\": [\"zz\"]}}}",
       "input.json line 2: unknown pad button 'zz'"},
      {"{\"axes\": {\"Look\": {\"stick\": \"middle\"}}}", "input.json line 1"},
      {"{\n\"buttons\": {\"Suck\": {\n\"type\": 5}}}",
       "input.json line 3: Suck.type must be a string"},
      {"{\"axes\": {\"Move\": {\n\n\"up\": [\"W\"]}}}",
       "input.json line 3: Move.up must be a string"},
      {"{\"buttons\": {\"Suck\": {\n\"keys\": \"Space\"}}}", "line 2: Suck.keys must be a list"},
      {"{\"buttons\": []}", "\"buttons\" must be an object"},
      {"[1, 2]", "the file must hold an object"},
  };
  for (const BadConfig& c : cases) {
    // Rows share one capture, so without this the count of exactly one warning would fail from the
    // second row on.
    capture.lines.clear();
    auto b = app::InputBindings::Parse(c.text, "input.json", log);
    // An assertion, not an expectation, because the next lines index the first captured line.
    ASSERT_EQ(capture.lines.size(), 1u) << c.text;
    EXPECT_EQ(capture.lines[0].level, engine::LogLevel::Warning);
    EXPECT_NE(capture.lines[0].text.find(c.where), std::string::npos) << capture.lines[0].text;
    // A wrong type or unknown key name drops the file's bindings for Suck: the row with NoSuchKey
    // must end up with Space again, not with an empty list.
    EXPECT_EQ(b.FindButton("Suck")->keys, std::vector<std::string>{"Space"}) << "defaults";
  }
}

// The mustExist argument is left out here. The same kind of missing path with mustExist set to
// true must give a warning, as the last test checks.
TEST_F(InputBindingsTest, MissingFileGivesTheDefaultsQuietly) {
  auto b = app::InputBindings::Load("/nonexistent/skeeter/input.json", log);
  EXPECT_EQ(b.buttons.size(), app::InputBindings::Defaults().buttons.size());
  EXPECT_TRUE(capture.lines.empty());
}

TEST_F(InputBindingsTest, DefaultsSurviveTheirOwnJson) {
  auto defaults = app::InputBindings::Defaults();
  // Parsing must give no warning either, so ToJson may write only setting names and values that
  // Parse accepts. A new setting has to be added to both sides.
  auto again = app::InputBindings::Parse(defaults.ToJson().dump(), "input.json", log);
  EXPECT_EQ(again.ToJson(), defaults.ToJson());
  EXPECT_TRUE(capture.lines.empty());
}

TEST_F(InputBindingsTest, OneBadSettingKeepsItsDefaultWithAWarningAndTheRestApplies) {
  // Each text stops before the brace that closes the outer object, so that more settings can be
  // appended. The addition goes on the last line and leaves the expected line numbers unchanged.
  const BadConfig cases[] = {
      {"{\n\"deadZone\": 2", "input.json line 2: deadZone 2 is outside 0..0.9; keeping 0.2"},
      {"{\"deadZone\": -5", "input.json line 1: deadZone -5 is outside"},
      {"{\"deadZone\": \"big\"", "deadZone must be a number; keeping 0.2"},
      {"{\n\n\"mouseLookSensitivity\": 1e308", "line 3: mouseLookSensitivity 1e+308 is outside"},
      {"{\"mouseLookSensitivity\": 0", "mouseLookSensitivity 0 is outside 0.001..1"},
      {"{\"touchStickRadius\": 0", "touchStickRadius 0 is outside 10..1000; keeping 90"},
      {"{\"touchStickRadius\": null", "touchStickRadius must be a number"},
      {"{\n\"deadzone\": 0.1", "input.json line 2: unknown setting 'deadzone' (buttons, axes,"},
      {"{\"buttons\": {\n\"Jump\": {\"keys\": [\"J\"]}}",
       "input.json line 2: the game has no button 'Jump' (Suck, Fill, Sprint, Pickup, Land, "
       "Focus, Pause, Machine, Power1, Power2, UiPrevious, UiNext, UiSubmit, UiBack); ignored"},
      {"{\"axes\": {\"Strafe\": {}}", "the game has no axis 'Strafe' (Move, Look)"},
      {"{\"buttons\": {\"Fill\": {\"key\": [\"J\"]}}",
       "button 'Fill' has no setting 'key' (type, keys, pad); ignored"},
  };
  for (const BadConfig& c : cases) {
    capture.lines.clear();
    // Each file also remaps Suck, which must still take.
    std::string text =
        std::string(c.text) + (std::string(c.text).find("\"buttons\"") == std::string::npos
                                   ? ", \"buttons\": {\"Suck\": {\"keys\": [\"K\"]}}}"
                                   : "}");
    auto b = app::InputBindings::Parse(text, "input.json", log);
    ASSERT_EQ(capture.lines.size(), 1u) << text;
    EXPECT_EQ(capture.lines[0].level, engine::LogLevel::Warning);
    EXPECT_NE(capture.lines[0].text.find(c.where), std::string::npos) << capture.lines[0].text;
    // Holds for the rows that set touchStickRadius to 0 or null too, since a refused value leaves
    // the default of 90.
    EXPECT_FLOAT_EQ(b.touchStickRadius, 90) << text;
    EXPECT_EQ(b.FindButton("Jump"), nullptr);
    // The Jump and Fill rows bring their own buttons block and get only a closing brace, so they
    // have no Suck to check. The other rows get the block that remaps it to K.
    if (text.find("Suck") != std::string::npos) {
      EXPECT_EQ(b.FindButton("Suck")->keys, std::vector<std::string>{"K"}) << text;
    }
  }
}

TEST_F(InputBindingsTest, AFileThatIsNotARegularFileGivesTheDefaultsWithOneWarning) {
  struct Case {
    const char* file;
    bool mustExist;  // named on the command line
    const char* expected;
  };
  // The first two rows warn even though mustExist is false: only a path that does not exist may
  // pass quietly. Reading /dev/zero would never reach an end, so the file's kind has to be known
  // before its content is read.
  const Case cases[] = {
      {"/dev/zero", false, "Input config /dev/zero line 1: is a device, not a regular file"},
      {"/tmp", false, "Input config /tmp line 1: is a directory"},
      {"/nonexistent/input.json", true,
       "Input config /nonexistent/input.json line 1: does not exist; using the default bindings"},
  };
  for (auto [file, mustExist, expected] : cases) {
    capture.lines.clear();
    auto b = app::InputBindings::Load(file, log, mustExist);
    ASSERT_EQ(capture.lines.size(), 1u) << file;
    EXPECT_NE(capture.lines[0].text.find(expected), std::string::npos) << capture.lines[0].text;
    // Comparing the whole JSON covers every setting that ToJson writes, not just one button.
    EXPECT_EQ(b.ToJson(), app::InputBindings::Defaults().ToJson());
  }
}

}  // namespace
