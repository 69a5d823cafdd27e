/*
 * Checks which addresses may be passed to an outside program and how they get there. IsOpenable
 * judges the text alone; Open starts the configured command with the address added as its last
 * argument, and returns false with a log line when it refuses or fails. The fixture puts a
 * recording shell script in the browser's place and reads back what it received.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "kit/browser/UrlOpener.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

TEST(UrlOpener, OpensOnlyWebAddressesWithoutControlCharacters) {
  struct Case {
    const char* url;
    bool openable;
  };
  // An address needs a lower-case http or https scheme with something after it. The refused ones
  // include a word that a program would take for an option and a line break inside an otherwise
  // good address.
  for (Case c : {Case{"https://skeeter.example/privacy", true},
                 {"http://localhost:8080/p?a=1&b=2", true},
                 {"https://", false},
                 {"", false},
                 {"--help", false},
                 {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},
                 {"https://a.example/\nsecond line", false},
                 {"HTTPS://a.example", false}}) {
    EXPECT_EQ(kit::UrlOpener::IsOpenable(c.url), c.openable) << c.url;
  }
}

// An opener that writes the arguments it was given to a file, one a line: a shell runs only
// its own fixed script, and the address reaches it as one argument, never as shell text.
class Opener : public testing_support::TestWorld, public ::testing::Test {
 protected:
  fs::path dir = fs::path(SKEETER_TEST_BINARY_DIR) / "url_opener";
  // Built from dir, so it must stay declared after it.
  fs::path out = dir / "args.txt";
  kit::UrlOpener opener;

  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
    // With sh -c the first argument after the script becomes $0, here the directory, so "$@" holds
    // just the address that Open adds.
    opener.command = {"/bin/sh", "-c", "cd \"$0\" && printf '%s\\n' \"$@\" > args.txt",
                      dir.string()};
    // Without the wait, Written could read the file before the script has filled it.
    opener.waitForExit = true;
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Written() const {
    std::ifstream in(out);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(Opener, TheAddressIsOneArgumentAndNothingInItRuns) {
  // The script has changed into dir, so if a shell did run any of these touch commands, their
  // files would turn up there.
  const std::string url =
      "https://x.example/p?a=1&b=$(touch pwned);`touch pwned2`;touch pwned3 'q\"";
  ASSERT_TRUE(opener.Open(url, world.GetLog()));
  EXPECT_EQ(Written(), url + "\n");
  for (const char* f : {"pwned", "pwned2", "pwned3"}) EXPECT_FALSE(fs::exists(dir / f)) << f;
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(Opener, NoOpenerOrARefusedAddressIsAWarningAndNothingRuns) {
  opener.command = {"skeeter-no-such-url-opener"};
  EXPECT_FALSE(opener.Open("https://skeeter.example/privacy", world.GetLog()));
  EXPECT_TRUE(log.Contains("No URL opener 'skeeter-no-such-url-opener' could be started"));
  EXPECT_TRUE(log.Contains("https://skeeter.example/privacy")) << "the player can open it by hand";

  // This command leaves a file behind when it runs, so the file's absence shows that the refusal
  // came before any start.
  opener.command = {"/bin/sh", "-c", "touch \"$0\"/ran", dir.string()};
  EXPECT_FALSE(opener.Open("-x", world.GetLog()));
  EXPECT_TRUE(log.Contains("Not opening '-x'"));
  EXPECT_FALSE(fs::exists(dir / "ran"));
}

TEST_F(Opener, ARunWithoutABrowserOnlyWarns) {
  // The switch is static and shared by all openers, so it is put back before the checks and stays
  // on for later tests.
  kit::UrlOpener::browserAllowed = false;
  bool opened = opener.Open("https://skeeter.example/privacy", world.GetLog());
  kit::UrlOpener::browserAllowed = true;
  EXPECT_FALSE(opened);
  EXPECT_FALSE(fs::exists(out)) << "the opener did not run";
  EXPECT_TRUE(
      log.Contains("Not opening https://skeeter.example/privacy: this run opens no browser"));
}

TEST_F(Opener, AnOpenerThatFailsIsReported) {
  // This program starts normally and exits with a failure status, unlike the missing one above;
  // the fixture's waitForExit lets Open see that status.
  opener.command = {"/bin/false"};
  EXPECT_FALSE(opener.Open("https://skeeter.example/privacy", world.GetLog()));
  EXPECT_TRUE(log.Contains("failed to open https://skeeter.example/privacy"));
}

}  // namespace
