// The SQLite store on real files: values survive reopening and a killed process, damaged
// files are moved aside, and failed writes leave the store agreeing with its file.
#include "engine/store/SqliteStore.h"
#include "engine/core/Log.h"
#include "engine/store/StoreFaults.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string; the damaged-file test relies on this for
// a journal that may not exist.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so it is flushed and closed by the end of the statement and the bytes
// can be read back at once.
void WriteBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Files the store moved aside in `dir`, without their -wal/-shm companions.
std::vector<fs::path> MovedAside(const fs::path& dir) {
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        // Companions of a moved file share its prefix, so without this test one damaged store with
        // a journal would count as two.
        bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (name.starts_with("store.db.corrupt-") && !companion) aside.push_back(entry.path());
    }
    return aside;
}

class SqliteStoreTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // Derived from the folder, so it must stay declared below it.
    fs::path file = SqliteStore::PathIn(dir.Path());
};

TEST_F(SqliteStoreTest, ReopeningGivesBackEveryValueWithItsKind) {
    {
        // The inner block closes the store, so the values checked afterwards come from a newly
        // opened one.
        SqliteStore store(file);
        EXPECT_TRUE(store.IsPersistent());
        store.SetInt("DiamondKey", 250);
        store.SetInt("DiamondKey", 270);
        store.SetString("Current_Weapon", "sword");
        store.SetString("rainbowTime", "0");
        store.SetInt("'; DROP TABLE entries; --", -1);
        store.SetString("曲 🎵", "ключ");
    }
    EXPECT_TRUE(fs::exists(file));
    SqliteStore store(file);
    EXPECT_EQ(store.GetInt("DiamondKey"), 270);
    EXPECT_EQ(store.GetString("Current_Weapon"), "sword");
    EXPECT_EQ(store.GetString("rainbowTime"), "0");
    // The text "0" is still a text after reopening and does not answer as a number.
    EXPECT_EQ(store.GetInt("rainbowTime", -7), -7);
    EXPECT_EQ(store.GetInt("'; DROP TABLE entries; --"), -1);
    EXPECT_EQ(store.GetString("曲 🎵"), "ключ");
    EXPECT_EQ(store.Entries().size(), 5u);
}

TEST_F(SqliteStoreTest, CreatesAMissingPersistentFolder) {
    // Neither of the two folder levels exists yet, so opening the store has to create both.
    fs::path nested = SqliteStore::PathIn(dir / "share" / "beatroad");
    { SqliteStore(nested).SetInt("TutorialKey", 1); }
    EXPECT_EQ(SqliteStore(nested).GetInt("TutorialKey"), 1);
}

TEST_F(SqliteStoreTest, KeysReadOnceAreServedFromMemory) {
    SqliteStore game(file);
    game.SetInt("written", 1);
    // The miss itself is remembered: this key reads as absent later even though the file holds it
    // by then.
    EXPECT_FALSE(game.HasKey("absent"));
    {
        // Another writer behind the game's back: against the store's contract, but it shows
        // which reads reach the file.
        SqliteStore other(file);
        other.SetInt("written", 2);
        other.SetInt("absent", 3);
        other.SetInt("unread", 4);
    }
    EXPECT_EQ(game.GetInt("written"), 1);
    EXPECT_FALSE(game.HasKey("absent"));
    // Never asked for before, so this read goes to the file and finds the other writer's value.
    EXPECT_EQ(game.GetInt("unread"), 4);
}

// Damaged store files, each made from scratch in `file`.
struct DamagedFile {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::function<void(const fs::path& file)> make;
};

// A real store file spanning several pages, with everything checkpointed into it.
void MakeStoreFile(const fs::path& file) {
    // Closing the last connection at the end of the function is what makes SQLite move the journal
    // into the main file. Callers edit the main file's bytes and depend on that.
    SqliteStore store(file);
    // 200 texts of 100 bytes are 20,000 bytes, more than four pages of 4096. Each text follows
    // from the number in its key, so a reader can check a salvaged row without a list of what was
    // written.
    for (int i = 0; i < 200; ++i) store.SetString("ScoreKey_" + std::to_string(i), std::string(100, 'a' + i % 26));
}

