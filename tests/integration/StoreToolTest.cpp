// beatroad-tool store against a real data folder: what the tool writes the game's store
// reads, and what it prints scripts can parse.
#include "engine/store/SqliteStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

// Runs the store commands of beatroad-tool as child processes on temporary data folders and checks
// exact output, error texts and what is left on disk. RunTool starts the process and collects its
// results; the fixture's Store and ExpectPrints and the free StoreIn put the data folder in front
// of the arguments. Some tests also open the same store through engine::SqliteStore, to show that
// the tool and the engine agree on its contents. ReadOnlyView provides a folder that cannot be
// written, for the test that only reads. The tool's processes run one after another, as RunTool
// waits for each to end.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Output and errors are kept apart, so tests can compare out exactly and still search err for a
// reason.
struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs beatroad-tool with `arguments` (no shell, so keys reach it byte for byte) and an
// environment of `environment` plus this process's own.
ToolRun RunTool(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {}) {
    test::TempDir scratch;
    // Both streams go to files instead of pipes, so the child cannot block on a full pipe while
    // the parent waits for it.
    const std::string outFile = (scratch / "out").string(), errFile = (scratch / "err").string();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    std::vector<std::string> argvStrings = {BEATROAD_TOOL_PATH};
    argvStrings.insert(argvStrings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of argvStrings, so that vector must not grow or change
    // from here until the spawn. The same holds for envStrings below.
    for (auto& argument : argvStrings) argv.push_back(argument.data());
    // posix_spawn finds the end of both arrays by a null pointer.
    argv.push_back(nullptr);
    // The given variables come first because getenv usually returns the first match: a passed TZ
    // then wins over one inherited from this process.
    std::vector<std::string> envStrings = environment;
    for (char** variable = environ; *variable; ++variable) envStrings.emplace_back(*variable);
    std::vector<char*> envp;
    for (auto& variable : envStrings) envp.push_back(variable.data());
    envp.push_back(nullptr);

    ToolRun run;
    pid_t pid = 0;
    // No PATH search takes place, so argv[0] has to be a usable path. The error comes back as the
    // return value, not in errno.
    int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << argv[0];
        return run;
    }
    int status = 0;
    // The files are read only after the child has ended, when its output is complete.
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto read = [](const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    run.out = read(outFile);
    run.err = read(errFile);
    return run;
}

std::vector<std::string> FolderListing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // directory_iterator has no defined order; sorting makes two listings comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// `folder` seen through a path this process cannot write to: a read-only bind mount where
// the test may mount (root ignores permission bits), otherwise the folder with its write
// permissions taken away.
class ReadOnlyView {
public:
    // Leaves Path() empty when root cannot mount, since taking permission bits away would not stop
    // root. Without root it changes the folder itself, so the folder stays unwritable for everyone
    // using it until the destructor runs.
    explicit ReadOnlyView(const fs::path& folder) : folder_(folder) {
        fs::create_directories(mountPoint_.Path() / "view");
        const fs::path view = mountPoint_ / "view";
        if (geteuid() == 0 && mount(folder.c_str(), view.c_str(), nullptr, MS_BIND, nullptr) == 0) {
            // Linux ignores the read-only flag when a bind mount is made, so a second call has to
            // remount it. Only the view becomes read-only; the original path stays writable.
            mounted_ = mount(nullptr, view.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
            // A view that stayed writable would be useless to the test, so it is taken down again.
            if (!mounted_) umount2(view.c_str(), MNT_DETACH);
        }
        if (mounted_) {
            path_ = view;
        } else if (geteuid() != 0) {
            // Clearing the bit on the files stops changes to their contents; clearing it on the
            // folder stops files from being created or removed in it. Only direct entries are
            // covered, not subfolders.
            for (const auto& entry : fs::directory_iterator(folder))
                fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::remove);
            fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
            path_ = folder;
        }
    }
    // Undoes whichever way the constructor took. The body runs before mountPoint_ is destroyed, so
    // the view is detached by then. In the other case only the folder gets its permissions back,
    // which is enough to delete the files in it.
    ~ReadOnlyView() {
        if (mounted_)
            umount2(path_.c_str(), MNT_DETACH);
        else if (!path_.empty())
            fs::permissions(folder_, fs::perms::owner_all);
    }
    // A copy would detach the view or restore the permissions a second time, possibly while the
    // other object is still in use.
    ReadOnlyView(const ReadOnlyView&) = delete;
    ReadOnlyView& operator=(const ReadOnlyView&) = delete;

    // Empty when this machine gives the test no way to make a folder read-only.
    const fs::path& Path() const { return path_; }

private:
    fs::path folder_;
    test::TempDir mountPoint_;
    fs::path path_;
    bool mounted_ = false;
};

class StoreToolTest : public ::testing::Test {
protected:
    // Takes the arguments by value, so the insertion leaves the caller's list alone. {"has", "K"}
    // becomes store --data <folder> has K.
    ToolRun Store(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"store", "--data", data.Path().string()});
        return RunTool(arguments);
    }
    // Compares the whole output, final newline included; commands that set a value are expected to
    // print nothing.
    void ExpectPrints(std::vector<std::string> arguments, const std::string& out) {
        ToolRun run = Store(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, out) << arguments.front() << " " << arguments.back();
    }

    test::TempDir data;
};

