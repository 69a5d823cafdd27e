/*
 * Tests how a data directory is chosen and then created. The table-driven test hands Resolve an
 * explicit path and a lookup into a map instead of the real environment, then compares the path,
 * the source and the preference file that come back. The later tests call Create, with a path
 * inside a temporary directory or with none at all, and count the log lines: none on success, one
 * error on failure.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "PrefsTestSupport.h"
#include "engine/prefs/DataDirectory.h"

namespace engine {
namespace {

using testing::CapturedLog;
using ::testing::HasSubstr;
using testing::TempDir;
using testing::WriteFile;

using Environment = std::map<std::string, std::string>;

// The lambda keeps a reference to the map and returns pointers into its strings, so the map must
// outlive every call of the lookup. The temporary in LookupIn({}) lives to the end of its full
// expression, which covers both Resolve and Create.
DataDirectory::EnvironmentLookup LookupIn(const Environment& environment) {
  return [&environment](const char* name) -> const char* {
    auto it = environment.find(name);
    // A missing name gives null and a name set to "" gives an empty string, so the table can test
    // both.
    return it == environment.end() ? nullptr : it->second.c_str();
  };
}

struct PrecedenceCase {
  const char* name;
  std::string explicitDir;
  Environment environment;
  std::string expected;
  DataDirectorySource source;
};

class DataDirectoryPrecedenceTest : public ::testing::TestWithParam<PrecedenceCase> {};

TEST_P(DataDirectoryPrecedenceTest, PicksTheFirstSourceThatIsSet) {
  const auto& c = GetParam();
  auto dir = DataDirectory::Resolve(c.explicitDir, LookupIn(c.environment));
  EXPECT_EQ(dir.Path(), std::filesystem::path(c.expected));
  EXPECT_EQ(dir.Source(), c.source);
  if (dir.IsResolved()) {
    EXPECT_EQ(dir.PreferenceFile(), std::filesystem::path(c.expected) / "prefs.db");
  } else {
    // Joining an empty path with prefs.db would name a file in the working directory, so an
    // unresolved directory must give no file.
    EXPECT_TRUE(dir.PreferenceFile().empty());
  }
}

const Environment kAll = {
    {"SKEETER_DATA_DIR", "/env/skeeter"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/player"}};

// The first two sources are used as given, while XDG_DATA_HOME gets /skeeter and HOME gets
// /.local/share/skeeter appended. A relative path is kept when explicit but skipped for
// XDG_DATA_HOME, which falls through to HOME.
INSTANTIATE_TEST_SUITE_P(
    Table, DataDirectoryPrecedenceTest,
    ::testing::Values(
        PrecedenceCase{"ExplicitBeatsAll", "/opt/data", kAll, "/opt/data",
                       DataDirectorySource::Explicit},
        PrecedenceCase{"EnvBeatsXdg", "", kAll, "/env/skeeter",
                       DataDirectorySource::SkeeterDataDir},
        PrecedenceCase{"XdgBeatsHome",
                       "",
                       {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/player"}},
                       "/xdg/skeeter",
                       DataDirectorySource::XdgDataHome},
        PrecedenceCase{"HomeLast",
                       "",
                       {{"HOME", "/home/player"}},
                       "/home/player/.local/share/skeeter",
                       DataDirectorySource::Home},
        PrecedenceCase{"EmptyValuesCountAsUnset",
                       "",
                       {{"SKEETER_DATA_DIR", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "/home/player"}},
                       "/home/player/.local/share/skeeter",
                       DataDirectorySource::Home},
        PrecedenceCase{"RelativeXdgIsIgnored",
                       "",
                       {{"XDG_DATA_HOME", "relative/data"}, {"HOME", "/home/player"}},
                       "/home/player/.local/share/skeeter",
                       DataDirectorySource::Home},
        PrecedenceCase{"RelativeExplicitIsKept", "saves", kAll, "saves",
                       DataDirectorySource::Explicit},
        PrecedenceCase{"NothingSet", "", {}, "", DataDirectorySource::None}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataDirectoryTest, CreateMakesTheDirectoryWithItsParents) {
  TempDir temp;
  CapturedLog captured;
  auto dir = DataDirectory::Resolve(temp / "a/b/c", nullptr);
  EXPECT_TRUE(dir.Create(captured.log));
  EXPECT_TRUE(std::filesystem::is_directory(temp / "a/b/c"));
  EXPECT_TRUE(dir.Create(captured.log));  // already there is fine
  EXPECT_TRUE(captured.lines.empty());
}

TEST(DataDirectoryTest, CreateFailureLogsOneErrorNamingThePath) {
  TempDir temp;
  WriteFile(temp / "file", "x");
  // The first path has a plain file as its parent, the second is that file itself; neither can
  // become a directory.
  for (auto path : {temp / "file" / "skeeter", temp / "file"}) {
    CapturedLog captured;
    EXPECT_FALSE(DataDirectory::Resolve(path, nullptr).Create(captured.log)) << path;
    ASSERT_EQ(captured.Lines(LogLevel::Error).size(), 1u) << path;
    EXPECT_THAT(captured.lines[0].text, HasSubstr(path.string()));
    EXPECT_EQ(captured.lines.size(), 1u);
  }
}

TEST(DataDirectoryTest, UnresolvedDirectoryCannotBeCreated) {
  CapturedLog captured;
  EXPECT_FALSE(DataDirectory::Resolve("", LookupIn({})).Create(captured.log));
  EXPECT_EQ(captured.Lines(LogLevel::Error).size(), 1u);
}

}  // namespace
}  // namespace engine