// A real store file with one byte run replaced by another of the same length, so the SQLite
// records around it stay well formed.
void PatchStoreFile(const fs::path& file, std::string_view from, std::string_view to) {
    MakeStoreFile(file);
    std::string bytes = ReadBytes(file);
    size_t at = bytes.find(from);
    // A fatal check leaves only this helper, so when the text is not found the file stays
    // unpatched and the test is already marked as failed.
    ASSERT_NE(at, std::string::npos) << from;
    bytes.replace(at, from.size(), to);
    WriteBytes(file, bytes);
}

// The damage ranges from a file that is no database at all, through a readable one with the wrong
// column or a broken schema, to an intact schema over an unreadable page. Each takes another route
// to being found unusable.
const DamagedFile kDamagedFiles[] = {
    {"GarbageWithAJournal",
     [](const fs::path& file) {
         std::string garbage;
         for (int i = 0; i < 300; ++i) garbage += "this is not a database ";
         WriteBytes(file, garbage);
         WriteBytes(file.string() + "-wal", "not a journal either");
     }},
    {"KeyColumnRenamed", [](const fs::path& file) { PatchStoreFile(file, " key TEXT", " kex TEXT"); }},
    {"MalformedSchema", [](const fs::path& file) { PatchStoreFile(file, "PRIMARY KEY", "PRIMARY KEX"); }},
    {"OverwrittenTablePage",
     [](const fs::path& file) {
         MakeStoreFile(file);
         std::string bytes = ReadBytes(file);
         ASSERT_GT(bytes.size(), 4u * 4096);
         // The header of the third page, where the entries' b-tree lives by now.
         for (size_t i = 2 * 4096; i < 2 * 4096 + 64; ++i) bytes[i] = static_cast<char>(0xA5 ^ i);
         // The page now starts with 0xA5, which is none of SQLite's b-tree page types, so it
         // cannot be read as part of the table.
         WriteBytes(file, bytes);
     }},
};

class SqliteStoreDamagedFileTest : public SqliteStoreTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(SqliteStoreDamagedFileTest, IsMovedAsideAndAFreshStoreStarts) {
    GetParam().make(file);
    // Both files are read before the store is opened, because opening moves them away. The
    // journal's copy is empty for the cases that have none.
    std::string damaged = ReadBytes(file);
    std::string damagedJournal = ReadBytes(file.string() + "-wal");

    LogCapture log;
    {
        SqliteStore store(file);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "store: " + file.string() + " is not a usable store"));
        // Whatever was saved from the damaged file is what it held, never something made up.
        for (const auto& entry : store.Entries()) {
            ASSERT_TRUE(entry.key.starts_with("ScoreKey_")) << entry.key;
            // The number starts after the nine characters of "ScoreKey_": ScoreKey_27 gives 27 %
            // 26 = 1 and so a hundred letters b.
            EXPECT_EQ(entry.textValue, std::string(100, 'a' + std::stoi(entry.key.substr(9)) % 26)) << entry.key;
        }
        store.SetInt("DiamondKey", 20);
    }
    std::vector<fs::path> aside = MovedAside(dir.Path());
    ASSERT_EQ(aside.size(), 1u);
    // The moved file must match byte for byte, so the attempt to read rows out of it may not alter
    // it.
    EXPECT_EQ(ReadBytes(aside[0]), damaged);
    if (!damagedJournal.empty()) {
        EXPECT_EQ(ReadBytes(aside[0].string() + "-wal"), damagedJournal);
    }
    EXPECT_TRUE(log.Contains(aside[0].string()));

    // Only what the next opening logs should count: the new file has to open without any
    // complaint.
    log.Clear();
    EXPECT_EQ(SqliteStore(file).GetInt("DiamondKey"), 20);
    EXPECT_TRUE(log.Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, SqliteStoreDamagedFileTest, ::testing::ValuesIn(kDamagedFiles),
                         [](const auto& param) { return std::string(param.param.name); });