// Runs the command with TZ set to `zone`, so one stored moment can be written and read in
// different time zones.
ToolRun StoreIn(const test::TempDir& data, std::vector<std::string> arguments, const std::string& zone) {
    arguments.insert(arguments.begin(), {"store", "--data", data.Path().string()});
    return RunTool(arguments, {"TZ=" + zone});
}

// Quotes, SQL and characters outside ASCII in one key: it would break a statement pasted together
// from text, and shows any loss in encoding.
const std::string kTrickyKey = "it's \"quoted\"'; DROP TABLE entries; -- 曲 🎵";

TEST_F(StoreToolTest, WritesWhatTheGameReadsAndReadsItBack) {
    ExpectPrints({"set-int", "DiamondKey", "-250"}, "");
    ExpectPrints({"set-string", "Current_Character", "ninja"}, "");
    ExpectPrints({"set-string", kTrickyKey, "ключ"}, "");
    ExpectPrints({"set-string", "rainbowTime", "12"}, "");

    ExpectPrints({"get-int", "DiamondKey"}, "-250\n");
    ExpectPrints({"get-string", "Current_Character"}, "ninja\n");
    ExpectPrints({"get-string", kTrickyKey}, "ключ\n");
    ExpectPrints({"has", kTrickyKey}, "true\n");
    // A text that looks like a number stays a text.
    ExpectPrints({"get-int", "rainbowTime"}, "0\n");

    // Opened after the tool's processes have ended, so these values come from what they left on
    // disk.
    engine::SqliteStore game(engine::SqliteStore::PathIn(data.Path()));
    EXPECT_EQ(game.GetInt("DiamondKey"), -250);
    EXPECT_EQ(game.GetString(kTrickyKey), "ключ");
    EXPECT_EQ(game.GetString("rainbowTime"), "12");
}

TEST_F(StoreToolTest, AbsentKeysPrintTheirDefaults) {
    { engine::SqliteStore(engine::SqliteStore::PathIn(data.Path())); }
    // The statement above creates an empty store first, because reading commands refuse a folder
    // without one. The absent string prints as an empty line.
    ExpectPrints({"get-int", "ScoreKey_Song"}, "0\n");
    ExpectPrints({"get-string", "ScoreKey_Song"}, "\n");
    ExpectPrints({"has", "ScoreKey_Song"}, "false\n");
    ExpectPrints({"dump"}, "{}\n");
    // The folder option is accepted after the command's own arguments too.
    ToolRun dataLast = RunTool({"store", "get-int", "ScoreKey_Song", "--data", data.Path().string()});
    EXPECT_EQ(dataLast.exitCode, 0) << dataLast.err;
    EXPECT_EQ(dataLast.out, "0\n");
}

