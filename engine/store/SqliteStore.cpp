#include "engine/store/SqliteStore.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The same type as SqliteStore::Value: monostate for a key absent from the file.
using Value = std::variant<std::monostate, int32_t, std::string>;

// STRICT with an ANY column keeps every value exactly as bound, so an integer stays an
// integer and "12" stays a text; the CHECK keeps anything else out of the file.
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS entries ("
                                     " key TEXT PRIMARY KEY NOT NULL,"
                                     " value ANY NOT NULL CHECK (typeof(value) = 'text' OR"
                                     " (typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647))"
                                     ") STRICT, WITHOUT ROWID";
constexpr const char* kSelect = "SELECT value FROM entries WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO entries (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kSelectAll = "SELECT key, value FROM entries ORDER BY key";

// Another process (beatroad-tool) may hold the write lock for the few microseconds of its
// own commit; wait that out rather than fail the write, but never stall the game for long.
constexpr int kBusyTimeoutMs = 1000;

// Why a file could not be used as the store.
enum class Problem {
    None,
    Unusable,   // not a database, damaged or of another shape: move it aside, start afresh
    Unopenable, // the file cannot be reached or created: nothing to gain by moving it
};

Problem Classify(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Problem::Unusable : Problem::Unopenable;
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) return {};
    return {text, static_cast<size_t>(sqlite3_column_bytes(statement, column))};
}

// Binds without copying; the statement is stepped and reset while `text` is alive. A
// default-constructed string_view has no data pointer, which SQLite would bind as NULL.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_STATIC);
}

// The value in `column` of the current row; monostate for a value no store of ours writes.
Value ReadValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
        sqlite3_int64 number = sqlite3_column_int64(statement, column);
        if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max())
            return static_cast<int32_t>(number);
        return {};
    }
    case SQLITE_TEXT: return std::string(ColumnText(statement, column));
    default: return {};
    }
}

// Runs `sql` and gives the first column of its first row (empty when it has none).
int QueryText(sqlite3* db, const char* sql, std::string& firstRow) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) firstRow = ColumnText(statement, 0);
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return rc;
}

// True when the entries table has the columns this store writes.
bool HasExpectedShape(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, upper(type), pk FROM pragma_table_info('entries')", -1, &statement,
                           nullptr) != SQLITE_OK)
        return false;
    struct Column {
        std::string_view name, type;
        int pk;
    };
    constexpr Column expected[] = {{"key", "TEXT", 1}, {"value", "ANY", 0}};
    size_t count = 0;
    bool matches = true;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        matches = matches && count < std::size(expected) && ColumnText(statement, 0) == expected[count].name &&
                  ColumnText(statement, 1) == expected[count].type &&
                  sqlite3_column_int(statement, 2) == expected[count].pk;
        ++count;
    }
    sqlite3_finalize(statement);
    return matches && count == std::size(expected);
}

std::string UnixSecondsNow() {
    // Only names the moved-aside file for people looking at the folder; no game clock.
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

// Renames `file` and its SQLite side files to "<file>.corrupt-<unix seconds>[-n]" so the
// damaged data stays there for inspection. Returns the new name, or empty on failure.
fs::path MoveAside(const fs::path& file, std::string& why) {
    std::string base = file.string() + ".corrupt-" + UnixSecondsNow();
    fs::path aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(file, aside, ec);
    if (ec) {
        why = ec.message();
        return {};
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        fs::path side = file.string() + suffix;
        if (!fs::exists(side, ec)) continue;
        fs::rename(side, aside.string() + suffix, ec);
        if (ec) Log::Warning("store: cannot move {} aside: {}", side.string(), ec.message());
    }
    return aside;
}

// Copies every page of the database `from` over the database `to` (SQLite's online backup);
// false with the reason in `why` when it fails.
bool CopyDatabase(sqlite3* from, sqlite3* to, std::string& why) {
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) {
        why = sqlite3_errmsg(to);
        return false;
    }
    const int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc == SQLITE_DONE) return true;
    why = sqlite3_errstr(rc);
    return false;
}

// When `file` was last written, in Unix seconds; 0 when it cannot be told.
// (stat's time: the browser build's C++ library has no file_clock::to_sys.)
int64_t WrittenUnixSeconds(const fs::path& file) {
    struct stat info {};
    if (stat(file.c_str(), &info) != 0) return 0;
    return static_cast<int64_t>(info.st_mtime);
}