// Flips `count` bytes from the start of the last leaf page of the entries that does not hold
// `keep`: the file then fails SQLite's check while most rows can still be read.
void DamageALeafWithout(const fs::path& file, std::string_view keep, size_t count) {
    constexpr size_t kPage = 4096;
    constexpr char kIndexLeaf = 0x0A; // WITHOUT ROWID tables are index b-trees
    // Works on the main file alone, so the store must have been closed first and its journal
    // merged.
    std::string bytes = ReadBytes(file);
    // Goes backwards from the last page and stops before the first two, which hold the file header
    // with the schema and the start of the table's tree.
    for (size_t page = bytes.size() / kPage - 1; page >= 2; --page) {
        std::string_view content(bytes.data() + page * kPage, kPage);
        // A page's first byte is its type, so interior pages are skipped, as is the leaf holding
        // the row the test needs to survive.
        if (content[0] != kIndexLeaf || content.find(keep) != std::string_view::npos) continue;
        // XOR with 0xFF changes every byte it touches, whatever it was. A leaf starts with an
        // 8-byte header followed by 2-byte cell pointers, so 40 bytes spoil the header and 16
        // pointers, and 16 bytes the header and 4.
        for (size_t i = 0; i < count; ++i) bytes[page * kPage + i] ^= static_cast<char>(0xFF);
        WriteBytes(file, bytes);
        return;
    }
    FAIL() << "no leaf page to damage";
}

TEST_F(SqliteStoreTest, RowsStillReadableInADamagedFileAreSaved) {
    {
        SqliteStore store(file);
        store.SetInt("DiamondKey", 777);
        store.SetString("Current_Character", "ninja");
        for (int i = 0; i < 300; ++i) store.SetString("ScoreKey_" + std::to_string(i), std::string(100, 'a' + i % 26));
    }
    DamageALeafWithout(file, "DiamondKey", 40);
    const std::string damaged = ReadBytes(file);

    LogCapture log;
    SqliteStore store(file);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is not a usable store"));
    EXPECT_EQ(store.GetInt("DiamondKey"), 777);
    EXPECT_EQ(store.GetString("Current_Character"), "ninja");
    size_t scores = 0;
    for (const auto& entry : store.Entries()) {
        if (!entry.key.starts_with("ScoreKey_")) continue;
        ++scores;
        EXPECT_EQ(entry.textValue, std::string(100, 'a' + std::stoi(entry.key.substr(9)) % 26)) << entry.key;
    }
    // One leaf of about twenty rows is lost; the rows on both sides of it are not.
    EXPECT_GT(scores, 250u);
    EXPECT_LT(scores, 300u);
    std::vector<fs::path> aside = MovedAside(dir.Path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), damaged);
    // The saved rows are in the new file, not only in memory.
    EXPECT_EQ(SqliteStore(file).GetInt("DiamondKey"), 777);
}

TEST_F(SqliteStoreTest, ReadOnlyAccessCreatesAndRepairsNothing) {
    {
        SqliteStore reader(SqliteStore::PathIn(dir / "missing"), SqliteStore::Access::ReadOnly);
        EXPECT_FALSE(reader.IsPersistent());
        EXPECT_FALSE(reader.HasKey("DiamondKey"));
    }
    // Not even the folder may appear, unlike with a store opened for writing.
    EXPECT_FALSE(fs::exists(dir / "missing"));

    WriteBytes(file, std::string(5000, 'x'));
    {
        SqliteStore reader(file, SqliteStore::Access::ReadOnly);
        EXPECT_FALSE(reader.IsPersistent());
        EXPECT_TRUE(reader.Entries().empty());
    }
    // The unusable file is neither renamed nor changed; the reader just behaves as an empty store.
    EXPECT_TRUE(MovedAside(dir.Path()).empty());
    EXPECT_EQ(ReadBytes(file), std::string(5000, 'x'));
}

TEST_F(SqliteStoreTest, ASecondDamagedFileDoesNotReplaceTheFirstOneMovedAside) {
    LogCapture log;
    WriteBytes(file, std::string(5000, 'x'));
    { SqliteStore store(file); }
    WriteBytes(file, std::string(5000, 'y'));
    { SqliteStore store(file); }
    std::vector<fs::path> aside = MovedAside(dir.Path());
    ASSERT_EQ(aside.size(), 2u);
    // The order of a directory listing is unspecified, so the test asks only that the two contents
    // differ, not which comes first.
    EXPECT_NE(ReadBytes(aside[0]), ReadBytes(aside[1]));
}

