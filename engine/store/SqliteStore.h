#pragma once
// The persistent key-value store of the game: one SQLite database file ("store.db" in the
// persistent folder) holding 32-bit integers and texts under text keys, each value keeping
// its kind. Every Set and Commit is committed before it returns (WAL journal,
// synchronous=NORMAL; a Commit of several writes is one SQLite transaction): a crash or a
// killed process loses nothing that was committed and never keeps part of a commit; only a
// power cut may roll back the last commits. There is no flush and no need to quit cleanly.
//
// Once a key has been read or written, its value (or its absence) is served from memory, so
// values read every frame cost no disk access and no allocation for GetInt/HasKey. This is
// sound because the store is the only writer of its file while the game runs; a tool writing
// the same file meanwhile is seen at the next start.
//
// Files that are not a usable store (not a database, failing `PRAGMA quick_check`, a table
// of another shape) are renamed aside to "<file>.corrupt-<unix seconds>" (with their -wal,
// -shm and -journal files) and a fresh store is created. A file that cannot be opened at all
// (unreachable or unwritable folder) leaves the store keeping values in memory for the run.
// Before a fresh store replaces a damaged file, every row that can still be read from the
// damaged file is copied into it (the damaged file stays aside). A write that fails (full
// disk, read-only file, I/O error) changes nothing the store reports: later reads give what
// the file holds. Each of these is logged as an error ("store: ...") and the first reason
// progress is not being kept is held in SavingProblem() for the game to tell the player.
//
// Backups: KeepBackup (the game calls it at each start, once the store is open and has passed
// its check) copies the store with SQLite's online backup to "store.backup.db" beside it, the
// backup before it kept as "store.backup.previous.db". A damaged file of which not one value
// could be saved is restored from the newer of the two that passes its check; Recovery() then
// tells what happened, for the game to tell the player.
//
// Access::ReadOnly (tools that only look) never creates, moves aside or writes anything: it
// works on a read-only folder or a full disk; a missing or damaged file reads as empty.
//
// Main thread only.

#include "engine/store/KeyValueStore.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class SqliteStore final : public KeyValueStore {
public:
    // The name of the store's file inside the persistent folder; the game and beatroad-tool
    // both find the store through PathIn.
    static constexpr std::string_view FileName() { return "store.db"; }
    static std::filesystem::path PathIn(const std::filesystem::path& persistentFolder);

    enum class Access { ReadWrite, ReadOnly };

    // Opens the database at `file`; ReadWrite creates it and its folder when missing. Never
    // fails: see above for what happens to a damaged or unreachable file.
    explicit SqliteStore(std::filesystem::path file, Access access = Access::ReadWrite);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // False when the file could not be opened and values live in memory for this run only.
    bool IsPersistent() const { return persistent_; }
    std::string_view SavingProblem() const override { return savingProblem_; }
    std::optional<Recovery> LostProgress() const override { return recovery_; }
    // Writes a fresh backup, moving the last one to the previous backup's place; false, with
    // both backups as they were, when it cannot (logged). Nothing to do for a store in memory.
    bool KeepBackup();
    std::filesystem::path BackupPath() const;
    std::filesystem::path PreviousBackupPath() const;
    // SQLite's full check of the file ("PRAGMA integrity_check"): "ok", or what is wrong. A
    // slow read of the whole file, for tools and tests.
    std::string IntegrityCheck();

    bool HasKey(std::string_view key) override;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) override;
    // Several writes go in one SQLite transaction; a write of a value the store already holds
    // costs nothing. Every commit of this store, single writes included, ends in here.
    bool Commit(const StoreWrites& writes) override;
    std::vector<Entry> Entries() override;

private:
    // std::monostate records a key known to be absent from the file.
    using Value = std::variant<std::monostate, int32_t, std::string>;

    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    // The committed value of `key`, from memory or else from the file; null when the file
    // cannot be read (nothing is remembered then, so the next read asks the file again).
    const Value* Lookup(std::string_view key);
    // Writes `changes` to the file, several in one transaction; the empty text on success,
    // else what failed (the caller rolls back what is left open).
    std::string WriteTogether(const std::vector<std::pair<std::string_view, Value>>& changes);
    void OpenForWriting();
    void OpenForReading();
    void RestoreNewestBackup();
    void NoteSavingProblem(std::string why);

    struct Database; // the connection and its prepared statements (SqliteStore.cpp)

    std::filesystem::path file_;
    std::unique_ptr<Database> db_;
    bool persistent_ = false;
    Access access_;
    std::string savingProblem_; // empty while every write reaches the file
    std::optional<Recovery> recovery_;
    // Holds only values known to be committed in the file.
    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> cache_;
};

} // namespace engine
