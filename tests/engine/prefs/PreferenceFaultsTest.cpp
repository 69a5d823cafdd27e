/*
 * Puts the preference store in front of bad files and a full disk, and checks what it logs, what
 * it keeps and what the next start finds. Most tests prepare prefs.db in a temporary directory,
 * open a store on it, then close and reopen it, because only a second store shows what reached the
 * disk. The captured log is shared by the stores of one test, so it is cleared before each phase
 * whose lines are counted. The full-disk tests add a hand-driven clock and a file size limit, and
 * the last test checks the failure counting on its own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <memory>

#include "PrefsTestSupport.h"
#include "engine/prefs/FailureStreak.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {
namespace {

using testing::CapturedLog;
using testing::CorruptCopies;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// A database made by someone else, with the SQL given.
void MakeDatabase(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  // Closed before the caller reads the file or opens a store on it, so no second connection is in
  // the way.
  sqlite3_close(db);
}

class PreferenceFaultsTest : public ::testing::Test {
 protected:
  std::unique_ptr<PreferenceStore> Open() {
    return std::make_unique<PreferenceStore>(_dir / "prefs.db", _captured.log);
  }
  TempDir _dir;
  CapturedLog _captured;
};

TEST_F(PreferenceFaultsTest, AnotherProgramsDatabaseIsMovedAsideOnceWithOneError) {
  // In turn: a missing column, an extra column, no prefs table at all, and a correct prefs table
  // beside foreign ones. The last creates zz before aa but expects "aa, zz", so the message must
  // list the tables in sorted order.
  const std::pair<const char*, const char*> cases[] = {
      {"CREATE TABLE prefs (key TEXT PRIMARY KEY, value)",
       "its prefs table has the columns (key, value), not (key, kind, value)"},
      {"CREATE TABLE prefs (key TEXT, kind TEXT, value, changed INTEGER)",
       "its prefs table has the columns (key, kind, value, changed)"},
      {"CREATE TABLE notes (text); INSERT INTO notes VALUES ('buy milk')",
       "it is another program's database (tables: notes)"},
      {"CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT "
       "ROWID; CREATE TABLE zz (a); CREATE TABLE aa (b)",
       "(tables: aa, zz)"},
  };
  for (auto [sql, reason] : cases) {
    // Removes the copy set aside by the previous case, as exactly one is expected below.
    std::filesystem::remove_all(_dir.Path());
    std::filesystem::create_directories(_dir.Path());
    _captured.lines.clear();
    MakeDatabase(_dir / "prefs.db", sql);
    std::string original = ReadFile(_dir / "prefs.db");
    {
      // The scope closes the store, so the reopening below reads the value from disk.
      auto store = Open();
      ASSERT_TRUE(store->IsDurable()) << sql;
      store->SetInt("coins", 3);
    }
    auto errors = _captured.Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << sql;
    EXPECT_THAT(errors[0], HasSubstr("is not a preference store"));
    EXPECT_THAT(errors[0], HasSubstr(reason));
    auto copies = CorruptCopies(_dir.Path());
    ASSERT_EQ(copies.size(), 1u) << sql;
    EXPECT_EQ(ReadFile(copies[0]), original) << "moved as it was";
    _captured.lines.clear();
    EXPECT_EQ(Open()->GetInt("coins"), 3) << "the fresh store keeps its writes";
    EXPECT_TRUE(_captured.lines.empty()) << "and the next start is quiet";
  }
}

// The refusal has to come from the file's type, before any read. The store still works afterwards,
// but only in memory.
TEST_F(PreferenceFaultsTest, APipeInPlaceOfTheStoreIsRefusedAtOnce) {
  ASSERT_EQ(mkfifo((_dir / "prefs.db").c_str(), 0600), 0);
  auto store = Open();  // would block for ever on the pipe's first read
  EXPECT_FALSE(store->IsDurable());
  auto errors = _captured.Lines(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("it is not a regular file"));
  store->SetInt("coins", 2);
  EXPECT_EQ(store->GetInt("coins"), 2) << "kept in memory";
}

TEST_F(PreferenceFaultsTest, AZeroByteStoreIsNotedOnceAndOnlyWithoutAJournal) {
  struct Case {
    bool journal;
    size_t warnings;
  };
  for (Case c : {Case{false, 1}, Case{true, 0}}) {
    std::filesystem::remove_all(_dir.Path());
    std::filesystem::create_directories(_dir.Path());
    _captured.lines.clear();
    WriteFile(_dir / "prefs.db", "");
    // An empty journal file beside the empty store is enough to silence the warning.
    if (c.journal) WriteFile(_dir / "prefs.db-wal", "");
    // The temporary store closes at the end of this statement, so the next Open starts from a file
    // that is no longer empty.
    Open()->SetInt("coins", 1);
    auto warnings = _captured.Lines(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), c.warnings) << c.journal;
    if (c.warnings) {
      EXPECT_THAT(warnings[0], HasSubstr("is empty (0 bytes, no journal)"));
    }
    EXPECT_TRUE(_captured.Lines(LogLevel::Error).empty());
    _captured.lines.clear();
    EXPECT_EQ(Open()->GetInt("coins"), 1);
    EXPECT_TRUE(_captured.lines.empty()) << "said once";
  }
}

TEST_F(PreferenceFaultsTest, ADamagedFileGivesOneLineAndTheWholeCheckInTheDebugLog) {
  // Our own table, filled in one transaction (as many single writes would take seconds).
  MakeDatabase(_dir / "prefs.db",
               "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) "
               "WITHOUT ROWID; WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n "
               "WHERE i < 1999) INSERT INTO prefs SELECT printf('key%05d', i), 'string', "
               "hex(zeroblob(25)) FROM n");
  std::string bytes = ReadFile(_dir / "prefs.db");
  // The last page overwritten below starts at 27 * 4096, so a shorter file would put the writes
  // past the end of the string.
  ASSERT_GE(bytes.size(), 31u * 4096u);
  // Scribble over the start of many leaf pages: the check then lists dozens of cells.
  for (size_t page = 3; page < 30; page += 3) {
    // Skips the 8-byte header of a leaf page and overwrites 32 bytes of its cell pointers, two
    // bytes each. That spoils 16 cells in each of 9 pages, as 0x7f7f is 32639, far outside a
    // 4096-byte page.
    std::fill(bytes.begin() + page * 4096 + 8, bytes.begin() + page * 4096 + 40, '\x7f');
  }
  WriteFile(_dir / "prefs.db", bytes);
  _captured.lines.clear();
  EXPECT_TRUE(Open()->IsDurable());
  auto errors = _captured.Lines(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], Not(HasSubstr("\n")));
  EXPECT_THAT(errors[0], HasSubstr("is damaged (quick check: On tree page"));
  EXPECT_THAT(errors[0], HasSubstr("more problems in the debug log"));
  auto debug = _captured.Lines(LogLevel::Debug);
  ASSERT_EQ(debug.size(), 1u);
  // The full list goes into a single debug entry with line breaks, while the error above must stay
  // on one line.
  EXPECT_GT(std::count(debug[0].begin(), debug[0].end(), '\n'), 20);
}

// A full disk: the file may not grow, so new keys cannot be written.
class FullDiskTest : public PreferenceFaultsTest {
 protected:
  // The order matters: "before" is written while the file may still grow, so it is the one value
  // known to be on disk. The limit is checked with EXPECT because ASSERT cannot be used in a
  // constructor.
  FullDiskTest() {
    _store = Open();
    _store->SetClock(_clock);
    _store->SetString("before", "saved");
    EXPECT_TRUE(_store->LimitFileSize(0));
  }
  void WriteMany(int count, const std::string& prefix) {
    for (int i = 0; i < count; ++i) {
      _store->SetString(fmt::format("{}{}", prefix, i), std::string(1000, 'x'));
      // A hundred writes make one second, so five seconds pass every 500 writes.
      _clock.Advance(0.01);
    }
  }
  ManualClock _clock;
  // Members are destroyed in reverse order, so the store closes while its clock, log and directory
  // still exist.
  std::unique_ptr<PreferenceStore> _store;
};

TEST_F(FullDiskTest, RepeatedFailuresAreCountedNotLoggedEachAndTheValuesStayInMemory) {
  WriteMany(1200, "k");  // twelve seconds of failing writes
  auto errors = _captured.Lines(LogLevel::Error);
  // k0 fails at 0 s and is reported in full; counts follow at about 5 s and 10 s. The last write
  // comes at 11.99 s, before a fourth line is due.
  ASSERT_EQ(errors.size(), 3u) << "the first, then a count each five seconds";
  EXPECT_THAT(errors[0], HasSubstr("could not save key 'k0'"));
  EXPECT_THAT(errors[0], HasSubstr("database or disk is full"));
  EXPECT_THAT(errors[1], HasSubstr("more writes to"));
  EXPECT_THAT(errors[1], HasSubstr("failed in 5 s"));
  EXPECT_EQ(_store->GetString("k1199"), std::string(1000, 'x'));
  EXPECT_EQ(_store->UnsavedCount(), 1200u);
}

TEST_F(FullDiskTest, WhenSpaceReturnsTheWaitingKeysAreSavedAndTheStoreSaysSoOnce) {
  WriteMany(50, "k");
  // A removal that cannot be written waits like a value does, and is counted with the others.
  _store->DeleteKey("before");
  ASSERT_TRUE(_store->LimitFileSize(uint64_t{1} << 30));
  _captured.lines.clear();
  // This write succeeds and takes the waiting keys with it. The 52 are the 50 "k" keys, the
  // removed "before" and "after" itself.
  _store->SetInt("after", 7);
  auto infos = _captured.Lines(LogLevel::Info);
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_THAT(infos[0], HasSubstr("works again; 52 waiting keys saved"));
  EXPECT_EQ(_store->UnsavedCount(), 0u);
  _store->SetInt("later", 1);
  EXPECT_EQ(_captured.lines.size(), 1u) << "quiet once recovered";
  _store.reset();
  auto reopened = Open();
  EXPECT_EQ(reopened->GetString("k49"), std::string(1000, 'x'));
  EXPECT_EQ(reopened->GetInt("after"), 7);
  EXPECT_FALSE(reopened->HasKey("before")) << "the removal was saved too";
}

TEST_F(FullDiskTest, KeysStillUnsavedWhenTheStoreClosesAreNamedAsLost) {
  WriteMany(3, "k");
  _captured.lines.clear();
  // Closing the store is the last chance to save, so the loss is reported here, once for all three
  // keys.
  _store.reset();
  auto errors = _captured.Lines(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("3 keys could not be saved"));
  EXPECT_EQ(Open()->GetString("before"), "saved") << "the last good state is kept";
}

TEST(FailureStreakTest, ReportsTheFirstThenCountsAtIntervalsThenTheEnd) {
  FailureStreak streak(5);
  EXPECT_TRUE(streak.Failed(0).first);
  EXPECT_EQ(streak.Failed(1).repeats, 0);
  EXPECT_EQ(streak.Failed(4.9).repeats, 0);
  FailureStreak::Report r = streak.Failed(5);
  EXPECT_FALSE(r.first);
  // The failures at 1, 4.9 and 5 are counted; the one at 0 was already reported as the first.
  EXPECT_EQ(r.repeats, 3);
  EXPECT_DOUBLE_EQ(r.seconds, 5);
  EXPECT_EQ(streak.Failed(-100).repeats, 1) << "a clock that went back reports at once";
  streak.Failed(-99);
  // Only the failure at -99 is still unreported, since the one at -100 was given out at once and
  // restarted the interval.
  EXPECT_EQ(streak.Recovered(), 1);
  EXPECT_EQ(streak.Recovered(), -1) << "no streak now";
  EXPECT_TRUE(streak.Failed(50).first) << "a new streak starts in full";
}

}  // namespace
}  // namespace engine
