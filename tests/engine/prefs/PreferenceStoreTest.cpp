/*
 * Exercises a preference store backed by a file, mostly by writing through one store object,
 * destroying it and reading through a second one opened on the same path, so that what is checked
 * has come back from disk. The fixture supplies a private directory and a captured log, and tests
 * compare exact log counts to show which operations stay silent. Later sections put unusable or
 * damaged files at the store's path before opening it, and expect either memory-only operation or
 * a fresh store with the old bytes kept under another name.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "PrefsTestSupport.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {
namespace {

using testing::CapturedLog;
using testing::CorruptCopies;
using ::testing::HasSubstr;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// The leading :: matters: inside namespace engine, a bare testing:: finds engine::testing, which
// holds the helpers, and not GoogleTest's namespace.
class PreferenceStoreTest : public ::testing::Test {
 protected:
  // Each call builds a new store on the same path with the same log. Tests close one store by
  // letting it go out of scope before they open the next, and log lines add up across all of them.
  std::unique_ptr<PreferenceStore> Open() {
    return std::make_unique<PreferenceStore>(_dir / "prefs.db", _captured.log);
  }

  // Belongs to the fixture, so it outlives the stores that test bodies hold as locals; they are
  // closed before the directory goes.
  TempDir _dir;
  CapturedLog _captured;
};

// ---- Values ----

const std::string kEmbeddedNul("a\0b", 3);
const std::string kLongText(100000, 'x');

// The samples sit at the edges of each type: integer limits, a signed zero, a denormal, non-finite
// floats, an empty string and bytes outside ASCII. ExpectSamples must be kept in step with this
// list, and so must the key count of 13 in the reopening test.
void WriteSamples(PreferenceStore& store) {
  store.SetInt("int/zero", 0);
  store.SetInt("int/min", std::numeric_limits<int>::min());
  store.SetInt("int/max", std::numeric_limits<int>::max());
  store.SetFloat("float/tenth", 0.1f);
  store.SetFloat("float/negative-zero", -0.0f);
  store.SetFloat("float/smallest", std::numeric_limits<float>::denorm_min());
  store.SetFloat("float/infinity", std::numeric_limits<float>::infinity());
  store.SetFloat("float/nan", std::numeric_limits<float>::quiet_NaN());
  store.SetString("string/empty", "");
  store.SetString("string/unicode", "mosquito \xc3\xa9\xe6\xbc\xa2");
  // The constant is built with an explicit length of 3, since a plain literal would end at the
  // NUL. A store that handled values as C strings would give back just "a".
  store.SetString("string/nul", kEmbeddedNul);
  store.SetString("string/long", kLongText);
  // Would break a store that pasted keys into SQL text, because the quotes would end the literal
  // early.
  store.SetString("key with 'quotes'; DROP TABLE prefs", "still here");
}

// Where a sample equals the value a missing key would give, a different default is passed: 7 for
// the stored 0, "fallback" for the stored empty string. A lost key then fails instead of passing
// by accident.
void ExpectSamples(const PreferenceStore& store) {
  EXPECT_EQ(store.GetInt("int/zero", 7), 0);
  EXPECT_EQ(store.GetInt("int/min"), std::numeric_limits<int>::min());
  EXPECT_EQ(store.GetInt("int/max"), std::numeric_limits<int>::max());
  EXPECT_EQ(store.GetFloat("float/tenth"), 0.1f);
  // -0.0f == 0.0f holds, so an equality check could not see a lost sign. The default 1.0f has a
  // clear sign bit and so fails if the key is missing.
  EXPECT_TRUE(std::signbit(store.GetFloat("float/negative-zero", 1.0f)));
  EXPECT_EQ(store.GetFloat("float/smallest"), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(store.GetFloat("float/infinity"), std::numeric_limits<float>::infinity());
  // NaN compares unequal even to itself, so it has to be tested by kind and not by value.
  EXPECT_TRUE(std::isnan(store.GetFloat("float/nan")));
  EXPECT_EQ(store.GetString("string/empty", "fallback"), "");
  EXPECT_EQ(store.GetString("string/unicode"), "mosquito \xc3\xa9\xe6\xbc\xa2");
  EXPECT_EQ(store.GetString("string/nul"), kEmbeddedNul);
  EXPECT_EQ(store.GetString("string/long"), kLongText);
  EXPECT_EQ(store.GetString("key with 'quotes'; DROP TABLE prefs"), "still here");
}

TEST_F(PreferenceStoreTest, ValuesRoundTripAndSurviveReopening) {
  {
    // The inner scope destroys this store before the file is opened again. The samples are read
    // here too, which tells a failed write apart from a failed reload.
    auto store = Open();
    ASSERT_TRUE(store->IsDurable());
    WriteSamples(*store);
    ExpectSamples(*store);
  }
  auto reopened = Open();
  ExpectSamples(*reopened);
  // 3 ints, 5 floats and 5 strings; more would mean stray keys had been saved, fewer that some
  // were lost.
  EXPECT_EQ(reopened->Keys().size(), 13u);
  EXPECT_TRUE(_captured.lines.empty());
}

TEST_F(PreferenceStoreTest, InMemoryStoreKeepsValuesWithoutAFile) {
  PreferenceStore store(PreferenceStore::InMemory{}, _captured.log);
  EXPECT_FALSE(store.IsDurable());
  WriteSamples(store);
  ExpectSamples(store);
  EXPECT_TRUE(_captured.lines.empty());
  // The fixture made the directory but no store was given its path, so anything found here would
  // be a file the in-memory store had no business creating.
  EXPECT_TRUE(std::filesystem::is_empty(_dir.Path()));
}

// Covers both forms of each int and string getter: with an explicit default, and without one,
// where 0 and "" come back. A missing key is an ordinary case, hence the check for an empty log.
TEST_F(PreferenceStoreTest, UnknownKeysReadTheirDefaultSilently) {
  auto store = Open();
  EXPECT_EQ(store->GetInt("missing", 42), 42);
  EXPECT_EQ(store->GetFloat("missing", 1.5f), 1.5f);
  EXPECT_EQ(store->GetString("missing", "none"), "none");
  EXPECT_EQ(store->GetInt("missing"), 0);
  EXPECT_EQ(store->GetString("missing"), "");
  EXPECT_FALSE(store->HasKey("missing"));
  EXPECT_TRUE(_captured.lines.empty());
}

// ---- Types are kept ----

struct Mismatch {
  PreferenceKind written;
  PreferenceKind read;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in failure
// output instead of raw bytes.
void PrintTo(const Mismatch& m, std::ostream* os) {
  *os << PreferenceKindName(m.written) << " read as " << PreferenceKindName(m.read);
}

class PreferenceTypeMismatchTest : public PreferenceStoreTest,
                                   public ::testing::WithParamInterface<Mismatch> {};

TEST_P(PreferenceTypeMismatchTest, ReadsTheDefaultAndWarnsOnceNamingKeyAndTypes) {
  auto [written, read] = GetParam();
  {
    auto store = Open();
    // One of the three conditions holds for a given parameter, so the key is written once, with
    // the type under test.
    if (written == PreferenceKind::Int) store->SetInt("volume", 3);
    if (written == PreferenceKind::Float) store->SetFloat("volume", 0.75f);
    if (written == PreferenceKind::String) store->SetString("volume", "loud");
  }
  // Reopened, so the type has to come back from the file.
  auto store = Open();
  // Each default differs from what was stored, so a silent conversion, such as 0.75 read as 0,
  // would not pass for the default.
  if (read == PreferenceKind::Int) {
    EXPECT_EQ(store->GetInt("volume", -1), -1);
  } else if (read == PreferenceKind::Float) {
    EXPECT_EQ(store->GetFloat("volume", -1.0f), -1.0f);
  } else {
    EXPECT_EQ(store->GetString("volume", "quiet"), "quiet");
  }

  auto warnings = _captured.Lines(LogLevel::Warning);
  // Together with the next check this means one warning and nothing at other levels. Both are
  // ASSERTs because indexing an empty list below would be undefined.
  ASSERT_EQ(_captured.lines.size(), 1u);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("'volume'"));
  EXPECT_THAT(warnings[0], HasSubstr(std::string(PreferenceKindName(written))));
  EXPECT_THAT(warnings[0], HasSubstr(std::string(PreferenceKindName(read))));
  // A read with the wrong type must leave the stored value in place.
  EXPECT_TRUE(store->HasKey("volume"));
}

INSTANTIATE_TEST_SUITE_P(EveryPair, PreferenceTypeMismatchTest,
                         ::testing::Values(Mismatch{PreferenceKind::Int, PreferenceKind::Float},
                                           Mismatch{PreferenceKind::Int, PreferenceKind::String},
                                           Mismatch{PreferenceKind::Float, PreferenceKind::Int},
                                           Mismatch{PreferenceKind::Float, PreferenceKind::String},
                                           Mismatch{PreferenceKind::String, PreferenceKind::Int},
                                           Mismatch{PreferenceKind::String, PreferenceKind::Float}),
                         [](const auto& info) {
                           // Test names may hold letters, digits and underscores, so the words are
                           // joined with underscores, as in int_read_as_float.
                           return std::string(PreferenceKindName(info.param.written)) +
                                  "_read_as_" + std::string(PreferenceKindName(info.param.read));
                         });

TEST_F(PreferenceStoreTest, WritingAnotherTypeReplacesTheKeyAndItsType) {
  {
    auto store = Open();
    store->SetInt("skin", 2);
    store->SetString("skin", "tiger");
  }
  auto store = Open();
  // The order of the reads matters: the log must still be empty after the matching read, and the
  // mismatched one then adds the single warning.
  EXPECT_EQ(store->GetString("skin"), "tiger");
  EXPECT_TRUE(_captured.lines.empty());
  EXPECT_EQ(store->GetInt("skin", 9), 9);
  EXPECT_EQ(_captured.Lines(LogLevel::Warning).size(), 1u);
}

// ---- Deleting ----

TEST_F(PreferenceStoreTest, DeleteKeyAndDeleteAllLastAcrossReopening) {
  {
    auto store = Open();
    store->SetInt("level", 4);
    store->SetFloat("sensitivity", 0.5f);
    store->SetString("name", "Skeeter");
    store->DeleteKey("level");
    // Deleting a key that does not exist is allowed and, by the empty log at the end, not
    // reported.
    store->DeleteKey("never-written");
    EXPECT_FALSE(store->HasKey("level"));
    EXPECT_EQ(store->GetInt("level", -1), -1);
  }
  {
    auto store = Open();
    EXPECT_FALSE(store->HasKey("level"));
    EXPECT_EQ(store->GetFloat("sensitivity"), 0.5f);
    EXPECT_EQ(store->GetString("name"), "Skeeter");
    store->DeleteAll();
    EXPECT_TRUE(store->Keys().empty());
    store->SetInt("after", 1);  // the store still takes writes after a wipe
  }
  auto store = Open();
  // Exact equality shows both that the wipe reached the file and that the later write did too.
  ASSERT_EQ(store->Keys(), std::vector<std::string>{"after"});
  EXPECT_EQ(store->GetInt("after"), 1);
  EXPECT_TRUE(_captured.lines.empty());
}

// ---- Observers ----

TEST_F(PreferenceStoreTest, ObserversSeeEveryWriteInOrderUntilRemoved) {
  auto store = Open();
  std::vector<std::string> seen;
  auto record = [&seen](const PreferenceWrite& w) {
    // A delete carries no value and a wipe carries no key either, which is why the expected texts
    // are "delete coins=" and "delete-all =".
    seen.push_back(fmt::format("{} {}={}", PreferenceKindName(w.kind), w.key, w.value));
  };
  int first = store->AddWriteObserver(record);
  store->AddWriteObserver([&seen](const PreferenceWrite& w) { seen.push_back("2nd " + w.key); });

  store->SetInt("coins", 150);
  store->SetFloat("music", 0.25f);
  store->SetString("skin", "zebra");
  store->DeleteKey("coins");
  store->DeleteAll();
  // Five operations reach two observers, giving ten entries. After this removal the last write
  // adds just one, from the second observer, for eleven in all.
  store->RemoveWriteObserver(first);
  store->SetInt("coins", 1);

  EXPECT_EQ(seen,
            (std::vector<std::string>{"int coins=150", "2nd coins", "float music=0.25", "2nd music",
                                      "string skin=zebra", "2nd skin", "delete coins=", "2nd coins",
                                      "delete-all =", "2nd ", "2nd coins"}));
}

// ---- Files that cannot be used ----

enum class Blocker { RegularFileAsDirectory, DirectoryAsStoreFile };

void PrintTo(Blocker b, std::ostream* os) {
  *os << (b == Blocker::RegularFileAsDirectory ? "regular file as directory"
                                               : "directory as store file");
}

class UnwritableStoreTest : public PreferenceStoreTest,
                            public ::testing::WithParamInterface<Blocker> {};

TEST_P(UnwritableStoreTest, LogsOneErrorNamingThePathAndKeepsValuesInMemory) {
  std::filesystem::path file;
  if (GetParam() == Blocker::RegularFileAsDirectory) {
    // A path that runs through a regular file cannot be created as a directory, so the store has
    // nowhere to put its file.
    WriteFile(_dir / "not-a-dir", "plain file");
    file = _dir / "not-a-dir" / "skeeter" / "prefs.db";
  } else {
    file = _dir / "prefs.db";
    std::filesystem::create_directory(file);
  }

  PreferenceStore store(file, _captured.log);
  store.SetInt("coins", 12);
  store.SetString("skin", "tiger");

  // One line covers the failed opening and both writes: the writes that follow must not repeat the
  // error.
  ASSERT_EQ(_captured.lines.size(), 1u);
  ASSERT_EQ(_captured.Lines(LogLevel::Error).size(), 1u);
  EXPECT_THAT(_captured.lines[0].text, HasSubstr(file.string()));
  EXPECT_THAT(_captured.lines[0].text, HasSubstr("will not be saved"));
  EXPECT_FALSE(store.IsDurable());
  EXPECT_EQ(store.GetInt("coins"), 12);
  EXPECT_EQ(store.GetString("skin"), "tiger");
  // The blocking file must keep its content. In the other case it was never made, and ReadFile
  // gives an empty string for a missing file.
  EXPECT_EQ(ReadFile(_dir / "not-a-dir"),
            GetParam() == Blocker::RegularFileAsDirectory ? "plain file" : "");
}

INSTANTIATE_TEST_SUITE_P(Blockers, UnwritableStoreTest,
                         ::testing::Values(Blocker::RegularFileAsDirectory,
                                           Blocker::DirectoryAsStoreFile),
                         [](const auto& info) {
                           return info.param == Blocker::RegularFileAsDirectory
                                      ? "RegularFileAsDirectory"
                                      : "DirectoryAsStoreFile";
                         });

// ---- Damaged files ----

void ExpectFreshStoreWorks(const std::filesystem::path& file, CapturedLog& captured) {
  {
    // An ASSERT that fails here leaves this helper, not the calling test, which goes on to its own
    // checks.
    PreferenceStore store(file, captured.log);
    ASSERT_TRUE(store.IsDurable());
    EXPECT_TRUE(store.Keys().empty());
    store.SetInt("coins", 5);
  }
  // Opening a second time shows that the replacement file was saved and is itself readable.
  // Callers count one error over both openings, so this one has to be quiet.
  PreferenceStore store(file, captured.log);
  EXPECT_EQ(store.GetInt("coins"), 5);
}

TEST_F(PreferenceStoreTest, GarbageFileAndItsLogAreMovedAsideAndAFreshStoreIsUsed) {
  const std::string garbage = "this is not a database, just a mosquito's diary\n";
  const std::string garbageLog(5000, '\x7f');
  WriteFile(_dir / "prefs.db", garbage);
  WriteFile(_dir / "prefs.db-wal", garbageLog);

  ExpectFreshStoreWorks(_dir / "prefs.db", _captured);

  auto copies = CorruptCopies(_dir.Path());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(ReadFile(copies[0]), garbage);
  // += appends to the file name as it is, whereas /= would add a path separator. The log must have
  // moved along under the same new name as its database.
  std::filesystem::path movedLog = copies[0];
  movedLog += "-wal";
  EXPECT_EQ(ReadFile(movedLog), garbageLog);

  auto errors = _captured.Lines(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  // The message has to name both the original path and the copy, so that a user can find the old
  // data.
  EXPECT_THAT(errors[0], HasSubstr((_dir / "prefs.db").string()));
  EXPECT_THAT(errors[0], HasSubstr(copies[0].string()));
  EXPECT_EQ(_captured.lines.size(), 1u);
}

TEST_F(PreferenceStoreTest, DamagedPageIsCaughtAndTheFileMovedAside) {
  {
    auto store = Open();
    for (int i = 0; i < 200; ++i) store->SetString(fmt::format("key{}", i), std::string(50, 'v'));
  }
  std::string bytes = ReadFile(_dir / "prefs.db");
  // 200 values of 50 characters make 10000 bytes before keys and overhead, enough to pass 12288.
  // Without this the overwritten range might not lie inside the file.
  ASSERT_GE(bytes.size(), 3u * 4096u);
  // Scribble over the second page, where the table's tree starts.
  std::string damaged = bytes;
  // The start of the file stays intact, so the damage cannot be noticed from the header alone.
  std::fill(damaged.begin() + 4096, damaged.begin() + 4096 + 200, '\xee');
  WriteFile(_dir / "prefs.db", damaged);

  ExpectFreshStoreWorks(_dir / "prefs.db", _captured);

  auto copies = CorruptCopies(_dir.Path());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(ReadFile(copies[0]), damaged);
  EXPECT_EQ(_captured.Lines(LogLevel::Error).size(), 1u);
}

TEST_F(PreferenceStoreTest, RepeatedDamageNeverOverwritesAnEarlierCopy) {
  WriteFile(_dir / "prefs.db", "first garbage");
  // The returned pointer is a temporary, destroyed at the end of the statement, so the store is
  // closed again before the next line replaces its file.
  Open();
  WriteFile(_dir / "prefs.db", "second garbage");
  Open();
  WriteFile(_dir / "prefs.db", "third garbage");
  Open();

  std::vector<std::string> contents;
  for (const auto& copy : CorruptCopies(_dir.Path())) contents.push_back(ReadFile(copy));
  // Directory iteration has no specified order, so the contents are sorted before comparing.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents,
            (std::vector<std::string>{"first garbage", "second garbage", "third garbage"}));
}

}  // namespace
}  // namespace engine
