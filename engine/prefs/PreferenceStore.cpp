/*
 * Keeps preferences in memory and mirrors them to a SQLite file. Opening checks the file and loads
 * its rows into _values, which alone answers reads. A write changes _values first, then adds its
 * key to _unsaved and tries to save all that waits there, and last tells the observers; keys that
 * fail wait for the next write. A damaged or foreign file is renamed and a fresh one opened. When
 * no file can be used, _db is null and the store lives in memory only.
 */
#include "engine/prefs/PreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>

namespace engine {

namespace {

// ON CONFLICT (key) in kUpsert needs the primary key declared here; without it that statement
// would not prepare.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL,"
    " value"  // no declared type, so SQLite keeps each value's own storage class
    ") WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";

// The view points into SQLite's memory and ends with the next step, reset or finalize, so callers
// copy what they keep. The text is fetched before its byte count because fetching may convert the
// value.
std::string_view TextColumn(sqlite3_stmt* statement, int column) {
  auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  if (text == nullptr) return {};
  return {text, static_cast<size_t>(sqlite3_column_bytes(statement, column))};
}

std::string_view SqliteTypeName(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "integer";
    case SQLITE_FLOAT:
      return "real";
    case SQLITE_TEXT:
      return "text";
    case SQLITE_BLOB:
      return "blob";
    default:
      return "null";
  }
}

// Extended codes keep the primary code in their low eight bits: 267 & 0xff is 11, which is
// SQLITE_CORRUPT.
bool IsCorruptionCode(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Two calls within one second give the same text, so MoveCorruptFileAside adds a number on a
// clash.
std::string LocalTimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// The += extends the file name itself, where / would add a path component: prefs.db with -wal
// gives prefs.db-wal.
std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path result = file;
  result += std::string(suffix);
  return result;
}

// Links are not followed, so a dangling link counts as existing. So does a path whose status
// cannot be read, which keeps a doubtful name from being used as a target.
bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

// Renames without ever replacing an existing target; returns 0 or an errno value.
int RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // These two say that the file system or kernel lacks RENAME_NOREPLACE. Other errors, EEXIST
  // among them, are final and go to the caller.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // The file system cannot do it atomically; check first (nothing else writes here).
  if (Exists(to)) return EEXIST;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// SQLite names its write-ahead log and shared-memory file by adding these to the database's name.
constexpr std::string_view kSidecarSuffixes[] = {"-wal", "-shm"};

// A name is free only if its sidecar names are free too, since MoveCorruptFileAside moves those
// files along under it.
bool AnyTaken(const std::filesystem::path& target) {
  if (Exists(target)) return true;
  for (auto suffix : kSidecarSuffixes) {
    if (Exists(WithSuffix(target, suffix))) return true;
  }
  return false;
}

}  // namespace

// The names for int, float and string are also what the kind column holds. LoadValues compares
// them as text, so a changed name would make existing rows be ignored.
std::string_view PreferenceKindName(PreferenceKind kind) {
  switch (kind) {
    case PreferenceKind::Int:
      return "int";
    case PreferenceKind::Float:
      return "float";
    case PreferenceKind::String:
      return "string";
    case PreferenceKind::Delete:
      return "delete";
    case PreferenceKind::DeleteAll:
      return "delete-all";
  }
  return "int";
}

namespace {

// The cases go by position and must follow the order of the types in the variant.
PreferenceKind KindOf(const std::variant<int, float, std::string>& value) {
  switch (value.index()) {
    case 0:
      return PreferenceKind::Int;
    case 1:
      return PreferenceKind::Float;
    default:
      return PreferenceKind::String;
  }
}

// This text goes to the observers only; the file gets the typed value through WriteValue.
std::string ValueAsText(const std::variant<int, float, std::string>& value) {
  if (auto* i = std::get_if<int>(&value)) return fmt::format("{}", *i);
  if (auto* f = std::get_if<float>(&value)) return fmt::format("{}", *f);
  return std::get<std::string>(value);
}

}  // namespace

void PreferenceStore::StatementDeleter::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

PreferenceStore::PreferenceStore(const std::filesystem::path& file, Log& log)
    : _log(log), _file(file) {
  Open();
}

// Open is not called, so no database exists and writes stay in _values.
PreferenceStore::PreferenceStore(InMemory, Log& log) : _log(log) {}

