// Runs beatroad-tool pack and reads the archive it wrote back with AssetArchive, the way the
// game loads a downloaded song.
#include "engine/assets/AssetArchive.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Builds source files in a temporary folder, runs the pack subcommand on them through the shell,
// and compares exit code, printed text and the archive's contents with what is expected. Quoting
// wraps each argument in single quotes and writes an inner quote as '\'', so empty names,
// backslashes and spaces reach the tool unchanged. Successful archives are read back through
// AssetArchive; for failures the tests look at the error text and at what is left on disk.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Binary mode keeps zero bytes and line ends as they are, which the comparison of whole archives
// needs. A file that cannot be opened gives an empty string.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Each test gets its own folder_: sources go under src, and the tool's two output streams go to
// out.txt and err.txt beside it. Tests that count or compare files rely on this layout.
class PackCommandTest : public ::testing::Test {
protected:
    struct Run {
        int exitCode = -1;
        std::string out;
        std::string err;
    };

    // Standard output and standard error are kept apart, so a test can compare the printed entry
    // list exactly. Every call overwrites both files; the returned Run holds copies and stays
    // valid after the next call.
    Run Pack(const std::vector<std::string>& arguments) {
        std::string command = Quote(BEATROAD_TOOL_PATH) + " pack";
        for (const std::string& argument : arguments) command += " " + Quote(argument);
        command += " >" + Quote((folder_ / "out.txt").string()) + " 2>" + Quote((folder_ / "err.txt").string());
        int status = std::system(command.c_str());
        // std::system returns a wait status, not an exit code, so it is decoded here; -1 stands
        // for a shell that did not exit normally.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(folder_ / "out.txt"),
                ReadText(folder_ / "err.txt")};
    }

    // Creates the folders in between, so a relative name such as "anim/boss.json" works, and
    // returns the full path to hand to Pack.
    std::string Source(const std::string& relative, const std::string& content) {
        fs::path path = folder_ / "src" / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    test::TempDir folder_;
};

TEST_F(PackCommandTest, EntriesAreNamedAfterTheFilesUnlessRenamed) {
    // The explicit length of 10 matters: built from the literal alone, the string would end at the
    // zero byte after "ID3".
    std::string music = Source("boss.mp3", std::string("ID3\0\x01music", 10));
    std::string animator = Source("anim/boss.json", "{\"states\":[]}");
    std::string stage = Source("stage.json", "{\"objects\":[]}");
    fs::path output = folder_ / "server" / "Music" / "boss.zip";
    fs::create_directories(output.parent_path());

    // The n-th --name names the n-th file, wherever it stands on the line.
    Run run =
        Pack({output.string(), "--name", "boss.mp3", music, animator, "--name", "boss.overrideController", stage});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Two names for three files: boss.mp3 goes to the first, boss.overrideController to
    // anim/boss.json, and the third keeps its own name. Entries are listed in the order of the
    // files.
    EXPECT_EQ(run.out, "boss.mp3\nboss.overrideController\nstage.json\n");

    engine::AssetArchive archive = engine::AssetArchive::Open(output);
    ASSERT_TRUE(archive.IsOpen()) << archive.Error();
    EXPECT_EQ(archive.EntryNames(), (std::vector<std::string>{"boss.mp3", "boss.overrideController", "stage.json"}));
    EXPECT_EQ(archive.Read("boss.mp3"), Bytes(std::string("ID3\0\x01music", 10)));
    EXPECT_EQ(archive.Read("boss.overrideController"), Bytes("{\"states\":[]}"));
    EXPECT_EQ(archive.Read("stage.json"), Bytes("{\"objects\":[]}"));
}

