/*
 * Runs app::RunHeadless on small scripts in a scratch directory and judges each run by its exit
 * status, its stderr and the JSON log it leaves behind. SetUp only fills in the options; a test
 * writes its script, adjusts the options, starts the run, then reads the log back with LogLines
 * and picks out one kind of entry with OfKind. Some tests run several times in the same directory,
 * so saved preferences carry over from one run to the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/automation/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A scratch directory with a script, a log and a data directory for the preferences.
class HeadlessRunnerTest : public ::testing::Test {
 protected:
  testing_support::TempDir temp{"skeeter-runner"};
  // A reference into temp, which therefore has to be declared first.
  const fs::path& dir = temp.Path();
  app::AppOptions options;

  void SetUp() override {
    options.headless = true;
    options.dataDir = (dir / "data").string();
    options.log = (dir / "log.jsonl").string();
    options.script = (dir / "script.txt").string();
  }

  // The temporary stream closes at the end of the statement, so the text is on disk before the run
  // opens it. An earlier script is overwritten.
  void WriteScript(const std::string& text) { std::ofstream(options.script) << text; }

  std::vector<nlohmann::json> LogLines() {
    std::ifstream in(options.log);
    std::vector<nlohmann::json> lines;
    // A line that is not valid JSON makes parse throw, which fails the test. A missing log gives
    // an empty list.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }

  static std::vector<nlohmann::json> OfKind(const std::vector<nlohmann::json>& lines,
                                            const std::string& kind) {
    std::vector<nlohmann::json> out;
    for (const auto& l : lines) {
      // Each line needs a "kind" key, because operator[] on a const json object cannot add a
      // missing one.
      if (l["kind"] == kind) out.push_back(l);
    }
    return out;
  }
};

TEST_F(HeadlessRunnerTest, PlaysTheScriptAndLogsInputAtTheFrameItHappens) {
  // Commands other than wait take no frames: axis and press fall on frame 0, release on 5, and 0.5
  // s at 60 frames a second adds 30, so the tap, the click and the end are at 35. The click is
  // logged under its own kind, which leaves four input entries.
  WriteScript(
      "axis Move 0 1\npress Suck\nwait 5\nrelease Suck\nwait 0.5s\ntap Pickup\n"
      "click 10 10\n");
  ASSERT_EQ(app::RunHeadless(options), 0);
  auto lines = LogLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.front()["kind"], "run");
  EXPECT_EQ(lines.back()["name"], "end");
  auto input = OfKind(lines, "input");
  ASSERT_EQ(input.size(), 4u);
  EXPECT_EQ(input[0]["name"], "Move");
  EXPECT_EQ(input[0]["args"]["value"], nlohmann::json({0.0, 1.0}));
  EXPECT_EQ(input[1]["args"]["event"], "press");
  EXPECT_EQ(input[1]["frame"], 0);
  EXPECT_EQ(input[2]["args"]["event"], "release");
  EXPECT_EQ(input[2]["frame"], 5) << "after five frames";
  EXPECT_EQ(input[3]["args"]["event"], "tap");
  EXPECT_EQ(input[3]["frame"], 35) << "half a second at the scripted 1/60 s frames";
  auto clicks = OfKind(lines, "click");
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0]["name"], "") << "nothing under the point";
  EXPECT_EQ(lines.back()["args"]["frames"], 35);
}

TEST_F(HeadlessRunnerTest, WaitsInSecondsIgnoreTheTimeScale) {
  // Game time stands still at scale 0; the runner's seconds are real ones, so 1 s is still
  // 10 frames of 0.1 s.
  options.frameTime = 0.1;
  // A wait measured in game time would never finish here, because that clock does not advance.
  WriteScript("timescale 0\nwait 1s\ntap Pickup\n");
  ASSERT_EQ(app::RunHeadless(options), 0);
  auto input = OfKind(LogLines(), "input");
  ASSERT_EQ(input.size(), 1u);
  EXPECT_EQ(input[0]["frame"], 10);
}

TEST_F(HeadlessRunnerTest, AnUnknownCommandStopsTheRunNamingTheLine) {
  WriteScript("wait 1\nfly away\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(app::RunHeadless(options), 2);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("script.txt:2: unknown command 'fly'"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(options.log)) << "nothing ran";
}

TEST_F(HeadlessRunnerTest, SceneLoadsAndLogLinesAreRecorded) {
  options.scene = "scenes/Demo.json";
  WriteScript("wait 2\n");
  // The status is not required to be 0; it only has to match the one in the log's last line.
  int status = app::RunHeadless(options);
  auto lines = LogLines();
  auto scenes = OfKind(lines, "scene");
  ASSERT_EQ(scenes.size(), 1u) << "status " << status;
  EXPECT_EQ(scenes[0]["name"], "Demo");
  bool logged = false;
  for (const auto& l : OfKind(lines, "log")) {
    logged |= l["args"]["text"].get<std::string>().find("Scene 'Demo' loaded") != std::string::npos;
  }
  EXPECT_TRUE(logged);
  EXPECT_EQ(lines.back()["args"]["status"], status);
}

// --level saves a returning player's state before anything loads; a later run without it
// keeps what is saved.
TEST_F(HeadlessRunnerTest, LevelOptionSavesTheCurrentLevelBeforeTheRun) {
  WriteScript("wait 1\n");
  options.level = 8;
  ASSERT_EQ(app::RunHeadless(options), 0);
  std::map<std::string, std::string> written;
  for (const auto& l : OfKind(LogLines(), "pref")) {
    // A preference written more than once keeps its last value. The values are logged as strings,
    // hence the comparison with "8" and "9".
    written[l["name"]] = l["args"]["value"];
  }
  EXPECT_EQ(written["unlockedLevels"], "8");
  EXPECT_EQ(written["unlockedLevelsDummy"], "9");
  // -1 stands for no --level. The data directory is unchanged, so the 8 saved by the first run
  // must survive this one.
  options.level = -1;
  ASSERT_EQ(app::RunHeadless(options), 0);
  // This also relies on the second run starting the log afresh, or the first run's entries would
  // still be found.
  EXPECT_TRUE(OfKind(LogLines(), "pref").empty()) << "nothing saved without --level";
  engine::Log log;
  engine::PreferenceStore store(dir / "data" / "prefs.db", log);
  // The fallback values differ from the expected ones, so a missing key fails the check.
  EXPECT_EQ(store.GetInt("unlockedLevels", -1), 8);
  EXPECT_EQ(store.GetInt("unlockedLevelsDummy", -1), 9);
  EXPECT_EQ(store.GetInt("FirstTimeLevelPlay", 0), 1)
      << "the intro counts as seen (stored inverted)";
}

TEST_F(HeadlessRunnerTest, ALogThatCannotBeWrittenExitsOne) {
  WriteScript("wait 2\n");
  // The cases fail at different points: Linux's /dev/full opens normally and refuses the data with
  // "no space", while a directory cannot be opened for writing at all.
  const std::pair<const char*, const char*> cases[] = {
      {"/dev/full", "could not write the log file /dev/full: No space left on device"},
      {"", "cannot write the log file"},  // a directory: filled in below
  };
  for (auto [file, message] : cases) {
    options.log = *file ? file : dir.string();
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::RunHeadless(options), 1) << options.log;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(message), std::string::npos) << err;
  }
}

TEST_F(HeadlessRunnerTest, FailOnErrorExitsThreeOnlyWhenAnErrorLineWasLogged) {
  WriteScript("wait 2\n");
  // A path that goes through a regular file cannot be created, so "blocker/data" is unusable as a
  // data directory.
  std::ofstream(dir / "blocker") << "a file where the data directory should be";
  struct Case {
    bool failOnError;
    bool dataDirUnusable;  // the preference store logs an error
    int status;
  };
  // The first two rows log the same kind of error and differ only in the option, giving 0 and 3;
  // the third shows that the option alone does not change the status.
  const Case cases[] = {{false, true, 0}, {true, true, 3}, {true, false, 0}};
  for (const Case& c : cases) {
    options.failOnError = c.failOnError;
    options.dataDir = ((c.dataDirUnusable ? dir / "blocker" : dir) / "data").string();
    // Captured and dropped, to keep the expected error text out of the test output.
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::RunHeadless(options), c.status) << c.failOnError << c.dataDirUnusable;
    testing::internal::GetCapturedStderr();
    auto lines = LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["args"]["status"], c.status);
    // The error count in the last line is checked even where the status is 0, so an error is still
    // recorded when it does not fail the run.
    EXPECT_EQ(lines.back()["args"]["errors"].get<int>() > 0, c.dataDirUnusable);
  }
}

}  // namespace