// No last attempt to save is made: keys still waiting are counted in one error and go with the
// object.
PreferenceStore::~PreferenceStore() {
  if (_db != nullptr && UnsavedCount() > 0) {
    _log.Error("Preference store: {} keys could not be saved to '{}' and are lost: {}",
               UnsavedCount(), _file.string(), _lastWriteError);
  }
  Close();
}

// ---- Opening ----

void PreferenceStore::Open() {
  if (_file.empty()) {
    FallBackToMemory("no file path was given");
    return;
  }
  // Must come before TryOpen, which creates a missing file and fills an empty one; afterwards
  // nobody could tell that it had been empty.
  NoteEmptyFile();
  OpenFailure failure;
  if (TryOpen(failure)) return;
  // A file that is merely read-only, locked or out of reach stays where it is, and the run goes on
  // in memory.
  if (!failure.damaged) {
    FallBackToMemory(failure.reason);
    return;
  }
  MoveCorruptFileAside(failure);
  if (_file.empty()) return;  // it could not be moved; the store already lives in memory

  // The second try is the last. Should the fresh file fail as well, even as damaged, nothing more
  // is moved.
  OpenFailure again;
  if (!TryOpen(again)) FallBackToMemory(again.reason);
}

// On success the database is open, the statements are ready and _values is loaded. On failure no
// handle is left open and failure holds the reason, so Open can call this again.
bool PreferenceStore::TryOpen(OpenFailure& failure) {
  std::filesystem::path directory = _file.parent_path();
  if (!directory.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) {
      failure.reason =
          fmt::format("cannot create the directory '{}': {}", directory.string(), ec.message());
      return false;
    }
  }
  // SQLite would open a pipe or a device too, and block on its first read.
  std::error_code ec;
  // Here links are followed, so a link to a regular file passes. A missing file passes too,
  // because the open below creates it.
  auto type = std::filesystem::status(_file, ec).type();
  if (type != std::filesystem::file_type::not_found &&
      type != std::filesystem::file_type::regular) {
    failure.reason = "it is not a regular file (a directory, pipe or device)";
    return false;
  }

  int code =
      sqlite3_open_v2(_file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code != SQLITE_OK) {
    // SQLite mostly hands back a handle even when the open fails. It holds the fuller message and
    // must still be closed.
    failure.reason = _db != nullptr ? sqlite3_errmsg(_db) : sqlite3_errstr(code);
    failure.damaged = IsCorruptionCode(code);
    Close();
    return false;
  }
  // SQLite may open a write-protected file read-only although READWRITE was asked for. Without
  // this test the store would load and then fail at every write.
  if (sqlite3_db_readonly(_db, "main") == 1) {
    failure.reason = "the file is read-only";
    Close();
    return false;
  }
  // A second copy of the game may hold the file for a moment.
  sqlite3_busy_timeout(_db, 2000);

  // The check runs before anything writes to the file, so a damaged file is set aside as it was.
  if (PassesQuickCheck(failure) && HoldsOnlyOurTable(failure) && SetUpSchema(failure) &&
      PrepareStatements(failure) && LoadValues(failure)) {
    return true;
  }
  // Do not fold a damaged write-ahead log into the main file on the way out.
  sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // LoadValues may have stored some rows before it failed, and a second TryOpen must not start
  // with them.
  _values.clear();
  Close();
  return false;
}

// Takes the connection's latest error, so it has to be called right after the failing SQLite call,
// before another one replaces the message.
bool PreferenceStore::Fail(OpenFailure& failure, int code) {
  failure.reason = sqlite3_errmsg(_db);
  failure.damaged = IsCorruptionCode(code);
  return false;
}