TEST_F(PackCommandTest, StoreKeepsEntriesUncompressed) {
    // A long run of zero bytes deflates to a tiny fraction of its size, so the two archives cannot
    // be mistaken for each other by size.
    std::string silence = Source("silence.mp3", std::string(200000, '\0'));
    fs::path deflated = folder_ / "deflated.zip", stored = folder_ / "stored.zip";
    ASSERT_EQ(Pack({deflated.string(), silence}).exitCode, 0);
    ASSERT_EQ(Pack({stored.string(), silence, "--store"}).exitCode, 0);

    EXPECT_LT(fs::file_size(deflated), 10000u);
    // A stored entry takes its full 200000 bytes, and the zip headers come on top, hence strictly
    // greater.
    EXPECT_GT(fs::file_size(stored), 200000u);
    engine::AssetArchive archive = engine::AssetArchive::Open(stored);
    ASSERT_TRUE(archive.IsOpen()) << archive.Error();
    EXPECT_EQ(archive.Read("silence.mp3"), Bytes(std::string(200000, '\0')));
}

struct BadPack {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    std::vector<std::string> extraArguments; // after OUTPUT and the existing file a.json
    // Only a part of the message, searched for in standard error.
    const char* error;
};

class BadPackTest : public PackCommandTest, public ::testing::WithParamInterface<BadPack> {};

// A good archive is written first, so that the failing run has something to damage; its bytes are
// kept for the comparison afterwards.
TEST_P(BadPackTest, FailsAndLeavesTheOldArchive) {
    fs::path output = folder_ / "song.zip";
    std::string existing = Source("a.json", "{}");
    ASSERT_EQ(Pack({output.string(), existing}).exitCode, 0);
    std::string before = ReadText(output);
    std::vector<std::string> arguments = {output.string(), existing};
    // The parameters are built before any test has its temporary folder, so two marker words stand
    // for paths that are only known here. "SAME NAME" also creates src/other/a.json, whose base
    // name clashes with the first file's.
    for (const std::string& extra : GetParam().extraArguments)
        arguments.push_back(extra == "SAME NAME"  ? Source("other/a.json", "[]")
                            : extra == "A FOLDER" ? (folder_ / "src").string()
                                                  : extra);

    Run run = Pack(arguments);

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(GetParam().error), std::string::npos) << run.err;
    EXPECT_EQ(ReadText(output), before);
    // A half-written temporary archive left beside the output would make this five.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_.Path()), fs::directory_iterator()),
              4); // src, out, err, song.zip
}

// Besides clashes and unreadable inputs, the cases cover entry names that could point outside the
// folder an archive is unpacked to: parent steps, an absolute path and a backslash. With one file,
// a.json, a second --name has nothing to name.
INSTANTIATE_TEST_SUITE_P(
    Arguments, BadPackTest,
    ::testing::Values(
        BadPack{
            "missing_file", {"/nonexistent/boss.mp3"}, "cannot read /nonexistent/boss.mp3: No such file or directory"},
        BadPack{"same_base_name", {"SAME NAME"}, "two entries are named \"a.json\""},
        BadPack{"more_names_than_files", {"--name", "x", "--name", "y"}, "2 --name given for 1 files"},
        BadPack{"empty_name", {"--name", ""}, "an entry has an empty name"},
        BadPack{"folder_as_file", {"A FOLDER"}, "/src is a folder, not a file"},
        BadPack{"name_leaving_the_archive", {"--name", "../../evil"}, "entry name \"../../evil\" is refused"},
        BadPack{"absolute_name", {"--name", "/etc/evil"}, "entry name \"/etc/evil\" is refused"},
        BadPack{"backslash_name", {"--name", "..\\evil"}, "entry name \"..\\evil\" is refused"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(PackCommandTest, RefusesAnOutputFolderThatDoesNotExist) {
    fs::path output = folder_ / "missing" / "Music" / "song.zip";
    Run run = Pack({output.string(), Source("a.json", "{}")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("the folder " + (folder_ / "missing" / "Music").string() + " does not exist"),
              std::string::npos)
        << run.err;
    // Two levels are missing, and the check is on the upper one, so creating even part of the path
    // counts as a failure.
    EXPECT_FALSE(fs::exists(folder_ / "missing"));
}

} // namespace