void RemoveIfThere(const fs::path& file) {
    std::error_code ignored;
    fs::remove(file, ignored);
    fs::remove(file.string() + "-journal", ignored);
}

// How a file is opened: for the game's writes, for a tool's reads (sharing the WAL index of a
// running game), as it stands on disk (no WAL index can be made), or no file at all.
enum class Connection { ReadWrite, ReadOnly, Immutable, Memory };

// `path` as the path part of a file: URI.
std::string UriPath(const std::string& path) {
    std::string encoded;
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#')
            encoded += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            encoded += c;
    }
    return encoded;
}

} // namespace

struct SqliteStore::Database {
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* selectAll = nullptr;

    ~Database() {
        sqlite3_finalize(select);
        sqlite3_finalize(upsert);
        sqlite3_finalize(selectAll);
        sqlite3_close(db);
    }

    std::string Error() const { return sqlite3_errmsg(db); }

    struct Opened {
        std::unique_ptr<Database> database;
        Problem problem = Problem::None;
        std::string why;
    };

    static Opened Open(const std::string& path, Connection connection) {
        const bool inMemory = connection == Connection::Memory;
        const bool readOnly = connection == Connection::ReadOnly || connection == Connection::Immutable;
        auto database = std::make_unique<Database>();
        auto fail = [&](Problem problem, std::string why) {
            // Closing would checkpoint the journal into the file and delete it; a file about to
            // be moved aside keeps both as they were.
            if (database->db) sqlite3_db_config(database->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            return Opened{nullptr, problem, std::move(why)};
        };
        int rc = OpenConnection(path, connection, database->db);
        if (rc != SQLITE_OK) return fail(Classify(rc), database->Error());
        sqlite3_extended_result_codes(database->db, 1);
        sqlite3_busy_timeout(database->db, kBusyTimeoutMs);
        if (readOnly) {
            if (Opened failed = Check(*database, fail); failed.problem != Problem::None) return failed;
            return Prepare(database, fail);
        }

        // The first statement to read the file is the one that finds out it is no database.
        std::string journalMode;
        rc = QueryText(database->db, "PRAGMA journal_mode = WAL", journalMode);
        if (rc != SQLITE_OK && Classify(rc) == Problem::Unusable) return fail(Problem::Unusable, database->Error());
        if (!inMemory && journalMode != "wal")
            Log::Warning("store: {} keeps a {} journal instead of WAL", path,
                         journalMode.empty() ? "default" : journalMode);
        if (sqlite3_exec(database->db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
            Log::Warning("store: cannot set synchronous=NORMAL on {}: {}", path, database->Error());

        if (Opened failed = Check(*database, fail); failed.problem != Problem::None) return failed;
        rc = sqlite3_exec(database->db, kCreateTable, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(Classify(rc), database->Error());
        return Prepare(database, fail);
    }

    // A read-only connection first shares the WAL index with a running game; where that
    // index cannot be made (read-only folder, full disk) the file is read as it stands.
    static int OpenConnection(const std::string& path, Connection connection, sqlite3*& db) {
        if (connection != Connection::ReadOnly) {
            int flags = connection == Connection::Immutable ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI
                                                            : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
            std::string name = connection == Connection::Immutable ? "file:" + UriPath(path) + "?immutable=1" : path;
            return sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
        }
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        std::string check;
        if (rc == SQLITE_OK) rc = QueryText(db, "PRAGMA schema_version", check);
        if (rc == SQLITE_OK || Classify(rc) == Problem::Unusable) return rc;
        sqlite3_close(db);
        db = nullptr;
        return OpenConnection(path, Connection::Immutable, db);
    }

    // A problem of None when the file passes SQLite's own check.
    template <typename Fail>
    static Opened Check(Database& database, Fail& fail) {
        std::string check;
        int rc = QueryText(database.db, "PRAGMA quick_check", check);
        if (rc != SQLITE_OK) return fail(Classify(rc), database.Error());
        if (check != "ok") {
            std::replace(check.begin(), check.end(), '\n', ' ');
            return fail(Problem::Unusable, "quick_check: " + check);
        }
        return {};
    }

    template <typename Fail>
    static Opened Prepare(std::unique_ptr<Database>& database, Fail& fail) {
        int rc = SQLITE_OK;
        if (!HasExpectedShape(database->db)) return fail(Problem::Unusable, "its entries table has another shape");
        for (auto [sql, statement] : {std::pair{kSelect, &database->select}, std::pair{kUpsert, &database->upsert},
                                      std::pair{kSelectAll, &database->selectAll}}) {
            rc = sqlite3_prepare_v3(database->db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
            if (rc != SQLITE_OK) return fail(Classify(rc), database->Error());
        }
        return Opened{std::move(database), Problem::None, {}};
    }

    // Makes a stepped statement ready for its next use; the error message of a failed step
    // must be read before this.
    static void Rewind(sqlite3_stmt* statement) {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }

    // Copies every row still readable from the damaged store file `damaged` into this store,
    // in one transaction: the keys in order up to the first unreadable page, then from the
    // last key back down to it. Returns the number of rows copied.
    size_t Salvage(const std::string& damaged) {
        sqlite3* source = nullptr;
        int rc = OpenConnection(damaged, Connection::ReadOnly, source);
        size_t copied = 0;
        if (rc == SQLITE_OK) {
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            std::optional<std::string> lastForward =
                CopyRows(source, "SELECT key, value FROM entries ORDER BY key", {}, copied);
            CopyRows(source, "SELECT key, value FROM entries WHERE ?1 IS NULL OR key > ?1 ORDER BY key DESC",
                     lastForward, copied);
            if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
                Log::Error("store: cannot keep the rows saved from {}: {}", damaged, Error());
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                copied = 0;
            }
        }
        sqlite3_close(source);
        return copied;
    }

    // Runs `sql` (with `after` bound to ?1 when given) on the damaged `source` and upserts
    // each row it gives until it ends or fails; returns the last key read.
    std::optional<std::string> CopyRows(sqlite3* source, const char* sql, const std::optional<std::string>& after,
                                        size_t& copied) {
        std::optional<std::string> lastKey;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(source, sql, -1, &statement, nullptr) == SQLITE_OK) {
            if (after) BindText(statement, 1, *after);
            while (sqlite3_step(statement) == SQLITE_ROW) {
                Value value = ReadValue(statement, 1);
                std::string_view key = ColumnText(statement, 0);
                lastKey = std::string(key);
                if (!std::holds_alternative<std::monostate>(value) && Upsert(key, value)) ++copied;
            }
        }
        sqlite3_finalize(statement);
        return lastKey;
    }

    bool Upsert(std::string_view key, const Value& value) {
        BindText(upsert, 1, key);
        if (const int32_t* number = std::get_if<int32_t>(&value))
            sqlite3_bind_int(upsert, 2, *number);
        else
            BindText(upsert, 2, std::get<std::string>(value));
        bool done = sqlite3_step(upsert) == SQLITE_DONE;
        if (!done) failure = Error();
        Rewind(upsert);
        return done;
    }

    bool Execute(const char* sql) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
        failure = Error();
        return false;
    }

    std::string failure; // why the last failed Upsert or Execute failed
};

fs::path SqliteStore::PathIn(const fs::path& persistentFolder) { return persistentFolder / FileName(); }

SqliteStore::SqliteStore(fs::path file, Access access) : file_(std::move(file)), access_(access) {
    if (access_ == Access::ReadWrite)
        OpenForWriting();
    else
        OpenForReading();
    if (!db_) {
        Database::Opened opened = Database::Open(":memory:", Connection::Memory);
        BR_ASSERT(opened.problem == Problem::None, "SQLite cannot open an in-memory database");
        db_ = std::move(opened.database);
    }
}

void SqliteStore::OpenForWriting() {
    const std::string path = file_.string();
    std::error_code ec;
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);
    if (ec) Log::Error("store: cannot create folder {}: {}", file_.parent_path().string(), ec.message());

    Database::Opened opened = Database::Open(path, Connection::ReadWrite);
    fs::path aside;
    if (opened.problem == Problem::Unusable) {
        std::string why;
        aside = MoveAside(file_, why);
        if (aside.empty()) {
            opened.why += "; cannot move it aside: " + why;
            opened.problem = Problem::Unopenable;
        } else {
            Log::Error("store: {} is not a usable store ({}); moved it to {} and started a new one", path, opened.why,
                       aside.string());
            opened = Database::Open(path, Connection::ReadWrite);
        }
    }
    if (opened.problem != Problem::None) {
        Log::Error("store: cannot open {}: {}; values are kept in memory for this run only", path, opened.why);
        NoteSavingProblem(opened.why);
        db_ = Database::Open(":memory:", Connection::Memory).database;
        BR_ASSERT(db_ != nullptr, "SQLite cannot open an in-memory database");
        // What the file still holds counts for this run, even if nothing new can be kept.
        db_->Salvage(aside.empty() ? path : aside.string());
        return;
    }
    persistent_ = true;
    db_ = std::move(opened.database);
    if (!aside.empty()) {
        size_t rows = db_->Salvage(aside.string());
        Log::Info("store: {} rows saved from {} into the new store", rows, aside.string());
        if (rows == 0) RestoreNewestBackup();
    }
}

fs::path SqliteStore::BackupPath() const { return file_.parent_path() / (file_.stem().string() + ".backup.db"); }

fs::path SqliteStore::PreviousBackupPath() const {
    return file_.parent_path() / (file_.stem().string() + ".backup.previous.db");
}

bool SqliteStore::KeepBackup() {
    if (!persistent_ || access_ != Access::ReadWrite) return false;
    const fs::path backup = BackupPath();
    const fs::path fresh = backup.string() + ".new";
    RemoveIfThere(fresh);
    sqlite3* copy = nullptr;
    std::string why;
    bool made = sqlite3_open_v2(fresh.string().c_str(), &copy,
                                SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK;
    if (!made) why = copy ? sqlite3_errmsg(copy) : "out of memory";
    made = made && CopyDatabase(db_->db, copy, why);
    // One file with no journal beside it, so that it can be copied or restored alone.
    std::string journalMode;
    if (made &&
        (QueryText(copy, "PRAGMA journal_mode = DELETE", journalMode) != SQLITE_OK || journalMode != "delete")) {
        why = sqlite3_errmsg(copy);
        made = false;
    }
    sqlite3_close(copy);
    std::error_code ec;
    if (made && fs::exists(backup, ec)) fs::rename(backup, PreviousBackupPath(), ec);
    if (made && !ec) fs::rename(fresh, backup, ec);
    if (!made || ec) {
        Log::Error("store: cannot back up {} to {}: {}", file_.string(), backup.string(), made ? ec.message() : why);
        RemoveIfThere(fresh);
        return false;
    }
    Log::Info("store: backed up to {}", backup.string());
    return true;
}

void SqliteStore::RestoreNewestBackup() {
    for (const fs::path& backup : {BackupPath(), PreviousBackupPath()}) {
        std::error_code ec;
        if (!fs::exists(backup, ec)) continue;
        Database::Opened source = Database::Open(backup.string(), Connection::ReadOnly);
        std::string why = source.why;
        if (source.problem == Problem::None && CopyDatabase(source.database->db, db_->db, why)) {
            recovery_ = Recovery{true, WrittenUnixSeconds(backup)};
            Log::Warning("store: the progress was restored from the backup {}", backup.string());
            return;
        }
        Log::Error("store: the backup {} cannot be restored: {}", backup.string(), why);
    }
    recovery_ = Recovery{false, 0};
    Log::Error("store: no backup could restore the progress; it starts afresh");
}

void SqliteStore::OpenForReading() {
    std::error_code ec;
    if (!fs::exists(file_, ec)) return;
    Database::Opened opened = Database::Open(file_.string(), Connection::ReadOnly);
    if (opened.problem != Problem::None) {
        Log::Error("store: cannot read {}: {}", file_.string(), opened.why);
        return;
    }
    persistent_ = true;
    db_ = std::move(opened.database);
}

void SqliteStore::NoteSavingProblem(std::string why) {
    if (savingProblem_.empty()) savingProblem_ = std::move(why);
}

SqliteStore::~SqliteStore() = default;

const SqliteStore::Value* SqliteStore::Lookup(std::string_view key) {
    if (auto it = cache_.find(key); it != cache_.end()) return &it->second;
    sqlite3_stmt* statement = db_->select;
    BindText(statement, 1, key);
    Value value;
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) value = ReadValue(statement, 0);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        Log::Error("store: cannot read \"{}\" from {}: {}", key, file_.string(), db_->Error());
        Database::Rewind(statement);
        return nullptr;
    }
    Database::Rewind(statement);
    return &cache_.emplace(std::string(key), std::move(value)).first->second;
}