TEST_F(SqliteStoreTest, AnUnreachableFolderKeepsValuesInMemoryForTheRun) {
    // A regular file where the folder should be: no store can be created below it, even as root.
    WriteBytes(dir / "blocked", "a file, not a folder");
    fs::path unreachable = SqliteStore::PathIn(dir / "blocked" / "beatroad");
    LogCapture log;
    SqliteStore store(unreachable);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "store: cannot open " + unreachable.string()));
    // Tells a caller that values will not last, since the setters below work as usual and give no
    // sign of it.
    EXPECT_FALSE(store.SavingProblem().empty());
    store.SetInt("DiamondKey", 40);
    store.SetString("Current_Character", "ninja");
    EXPECT_EQ(store.GetInt("DiamondKey"), 40);
    EXPECT_EQ(store.GetString("Current_Character"), "ninja");
    // The file standing in the way must not be replaced to make room for the folder.
    EXPECT_EQ(ReadBytes(dir / "blocked"), "a file, not a folder");
}

TEST_F(SqliteStoreTest, AFailedWriteLeavesTheStoreAgreeingWithItsFile) {
    SqliteStore store(file);
    store.SetInt("DiamondKey", 10);
    store.SetString("Current_Character", "default");
    fs::path journal = file.string() + "-wal";
    // Fatal, because the size of this journal is read below and asking for the size of a missing
    // file throws.
    ASSERT_TRUE(fs::exists(journal));

    EXPECT_EQ(store.SavingProblem(), "");
    LogCapture log;
    {
        // Commits append to the WAL journal; with no room to grow it every write fails.
        ::test::FileSizeLimit full(std::max(fs::file_size(file), fs::file_size(journal)));
        store.SetInt("DiamondKey", 500);
        store.SetString("Current_Character", "ninja");
        store.SetInt("BoughtKey_Song", 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "store: cannot write \"DiamondKey\""));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "store: cannot write \"Current_Character\""));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "store: cannot write \"BoughtKey_Song\""));

        // A failed write must not stay in the values kept in memory: the read gives 10 and not the
        // rejected 500, or the game would show something that is lost on the next start.
        EXPECT_EQ(store.GetInt("DiamondKey"), 10);
        EXPECT_EQ(store.GetString("Current_Character"), "default");
        EXPECT_FALSE(store.HasKey("BoughtKey_Song"));
        EXPECT_NE(store.SavingProblem(), "");
    }
    {
        // A second store opened beside the first has no remembered values of its own, so it shows
        // what the file really holds.
        SqliteStore fileView(file);
        EXPECT_EQ(fileView.GetInt("DiamondKey"), 10);
        EXPECT_EQ(fileView.GetString("Current_Character"), "default");
        EXPECT_FALSE(fileView.HasKey("BoughtKey_Song"));
    }
    // Once there is room again, writes go through.
    store.SetInt("DiamondKey", 500);
    EXPECT_EQ(store.GetInt("DiamondKey"), 500);
    EXPECT_EQ(SqliteStore(file).GetInt("DiamondKey"), 500);
}

TEST_F(SqliteStoreTest, AKilledWriterLosesNothingItHadSet) {
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    // The process splits before either side opens the store, because an SQLite connection must not
    // be carried across a fork.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The writer: reports each value only once its Set has returned.
        close(reports[0]);
        Log::SetEcho(false);
        SqliteStore store(file);
        for (int32_t i = 1; i < 1'000'000; ++i) {
            store.SetInt("counter", i);
            store.SetString("note_" + std::to_string(i), "value " + std::to_string(i));
            // The report goes out after both values were set, so a number in the pipe means that
            // its counter and its note were accepted. _exit ends the child without running the
            // test framework's cleanup a second time.
            if (write(reports[1], &i, sizeof i) != sizeof i) _exit(2);
        }
        _exit(0);
    }
    // The parent must give up its copy of the writing end, or the reads below would never see the
    // end of the pipe after the child is gone.
    close(reports[1]);
    int32_t last = 0;
    // Waits for 300 reports so that the kill lands in the middle of steady writing.
    while (last < 300 && read(reports[0], &last, sizeof last) == sizeof last) {}
    ASSERT_EQ(last, 300) << "the writer stopped before it was killed";
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // Reports sent between the last read and the kill are still in the pipe. Draining them raises
    // the bar to the last value the writer was told was kept.
    for (int32_t reported; read(reports[0], &reported, sizeof reported) == sizeof reported;) last = reported;
    close(reports[0]);

    LogCapture log;
    SqliteStore store(file);
    // A journal left by a killed process is a normal state: opening recovers from it without
    // reporting damage.
    EXPECT_TRUE(log.Lines().empty());
    // The counter may be one ahead: the kill can land between a Set and its report.
    EXPECT_GE(store.GetInt("counter"), last);
    // With 300 as the last report, the child may have set the counter to 301 and died before
    // reporting it, but cannot have reached 302.
    EXPECT_LE(store.GetInt("counter"), last + 1);
    for (int32_t i = 1; i <= last; ++i)
        ASSERT_EQ(store.GetString("note_" + std::to_string(i)), "value " + std::to_string(i)) << i;
}