bool PreferenceStore::PassesQuickCheck(OpenFailure& failure) {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(_db, "PRAGMA quick_check", -1, &raw, nullptr);
  if (code != SQLITE_OK) return Fail(failure, code);
  Statement check(raw);
  std::string verdict;
  while ((code = sqlite3_step(check.get())) == SQLITE_ROW) {
    verdict += (verdict.empty() ? "" : "\n") + std::string(TextColumn(check.get(), 0));
  }
  if (code != SQLITE_DONE) return Fail(failure, code);
  if (verdict == "ok") return true;
  // The check may list dozens of problems; the error gives the first, the debug log all.
  std::vector<std::string> problems;
  // Splits the verdict at newlines. For "a\nb", of size 3, start goes 0, 2, 4: the last find gives
  // npos, which min cuts to 3, and 4 ends the loop.
  for (size_t start = 0; start <= verdict.size();) {
    size_t end = std::min(verdict.find('\n', start), verdict.size());
    std::string line = verdict.substr(start, end - start);
    // Lines that begin with *** are headings of the check, not problems, so they stay out of the
    // count.
    if (!line.empty() && !line.starts_with("*** ")) problems.push_back(std::move(line));
    start = end + 1;
  }
  // With only headings, or no text at all, the whole verdict serves as the reason. Three problems
  // give the first one and "2 more problems".
  std::string first = problems.empty() ? verdict : problems.front();
  failure.reason = problems.size() <= 1
                       ? fmt::format("quick check: {}", first)
                       : fmt::format("quick check: {}; {} more problems in the debug log", first,
                                     problems.size() - 1);
  failure.details = std::move(verdict);
  failure.damaged = true;
  return false;
}

// A database of another program (other tables, or a prefs table of other columns) is not
// ours to write into.
bool PreferenceStore::HoldsOnlyOurTable(OpenFailure& failure) {
  auto column = [this](const char* sql) {
    std::vector<std::string> out;
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(_db, sql, -1, &raw, nullptr) != SQLITE_OK) return out;
    Statement statement(raw);
    while (sqlite3_step(statement.get()) == SQLITE_ROW) {
      out.emplace_back(TextColumn(statement.get(), 0));
    }
    return out;
  };
  auto join = [](const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
  };
  // The LIKE pattern leaves out SQLite's own tables, such as sqlite_sequence, which do not point
  // to another program.
  std::vector<std::string> tables = column(
      "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
      "ORDER BY name");
  std::erase(tables, "prefs");
  if (!tables.empty()) {
    failure.reason = fmt::format("it is another program's database (tables: {})", join(tables));
  } else {
    std::vector<std::string> columns = column("SELECT name FROM pragma_table_info('prefs')");
    // No columns means no prefs table yet, as in a new file, and SetUpSchema will make it.
    // Otherwise the names and their order must match exactly.
    if (columns.empty() || columns == std::vector<std::string>{"key", "kind", "value"}) {
      return true;
    }
    failure.reason =
        fmt::format("its prefs table has the columns ({}), not (key, kind, value)", join(columns));
  }
  // damaged is what makes Open set the file aside, as it does with a broken one; foreign only
  // changes the wording of the error.
  failure.damaged = true;
  failure.foreign = true;
  return false;
}

bool PreferenceStore::SetUpSchema(OpenFailure& failure) {
  // The journal mode is stored in the file, but synchronous belongs to the connection and has to
  // be set at each open. FULL syncs the log at every commit.
  for (const char* sql : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL", kCreateTable}) {
    int code = sqlite3_exec(_db, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return Fail(failure, code);
  }
  return true;
}

// Runs after SetUpSchema, since SQLite cannot prepare a statement for a table that does not exist.
// The persistent flag tells it that these statements are kept and used many times.
bool PreferenceStore::PrepareStatements(OpenFailure& failure) {
  struct {
    Statement& target;
    const char* sql;
  } statements[] = {{_upsert, kUpsert}, {_delete, kDelete}, {_deleteAll, kDeleteAll}};
  for (auto& s : statements) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v3(_db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    if (code != SQLITE_OK) return Fail(failure, code);
    s.target.reset(raw);
  }
  return true;
}

bool PreferenceStore::LoadValues(OpenFailure& failure) {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(_db, kSelectAll, -1, &raw, nullptr);
  if (code != SQLITE_OK) return Fail(failure, code);
  Statement select(raw);
  while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
    std::string key(TextColumn(select.get(), 0));
    std::string_view kind = TextColumn(select.get(), 1);
    int type = sqlite3_column_type(select.get(), 2);
    // Kind and storage class must agree, and the number must fit an int. A stored 3000000000 does
    // not, so it drops to the warning below instead of being cut short.
    if (kind == "int" && type == SQLITE_INTEGER) {
      sqlite3_int64 number = sqlite3_column_int64(select.get(), 2);
      if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
        _values[key] = static_cast<int>(number);
        continue;
      }
    } else if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_NULL)) {
      // SQLite stores NaN as NULL.
      _values[key] = type == SQLITE_NULL
                         ? std::numeric_limits<float>::quiet_NaN()
                         : static_cast<float>(sqlite3_column_double(select.get(), 2));
      continue;
    } else if (kind == "string" && type == SQLITE_TEXT) {
      _values[key] = std::string(TextColumn(select.get(), 2));
      continue;
    }
    // Left in the file untouched; the key reads as unknown until it is written again.
    _log.Warning("Preference store: ignoring key '{}' in '{}': kind '{}' with a {} value", key,
                 _file.string(), kind, SqliteTypeName(type));
  }
  // The loop also ends on a read error, and then the rows read so far must not pass for the whole
  // store.
  if (code != SQLITE_DONE) return Fail(failure, code);
  return true;
}