bool SqliteStore::Commit(const StoreWrites& writes) {
    BR_ASSERT(access_ == Access::ReadWrite, "SqliteStore: a store opened read-only is written to");
    std::vector<std::pair<std::string_view, Value>> changes;
    for (const StoreWrites::Write& write : writes.List()) {
        Value value = std::visit([](const auto& v) { return Value(v); }, write.value);
        // The cache holds committed values only, so an equal value is already in the file.
        auto cached = cache_.find(write.key);
        if (cached == cache_.end() || cached->second != value) changes.emplace_back(write.key, std::move(value));
    }
    if (changes.empty()) return true;
    if (std::string failure = WriteTogether(changes); !failure.empty()) {
        Log::Error("store: cannot write {} to {}: {}", failure, file_.string(), db_->failure);
        NoteSavingProblem(db_->failure);
        // SQLite may leave a transaction open after some I/O errors; every later write would
        // then sit in it uncommitted.
        if (!sqlite3_get_autocommit(db_->db)) sqlite3_exec(db_->db, "ROLLBACK", nullptr, nullptr, nullptr);
        // Whatever the file ended up holding, the next read fetches it from there.
        for (const auto& change : changes)
            if (auto cached = cache_.find(change.first); cached != cache_.end()) cache_.erase(cached);
        return false;
    }
    for (auto& [key, value] : changes) {
        if (auto cached = cache_.find(key); cached != cache_.end())
            cached->second = std::move(value);
        else
            cache_.emplace(std::string(key), std::move(value));
    }
    return true;
}