// A purchase as one commit; the long text spreads it over several pages, so its commit is
// several file writes.
StoreWrites Purchase() {
    return StoreWrites()
        .SetInt("DiamondKey", 350)
        .SetInt("UnlockCharacterKey_surfer", 1)
        .SetString("Current_Character", "surfer")
        .SetString("NewHotData", std::string(9000, 'x'));
}

void ExpectBeforeOrAfterPurchase(KeyValueStore& store, const std::string& where) {
    // One value decides which side of the purchase the store is on, and the other three must then
    // agree with it. Any mixture, such as diamonds spent but no character unlocked, fails.
    const bool after = store.GetInt("DiamondKey") == 350;
    EXPECT_EQ(store.GetInt("DiamondKey"), after ? 350 : 500) << where;
    EXPECT_EQ(store.GetInt("UnlockCharacterKey_surfer"), after ? 1 : 0) << where;
    EXPECT_EQ(store.GetString("Current_Character"), after ? "surfer" : "default") << where;
    EXPECT_EQ(store.GetString("NewHotData"), after ? std::string(9000, 'x') : "[]") << where;
}

void SeedBeforePurchase(const fs::path& file) {
    // Closed on return, so the starting values are in the file before a child process or another
    // store opens it.
    SqliteStore store(file);
    store.SetInt("DiamondKey", 500);
    store.SetString("Current_Character", "default");
    store.SetString("NewHotData", "[]");
}

TEST_F(SqliteStoreTest, ACommitKilledBeforeAnyOfItsWritesIsKeptWholeOrNotAtAll) {
    int writes = 0;
    // Each round starts over and kills the child one file write later than the round before, so
    // every point at which the commit could be cut short is tried.
    for (int n = 1; n < 100; ++n) {
        // Removes the folder along with the store and its journal; seeding creates it again.
        fs::remove_all(dir.Path());
        SeedBeforePurchase(file);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Log::SetEcho(false);
            SqliteStore store(file);
            // Armed only after the store is open, so that n counts the writes of the commit and
            // not those of opening.
            StoreFaults::Arm(StoreFaults::Fault::Kill, n);
            _exit(store.Commit(Purchase()) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        LogCapture log;
        SqliteStore store(file);
        EXPECT_EQ(store.IntegrityCheck(), "ok");
        EXPECT_TRUE(log.Lines().empty());
        const std::string where = "killed before write " + std::to_string(n);
        ExpectBeforeOrAfterPurchase(store, where);
        // A child that exits by itself made fewer than n writes, so the purchase went through
        // whole and there is nothing further to interrupt.
        if (!WIFSIGNALED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_EQ(store.GetInt("DiamondKey"), 350) << "a commit that returned is kept";
            break;
        }
        EXPECT_EQ(store.GetInt("DiamondKey"), 500) << where << ": a commit cut short keeps nothing";
        writes = n;
    }
    // Guards the test itself: if the commit were a single write, the loop would end early and
    // prove nothing about a commit cut in the middle.
    EXPECT_GE(writes, 3) << "the commit spans several file writes";
}

TEST_F(SqliteStoreTest, ACommitFailingOnAFullDiskKeepsNothingAndChangesNoRead) {
    for (int n = 1;; ++n) {
        // Ends the test if the fault never stops firing, since the loop has no other limit.
        ASSERT_LT(n, 100);
        fs::remove_all(dir.Path());
        SeedBeforePurchase(file);
        SqliteStore store(file);
        // Puts an absence into the store's memory, so the checks below also cover a remembered
        // miss across a failed commit.
        store.GetInt("UnlockCharacterKey_surfer"); // remembered as absent
        StoreFaults::Arm(StoreFaults::Fault::DiskFull, n);
        LogCapture log;
        const bool kept = store.Commit(Purchase());
        // Asked before the fault is disarmed. If it did not fire, the commit needed fewer than n
        // writes and all the failing positions have been tried.
        const bool failed = StoreFaults::Fired();
        StoreFaults::Disarm();
        if (!failed) {
            EXPECT_TRUE(kept);
            break;
        }
        const std::string where = "disk full from write " + std::to_string(n);
        EXPECT_FALSE(kept) << where;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "store: cannot write")) << where;
        EXPECT_NE(store.SavingProblem(), "") << where;
        EXPECT_EQ(store.GetInt("DiamondKey"), 500) << where;
        ExpectBeforeOrAfterPurchase(store, where);
        // The first store may answer from memory, so a newly opened one confirms that the file
        // kept nothing either.
        SqliteStore reopened(file);
        EXPECT_EQ(reopened.GetInt("DiamondKey"), 500) << where;
        ExpectBeforeOrAfterPurchase(reopened, where);
        // With room again the same commit goes through.
        EXPECT_TRUE(store.Commit(Purchase())) << where;
        EXPECT_EQ(SqliteStore(file).GetInt("UnlockCharacterKey_surfer"), 1) << where;
    }
}