// The statements go first: sqlite3_close refuses with SQLITE_BUSY while one is still alive, and
// the connection would stay open.
void PreferenceStore::Close() {
  _upsert.reset();
  _delete.reset();
  _deleteAll.reset();
  if (_db != nullptr) {
    sqlite3_close(_db);
    _db = nullptr;
  }
}

// A zero-byte file opens as an empty database, which would hide that saved data is gone.
void PreferenceStore::NoteEmptyFile() {
  std::error_code ec;
  // A write-ahead log beside a zero-byte file may still hold saved data, so no loss is reported
  // then.
  if (!std::filesystem::is_regular_file(_file, ec) || std::filesystem::file_size(_file, ec) != 0 ||
      ec || Exists(WithSuffix(_file, "-wal"))) {
    return;
  }
  _log.Warning(
      "Preference store: '{}' is empty (0 bytes, no journal); starting a fresh store. Saved "
      "settings and progress, if there were any, start over.",
      _file.string());
}

// After a successful move _file keeps its path, and Open tries it again. Each failure ends in
// FallBackToMemory, which empties _file; Open tells the outcomes apart by that.
void PreferenceStore::MoveCorruptFileAside(const OpenFailure& failure) {
  const std::string& problem = failure.reason;
  std::string stamp = LocalTimeStamp();
  for (int attempt = 1; attempt < 10000; ++attempt) {
    std::string suffix = ".corrupt-" + stamp;
    // The first name carries no number; clashes go on with -2, -3 and so on up to -9999.
    if (attempt > 1) suffix += fmt::format("-{}", attempt);
    std::filesystem::path target = WithSuffix(_file, suffix);
    if (AnyTaken(target)) continue;
    int error = RenameWithoutReplacing(_file, target);
    // The name was taken between the check and the rename, so the next number is tried.
    if (error == EEXIST) continue;
    if (error != 0) {
      FallBackToMemory(fmt::format("it is damaged ({}) and could not be moved to '{}': {}", problem,
                                   target.string(), std::strerror(error)));
      return;
    }
    // A stale log next to a fresh file would be replayed into it, so it must go along.
    for (auto sidecar : kSidecarSuffixes) {
      // Each sidecar takes the moved file's new name, so SQLite still finds the log when that copy
      // is opened.
      std::filesystem::path from = WithSuffix(_file, sidecar);
      if (!Exists(from)) continue;
      error = RenameWithoutReplacing(from, WithSuffix(target, sidecar));
      if (error != 0) {
        FallBackToMemory(
            fmt::format("it was damaged ({}) and moved to '{}', but '{}' could not be "
                        "moved along: {}",
                        problem, target.string(), from.string(), std::strerror(error)));
        return;
      }
    }
    _log.Error(
        "Preference store: '{}' {} ({}); moved it to '{}' and started a fresh store. Saved "
        "settings and progress start over.",
        _file.string(), failure.foreign ? "is not a preference store" : "is damaged", problem,
        target.string());
    if (!failure.details.empty()) {
      _log.Debug("Preference store: the check of '{}' in full:\n{}", target.string(),
                 failure.details);
    }
    return;
  }
  FallBackToMemory(
      fmt::format("it is damaged ({}) and no free name was found to move it to", problem));
}

void PreferenceStore::FallBackToMemory(const std::string& problem) {
  Close();
  _values.clear();
  _log.Error(
      "Preference store: cannot use '{}': {}. Preferences are kept in memory for this run only "
      "and will not be saved.",
      _file.string(), problem);
  // Emptied only after the error has named the file. From here on the null _db makes Save and
  // DeleteAll skip the disk.
  _file.clear();
}

// ---- Reads ----