TEST_F(StoreToolTest, DumpIsOneJsonObjectWithNumbersAndStrings) {
    ExpectPrints({"set-int", "TutorialKey", "1"}, "");
    ExpectPrints({"set-int", "InterPassKey", "2147483647"}, "");
    // Looks like a number but was set as a string, so the dump must keep its quotes.
    ExpectPrints({"set-string", "IsNewDay", "-8585000000000000000"}, "");
    ExpectPrints({"set-string", kTrickyKey, ""}, "");

    ToolRun run = Store({"dump"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    nlohmann::json expected = {
        {"TutorialKey", 1}, {"InterPassKey", 2147483647}, {"IsNewDay", "-8585000000000000000"}, {kTrickyKey, ""}};
    // Comparing parsed values leaves key order and the style of escaping open.
    EXPECT_EQ(nlohmann::json::parse(run.out), expected);
}

TEST_F(StoreToolTest, RejectsValuesThatAreNotA32BitInteger) {
    ExpectPrints({"set-int", "TutorialKey", "1"}, "");
    // 2147483648 and -2147483649 lie one step outside the 32-bit range, at either end.
    for (const char* bad : {"abc", "2147483648", "-2147483649", "1.5"}) {
        ToolRun run = Store({"set-int", "DiamondKey", bad});
        EXPECT_NE(run.exitCode, 0) << bad;
    }
    // A refused value must leave no entry behind, not even a 0.
    ExpectPrints({"has", "DiamondKey"}, "false\n");
}

TEST_F(StoreToolTest, FailsWhenTheDataFolderCannotHoldAStore) {
    std::ofstream(data / "file") << "not a folder";
    ToolRun run = RunTool({"store", "--data", (data / "file").string(), "set-int", "DiamondKey", "5"});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find("store: cannot open"), std::string::npos) << run.err;
}

TEST_F(StoreToolTest, ReadingCommandsCreateNothingWhereThereIsNoStore) {
    // Two missing levels, so the check at the end also catches a parent folder created on the way.
    const fs::path missing = data / "nonexistent" / "x";
    for (std::vector<std::string> reading : {std::vector<std::string>{"dump"},
                                             {"get-int", "DiamondKey"},
                                             {"get-string", "K"},
                                             {"has", "K"},
                                             {"get-datetime", "K"}}) {
        reading.insert(reading.begin(), {"store", "--data", missing.string()});
        ToolRun run = RunTool(reading);
        // Index 3 is the command itself, behind the three inserted words.
        EXPECT_EQ(run.exitCode, 1) << reading[3];
        EXPECT_EQ(run.out, "") << reading[3];
        EXPECT_NE(run.err.find("has no store"), std::string::npos) << run.err;
    }
    EXPECT_FALSE(fs::exists(data / "nonexistent"));
}

// A player's folder on a read-only mount (or a full disk) can still be looked at.
TEST_F(StoreToolTest, ReadsAStoreItCannotWrite) {
    {
        // This store is closed at the end of the block, before the folder is listed and made
        // read-only.
        engine::SqliteStore game(engine::SqliteStore::PathIn(data.Path()));
        game.SetInt("DiamondKey", 777);
        game.SetString("Current_Character", "ninja");
    }
    const std::vector<std::string> before = FolderListing(data.Path());
    ReadOnlyView readOnly(data.Path());
    if (readOnly.Path().empty()) GTEST_SKIP() << "no way to make a folder read-only here";
    auto read = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"store", "--data", readOnly.Path().string()});
        return RunTool(arguments);
    };
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"get-int", "DiamondKey"}, "777\n"},
        {{"get-string", "Current_Character"}, "ninja\n"},
        {{"has", "DiamondKey"}, "true\n"},
    };
    for (const auto& [arguments, out] : cases) {
        ToolRun run = read(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, out) << arguments.front();
    }
    ToolRun dump = read({"dump"});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_EQ(nlohmann::json::parse(dump.out), (nlohmann::json{{"Current_Character", "ninja"}, {"DiamondKey", 777}}));
    // Reading must not leave extra files, such as a journal, beside the store.
    EXPECT_EQ(FolderListing(data.Path()), before);
}

TEST_F(StoreToolTest, DefaultsToTheXdgDataFolder) {
    ToolRun run = RunTool({"store", "set-int", "DiamondKey", "30"}, {"XDG_DATA_HOME=" + data.Path().string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Without --data the tool uses a beatroad folder inside XDG_DATA_HOME.
    EXPECT_EQ(engine::SqliteStore(engine::SqliteStore::PathIn(data / "beatroad")).GetInt("DiamondKey"), 30);
}

TEST_F(StoreToolTest, DateTimesAreStoredAsTheGameWritesThemAndReadInTheReadersZone) {
    // Paris is one hour ahead of UTC in December, so 09:30 there is 08:30 UTC.
    ToolRun set = StoreIn(data, {"set-datetime", "WheelTimeKey", "2026-12-22T09:30:00"}, "Europe/Paris");
    ASSERT_EQ(set.exitCode, 0) << set.err;
    // 08:30 UTC as ticks with the local mark (bit 63) set: a negative decimal text.
    ExpectPrints({"get-string", "WheelTimeKey"}, "-8584036786854775808\n");
    EXPECT_EQ(StoreIn(data, {"get-datetime", "WheelTimeKey"}, "Europe/Paris").out, "2026-12-22T09:30:00\n");
    // Tokyo is nine hours ahead of UTC: 08:30 becomes 17:30. The stored text stays the same and
    // only the reader's zone differs.
    EXPECT_EQ(StoreIn(data, {"get-datetime", "WheelTimeKey"}, "Asia/Tokyo").out, "2026-12-22T17:30:00\n");

    struct Case {
        std::vector<std::string> arguments;
        std::string reason;
    };
    // The second text has a space where the form wants a T. DiamondKey is absent as well, as this
    // test's folder is new and nothing here sets it.
    const Case failures[] = {
        {{"set-datetime", "K", "2026-13-01T00:00:00"}, "not a date-time of the form"},
        {{"set-datetime", "K", "2026-12-22 09:30:00"}, "not a date-time of the form"},
        {{"get-datetime", "absent"}, "no value under \"absent\""},
        {{"get-datetime", "DiamondKey"}, "no value under"},
    };
    for (const Case& c : failures) {
        ToolRun run = Store(c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.arguments.back();
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
    // Begins with digits but is not a number as a whole, so reading only the leading 12 would be
    // wrong.
    ExpectPrints({"set-string", "Garbled", "12x"}, "");
    EXPECT_NE(Store({"get-datetime", "Garbled"}).err.find("does not hold a date-time text"), std::string::npos);
}

} // namespace