TEST_F(SqliteStoreTest, EachBackupIsOneFileAndKeepsTheOneBefore) {
    {
        SqliteStore store(file);
        store.SetInt("DiamondKey", 500);
        EXPECT_TRUE(store.KeepBackup());
        // Sets up three different states: 500 in the older backup, 600 in the newer one and 700 in
        // the store alone, so each file can be told apart by its diamonds.
        store.SetInt("DiamondKey", 600);
        store.SetString("Current_Character", "ninja");
        EXPECT_TRUE(store.KeepBackup());
        EXPECT_EQ(store.GetInt("DiamondKey"), 600) << "the store goes on as it was";
        store.SetInt("DiamondKey", 700);
    }
    const fs::path backup = dir / "store.backup.db", previous = dir / "store.backup.previous.db";
    // A leftover journal would mean that part of the backup lives outside its one file.
    for (const char* side : {"-wal", "-journal", "-shm"}) EXPECT_FALSE(fs::exists(backup.string() + side)) << side;
    // Each backup stands alone: a copy of its one file holds everything.
    test::TempDir elsewhere;
    fs::copy_file(backup, elsewhere / "copy.db");
    SqliteStore copy(elsewhere / "copy.db", SqliteStore::Access::ReadOnly);
    EXPECT_EQ(copy.GetInt("DiamondKey"), 600);
    EXPECT_EQ(copy.GetString("Current_Character"), "ninja");
    EXPECT_EQ(copy.IntegrityCheck(), "ok");
    EXPECT_EQ(SqliteStore(previous, SqliteStore::Access::ReadOnly).GetInt("DiamondKey"), 500);
    // No half-made file may be left beside the finished backup.
    EXPECT_FALSE(fs::exists(backup.string() + ".new"));
}

TEST_F(SqliteStoreTest, ABackupThatCannotBeWrittenLeavesBothBackupsAsTheyWere) {
    SqliteStore store(file);
    store.SetInt("DiamondKey", 500);
    ASSERT_TRUE(store.KeepBackup());
    store.SetInt("DiamondKey", 600);
    ASSERT_TRUE(store.KeepBackup());
    // The very first write fails, at a time when both backups exist and could be lost by renaming
    // them too early.
    StoreFaults::Arm(StoreFaults::Fault::DiskFull, 1);
    LogCapture log;
    EXPECT_FALSE(store.KeepBackup());
    StoreFaults::Disarm();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "store: cannot back up"));
    // Still 600 and 500: the older backup was not pushed out by a newer one that never came to be.
    EXPECT_EQ(SqliteStore(store.BackupPath(), SqliteStore::Access::ReadOnly).GetInt("DiamondKey"), 600);
    EXPECT_EQ(SqliteStore(store.PreviousBackupPath(), SqliteStore::Access::ReadOnly).GetInt("DiamondKey"), 500);
    EXPECT_FALSE(fs::exists(store.BackupPath().string() + ".new"));
}

// A store of 700 diamonds whose header was overwritten (not one value can be saved from it),
// with a backup of 600 and the one before of 500, either of them damaged or missing.
struct Restore {
    const char* name;
    // False means that the start of that backup is overwritten before the store is opened again.
    bool newestSound, previousSound;
    bool newestThere = true;
    int32_t diamonds; // after the store is opened again
    bool restored;
};