template <class T>
T PreferenceStore::Get(std::string_view key, T fallback, PreferenceKind wanted) const {
  auto it = _values.find(key);
  if (it == _values.end()) return fallback;
  // Kinds are not converted: an int 3 read through GetFloat gives the fallback and a warning, not
  // 3.0.
  if (auto* value = std::get_if<T>(&it->second)) return *value;
  _log.Warning("Preference '{}' holds a {} but was read as {}; returning the default", key,
               PreferenceKindName(KindOf(it->second)), PreferenceKindName(wanted));
  return fallback;
}

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
  return Get<int>(key, fallback, PreferenceKind::Int);
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
  return Get<float>(key, fallback, PreferenceKind::Float);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
  return Get<std::string>(key, std::string(fallback), PreferenceKind::String);
}

bool PreferenceStore::HasKey(std::string_view key) const {
  return _values.contains(key);
}

// The keys are copies, so a caller may delete preferences while walking the list.
std::vector<std::string> PreferenceStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(_values.size());
  for (const auto& entry : _values) keys.push_back(entry.first);
  return keys;
}

// ---- Writes ----

void PreferenceStore::SetInt(std::string_view key, int value) {
  Set(key, value);
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
  Set(key, value);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

void PreferenceStore::Set(std::string_view key, Value value) {
  // Built before value is moved into the map, because the move may leave it empty.
  PreferenceWrite write{std::string(key), KindOf(value), ValueAsText(value)};
  auto it = _values.find(key);
  if (it != _values.end()) {
    it->second = std::move(value);
  } else {
    _values.emplace(std::string(key), std::move(value));
  }
  Save(key, fmt::format("key '{}'", key));
  // Observers hear of the change even when saving failed, since memory already holds the new
  // value.
  Notify(write);
}

// Writes the key as memory now holds it (its value, or its absence).
void PreferenceStore::Save(std::string_view key, std::string_view what) {
  if (_db == nullptr) return;
  // Only the name waits. WriteKey looks the value up when it writes, so a key set five times
  // during a failure is written once, with its last value.
  _unsaved.emplace(key);
  SaveUnsaved(what);
}

void PreferenceStore::SaveUnsaved(std::string_view what) {
  // Counted before the write, because success empties the list and ReportRecovery still needs the
  // number.
  size_t pending = UnsavedCount();
  if (!WriteUnsaved()) {
    ReportWriteFailure(what);
    return;
  }
  // Reached only when all that waited was written. After a failure every key stays for the next
  // attempt, even those whose statements ran before the rollback.
  _unsaved.clear();
  _unsavedDeleteAll = false;
  ReportRecovery(pending);
}

// All that waits, in one transaction when it is more than one write, so the file moves
// from one state the game had to another.
bool PreferenceStore::WriteUnsaved() {
  // A single statement is a transaction of its own in SQLite, so it needs no BEGIN.
  bool batch = UnsavedCount() > 1;
  if (batch && !Exec("BEGIN IMMEDIATE")) return false;
  // The wipe goes first. DeleteAll emptied _unsaved when it was called, so the keys there now were
  // changed later and must outlast it.
  bool ok = !_unsavedDeleteAll || Run(_deleteAll.get());
  for (auto it = _unsaved.begin(); ok && it != _unsaved.end(); ++it) ok = WriteKey(*it);
  if (batch) {
    ok = ok && Exec("COMMIT");
    // Calls SQLite directly, because Exec would overwrite _lastWriteError with the rollback's own
    // error and hide the cause.
    if (!ok) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return ok;
}

bool PreferenceStore::WriteKey(const std::string& key) {
  auto it = _values.find(key);
  if (it != _values.end()) return WriteValue(key, it->second);
  // The key is gone from memory, so its row goes too. Deleting a row that is not there also
  // succeeds.
  sqlite3_stmt* statement = _delete.get();
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  return Run(statement);
}

// SQLITE_STATIC makes SQLite use the texts in place without a copy, so key and value must stay
// unchanged until Run has cleared the bindings.
bool PreferenceStore::WriteValue(std::string_view key, const Value& value) {
  sqlite3_stmt* statement = _upsert.get();
  std::string_view kind = PreferenceKindName(KindOf(value));
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_text(statement, 2, kind.data(), static_cast<int>(kind.size()), SQLITE_STATIC);
  if (auto* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(statement, 3, *i);
  } else if (auto* f = std::get_if<float>(&value)) {
    // A double holds every float exactly, so the number survives the round trip.
    sqlite3_bind_double(statement, 3, static_cast<double>(*f));
  } else {
    const std::string& text = std::get<std::string>(value);
    sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
  return Run(statement);
}

void PreferenceStore::DeleteKey(std::string_view key) {
  auto it = _values.find(key);
  if (it != _values.end()) _values.erase(it);
  // Runs for an unknown key as well: the file may hold a row that LoadValues ignored, and this
  // removes it.
  Save(key, fmt::format("the removal of key '{}'", key));
  Notify({std::string(key), PreferenceKind::Delete, ""});
}

void PreferenceStore::DeleteAll() {
  _values.clear();
  if (_db != nullptr) {
    // Keys waiting from before would be wiped anyway. Those set from now on join the list again
    // and are written after the wipe.
    _unsaved.clear();
    _unsavedDeleteAll = true;
    SaveUnsaved("the removal of every key");
  }
  Notify({"", PreferenceKind::DeleteAll, ""});
}

bool PreferenceStore::Run(sqlite3_stmt* statement) {
  int code = sqlite3_step(statement);
  // Read before the reset, while the connection's latest error is still that of the step.
  if (code != SQLITE_DONE) _lastWriteError = sqlite3_errmsg(_db);
  // Needed after a failure too, since SQLite refuses new bindings on a statement that was stepped
  // and not reset.
  sqlite3_reset(statement);
  // The bound texts belong to the caller; drop them before it returns.
  sqlite3_clear_bindings(statement);
  return code == SQLITE_DONE;
}

bool PreferenceStore::Exec(const char* sql) {
  if (sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  _lastWriteError = sqlite3_errmsg(_db);
  return false;
}

void PreferenceStore::ReportWriteFailure(std::string_view what) {
  // An empty report means it is too early to speak again, and nothing is logged. With one failure,
  // two more inside the interval and one after it, the first is logged in full, the next two are
  // silent and the last reports 3 more.
  FailureStreak::Report report = _writeFailures.Failed(_clock->Now());
  if (report.first) {
    _log.Error(
        "Preference store: could not save {} to '{}': {}; it is kept in memory and saved with "
        "the next write that works.",
        what, _file.string(), _lastWriteError);
  } else if (report.repeats > 0) {
    _log.Error(
        "Preference store: {} more writes to '{}' failed in {:.0f} s ({}); {} keys wait "
        "to be saved.",
        report.repeats, _file.string(), report.seconds, _lastWriteError, UnsavedCount());
  }
}

void PreferenceStore::ReportRecovery(size_t saved) {
  // A result of -1 means that no failure came before, so ordinary writes log nothing.
  if (_writeFailures.Recovered() < 0) return;
  _log.Info("Preference store: writing to '{}' works again; {} waiting keys saved.", _file.string(),
            saved);
}

// Rounds down to whole pages, with a minimum of one: 10000 bytes at 4096 a page allow 2 pages.
// SQLite does not set the limit below the pages already in the file, and the limit ends with the
// connection.
bool PreferenceStore::LimitFileSize(uint64_t bytes) {
  if (_db == nullptr) return false;
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(_db, "PRAGMA page_size", -1, &raw, nullptr) != SQLITE_OK) return false;
  Statement pageSize(raw);
  if (sqlite3_step(pageSize.get()) != SQLITE_ROW) return false;
  uint64_t page = static_cast<uint64_t>(sqlite3_column_int64(pageSize.get(), 0));
  uint64_t pages = page > 0 ? std::max<uint64_t>(1, bytes / page) : 1;
  return sqlite3_exec(_db, fmt::format("PRAGMA max_page_count = {}", pages).c_str(), nullptr,
                      nullptr, nullptr) == SQLITE_OK;
}

// ---- Observers ----

int PreferenceStore::AddWriteObserver(WriteObserver observer) {
  // Ids count up and are not handed out again, so a stale id cannot remove a newer observer.
  int id = _nextObserverId++;
  _observers.push_back({id, std::move(observer)});
  return id;
}

void PreferenceStore::RemoveWriteObserver(int id) {
  std::erase_if(_observers, [id](const Observer& o) { return o.id == id; });
}

void PreferenceStore::Notify(const PreferenceWrite& write) {
  // An observer may add or remove observers; walk the list as it was.
  auto observers = _observers;
  // An observer removed by an earlier one during this walk is still called this once, and one
  // added now waits for the next write.
  for (auto& o : observers) o.observer(write);
}

}  // namespace engine