std::string SqliteStore::WriteTogether(const std::vector<std::pair<std::string_view, Value>>& changes) {
    const bool together = changes.size() > 1;
    // IMMEDIATE takes the write lock now (waiting out a tool's commit), so no write of the
    // transaction can find the file locked half-way.
    if (together && !db_->Execute("BEGIN IMMEDIATE")) return "a transaction";
    for (const auto& [key, value] : changes)
        if (!db_->Upsert(key, value)) return fmt::format("\"{}\"", key);
    if (together && !db_->Execute("COMMIT")) {
        std::string keys;
        for (const auto& change : changes) keys += fmt::format("{}\"{}\"", keys.empty() ? "" : ", ", change.first);
        return "the commit of " + keys;
    }
    return {};
}

std::string SqliteStore::IntegrityCheck() {
    std::string result;
    if (QueryText(db_->db, "PRAGMA integrity_check", result) != SQLITE_OK) return db_->Error();
    std::replace(result.begin(), result.end(), '\n', ' ');
    return result;
}

bool SqliteStore::HasKey(std::string_view key) {
    const Value* value = Lookup(key);
    return value && !std::holds_alternative<std::monostate>(*value);
}

int32_t SqliteStore::GetInt(std::string_view key, int32_t defaultValue) {
    const Value* value = Lookup(key);
    const int32_t* number = value ? std::get_if<int32_t>(value) : nullptr;
    return number ? *number : defaultValue;
}

std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) {
    const Value* value = Lookup(key);
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string(defaultValue);
}

std::vector<KeyValueStore::Entry> SqliteStore::Entries() {
    std::vector<Entry> entries;
    sqlite3_stmt* statement = db_->selectAll;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        Value value = ReadValue(statement, 1);
        std::string key(ColumnText(statement, 0));
        if (const int32_t* number = std::get_if<int32_t>(&value))
            entries.push_back({std::move(key), true, *number, {}});
        else if (std::string* text = std::get_if<std::string>(&value))
            entries.push_back({std::move(key), false, 0, std::move(*text)});
    }
    if (rc != SQLITE_DONE) Log::Error("store: cannot list the entries of {}: {}", file_.string(), db_->Error());
    sqlite3_reset(statement);
    return entries;
}

} // namespace engine