// The 700 diamonds appear in no row, since that value was set after the last backup. With neither
// backup usable the store starts empty and reads 0.
const Restore kRestores[] = {
    {"FromTheNewestBackup", true, true, true, 600, true},
    {"FromTheOneBeforeWhenTheNewestIsDamaged", false, true, true, 500, true},
    {"FromTheOneBeforeWhenTheNewestIsMissing", true, true, false, 500, true},
    {"NothingWhenBothAreDamaged", false, false, true, 0, false},
};

class SqliteStoreRestoreTest : public SqliteStoreTest, public ::testing::WithParamInterface<Restore> {};

void Overwrite(const fs::path& file, size_t bytes) {
    std::string content = ReadBytes(file);
    // Stops at the end of a short file, so the length never changes and the rest of the content
    // stays.
    for (size_t i = 0; i < bytes && i < content.size(); ++i) content[i] = 'X';
    WriteBytes(file, content);
}

TEST_P(SqliteStoreRestoreTest, AStoreThatCannotBeSalvagedIsRestoredFromTheNewestSoundBackup) {
    const Restore& c = GetParam();
    fs::path newest, previous;
    {
        SqliteStore store(file);
        store.SetInt("DiamondKey", 500);
        // Never changed afterwards, so it is in both backups and shows that a restore brings back
        // more than the diamonds.
        store.SetInt("TutorialKey", 1);
        ASSERT_TRUE(store.KeepBackup());
        store.SetInt("DiamondKey", 600);
        ASSERT_TRUE(store.KeepBackup());
        store.SetInt("DiamondKey", 700);
        newest = store.BackupPath();
        previous = store.PreviousBackupPath();
    }
    // An SQLite file begins with a 100-byte header; without it the file does not open as a
    // database and no row can be read.
    Overwrite(file, 100);
    if (!c.newestSound) Overwrite(newest, 100);
    if (!c.previousSound) Overwrite(previous, 4096 * 2);
    if (!c.newestThere) fs::remove(newest);
    const fs::path used = c.newestThere && c.newestSound ? newest : previous;
    // Taken before the store is opened, because the restore has to report when the backup was
    // made, in whole Unix seconds, and not when it was put back.
    const int64_t madeAt = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::file_clock::to_sys(fs::last_write_time(used)).time_since_epoch())
                               .count();

    LogCapture log;
    SqliteStore store(file);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("DiamondKey"), c.diamonds);
    EXPECT_EQ(store.GetInt("TutorialKey"), c.restored ? 1 : 0);
    EXPECT_EQ(store.IntegrityCheck(), "ok");
    // Set even when no backup helped, so a caller learns of the loss in both cases and tells them
    // apart by the restored flag.
    ASSERT_TRUE(store.LostProgress().has_value());
    EXPECT_EQ(store.LostProgress()->restored, c.restored);
    if (c.restored) {
        EXPECT_EQ(store.LostProgress()->backupUnixSeconds, madeAt);
        EXPECT_TRUE(
            log.Contains(LogLevel::Warning, "store: the progress was restored from the backup " + used.string()));
    } else {
        EXPECT_TRUE(log.Contains(LogLevel::Error, "store: no backup could restore the progress"));
    }
    store.SetInt("DiamondKey", 20);
    EXPECT_EQ(SqliteStore(file).GetInt("DiamondKey"), 20) << "the restored store keeps what is written next";
}

INSTANTIATE_TEST_SUITE_P(Backups, SqliteStoreRestoreTest, ::testing::ValuesIn(kRestores),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(SqliteStoreTest, AStoreWithValuesLeftToSaveIsNotRestored) {
    {
        SqliteStore store(file);
        for (int i = 0; i < 200; ++i) store.SetString("ScoreKey_" + std::to_string(i), std::string(100, 'a'));
        ASSERT_TRUE(store.KeepBackup());
        // Set after the backup, which therefore holds no diamonds at all. If the backup were used,
        // this key would read 0.
        store.SetInt("DiamondKey", 700);
    }
    // Spares the leaf with the diamonds, so that the newer value can still be read out of the
    // damaged file.
    DamageALeafWithout(file, "DiamondKey", 16);
    SqliteStore store(file);
    EXPECT_EQ(store.GetInt("DiamondKey"), 700) << "what was saved is newer than any backup";
    // Salvaged rows take precedence over a backup, and nothing is reported as lost although the
    // damaged leaf may have cost some scores.
    EXPECT_FALSE(store.LostProgress().has_value());
}

} // namespace
} // namespace engine
