#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/prefs/FailureStreak.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class PreferenceKind { Int, Float, String, Delete, DeleteAll };

std::string_view PreferenceKindName(PreferenceKind kind);

// What one write did, as handed to write observers (the headless runner logs these).
struct PreferenceWrite {
  std::string key;  // empty for DeleteAll
  PreferenceKind kind;
  std::string value;  // the value as text; empty for Delete and DeleteAll
};

// The player's persistent key-value store (settings, progress). See the notes at the end.
class PreferenceStore {
 public:
  using WriteObserver = std::function<void(const PreferenceWrite&)>;
  struct InMemory {};

  PreferenceStore(const std::filesystem::path& file, Log& log);
  PreferenceStore(InMemory, Log& log);
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view fallback = "") const;

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  std::vector<std::string> Keys() const;

  int AddWriteObserver(WriteObserver observer);
  void RemoveWriteObserver(int id);

  // False when the store lives in memory only (asked for, or the file could not be used).
  bool IsDurable() const { return _db != nullptr; }
  // The file in use; empty when the store lives in memory.
  const std::filesystem::path& File() const { return _file; }
  // Keys whose last write has not reached the file yet (the disk was full).
  size_t UnsavedCount() const { return _unsaved.size() + (_unsavedDeleteAll ? 1 : 0); }

  // Where the time between repeated failure reports comes from (tests pass a manual clock).
  void SetClock(Clock& clock) { _clock = &clock; }
  // Keeps the file from growing past about `bytes` (never below its size now): writes that
  // need more fail as on a full disk. False for a store in memory.
  bool LimitFileSize(uint64_t bytes);

  // Repeated write failures are reported at most once this often.
  static constexpr double kFailureReportInterval = 5;

 private:
  using Value = std::variant<int, float, std::string>;
  struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;
  struct Observer {
    int id;
    WriteObserver observer;
  };
  // Lets lookups take a string_view without building a std::string.
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };

  // Why a file could not be used, and whether it is damaged or another program's (then it
  // is moved aside).
  struct OpenFailure {
    std::string reason;
    bool damaged = false;
    bool foreign = false;
    std::string details;  // the whole of a failed check, for the debug log
  };

  void Open();
  bool TryOpen(OpenFailure& failure);
  bool PassesQuickCheck(OpenFailure& failure);
  bool HoldsOnlyOurTable(OpenFailure& failure);
  bool SetUpSchema(OpenFailure& failure);
  bool PrepareStatements(OpenFailure& failure);
  bool LoadValues(OpenFailure& failure);
  bool Fail(OpenFailure& failure, int code);
  void Close();
  void NoteEmptyFile();
  void MoveCorruptFileAside(const OpenFailure& failure);
  void FallBackToMemory(const std::string& problem);

  template <class T>
  T Get(std::string_view key, T fallback, PreferenceKind wanted) const;
  void Set(std::string_view key, Value value);
  void Save(std::string_view key, std::string_view what);
  void SaveUnsaved(std::string_view what);
  bool WriteUnsaved();
  bool WriteKey(const std::string& key);
  bool WriteValue(std::string_view key, const Value& value);
  bool Run(sqlite3_stmt* statement);
  bool Exec(const char* sql);
  void ReportWriteFailure(std::string_view what);
  void ReportRecovery(size_t saved);
  void Notify(const PreferenceWrite& write);

  Log& _log;
  std::filesystem::path _file;
  sqlite3* _db = nullptr;
  Statement _upsert;
  Statement _delete;
  Statement _deleteAll;
  std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> _values;
  std::vector<Observer> _observers;
  int _nextObserverId = 1;
  // What memory holds but the file does not yet, written again with the next write.
  std::unordered_set<std::string> _unsaved;
  bool _unsavedDeleteAll = false;
  std::string _lastWriteError;
  FailureStreak _writeFailures{kFailureReportInterval};
  SteadyClock _steadyClock;
  Clock* _clock = &_steadyClock;
};

}  // namespace engine

// Notes
//
// Durability: the file runs in WAL mode with synchronous=FULL and every write is its own
// statement, so it is committed and synced before the call returns; a crash or kill at any
// point leaves each key either at its old or its new value, never half written.
//
// Reads never touch the disk: every value is loaded into memory when the store opens.
//
// Types are kept. Reading a key with the wrong getter returns the fallback and logs one
// warning naming the key and both types; unknown keys return the fallback silently.
//
// A file that is not a database, fails SQLite's quick check (one line in the error, the
// whole check in the debug log), or is another program's database (other tables, or a
// prefs table of other columns) is renamed to "<file>.corrupt-<date>-<time>" (with "-2",
// "-3", ... if taken; its -wal and -shm go along) and a fresh store is started. Nothing is
// overwritten or deleted. A zero-byte file with no journal is taken as a fresh store, with
// one warning.
//
// A write that fails (a full disk) keeps the value in memory and marks the key unsaved;
// every later write tries the unsaved keys again, in one transaction, so the file only
// ever holds a state the game had. The first failure is logged, then a count at most every
// kFailureReportInterval seconds, and once when writing works again.
//
// If the file or its directory cannot be created or opened, one error is logged and the
// store keeps its values in memory for this run only, so the game goes on.
//
// Observers run after each write, in the order added; a write made from an observer is
// allowed. Not thread-safe: use one store from one thread.
