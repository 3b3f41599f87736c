/*
 * Packs small zip archives into a temporary folder with AssetArchiveWriter and checks what
 * AssetArchive gives back: names, bytes, error texts and log lines. The tests get their archive
 * from the fixture's Pack, which writes to one fixed path; some then change the raw zip bytes on
 * disk before opening the file. A failed open or read is expected to show in the result, in
 * Error() and in the log, so a LogCapture has to exist before the call whose line is checked. The
 * writer tests also compare the file on disk and list the folder to catch leftovers.
 */
#include "engine/assets/AssetArchive.h"
#include "engine/assets/AssetArchiveWriter.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

namespace fs = std::filesystem;
using Compression = AssetArchiveWriter::Compression;

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Repeatable filler, so a test can rebuild the expected bytes with a second call. Byte i is bits
// 13 to 20 of the product: byte 0 is 0, byte 1 is 187, byte 2 is 119. Those bits lie below bit 32,
// so the width of size_t does not change them.
std::vector<uint8_t> PatternBytes(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
    return bytes;
}

// Binary mode keeps the bytes untranslated, which the header offsets and byte comparisons below
// depend on. A file that cannot be opened reads as an empty vector.
std::vector<uint8_t> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Starts at the highest byte and shifts down to the lowest, so 50 4b 03 04 gives 0x04034b50. The
// width may be at most 4, and at + width must lie inside the vector, because nothing is checked
// here.
uint32_t ReadLittleEndian(const std::vector<uint8_t>& bytes, size_t at, int width) {
    uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<size_t>(i)];
    return value;
}

class AssetArchiveTest : public ::testing::Test {
protected:
    AssetArchiveTest() {
        // mkdtemp writes over the X characters in place, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/beatroad-archive-XXXXXX";
        folder_ = mkdtemp(pattern);
    }
    // GoogleTest builds a new fixture for each test, so one test's archive is gone before the next
    // test starts.
    ~AssetArchiveTest() override { fs::remove_all(folder_); }

    // Writes the entries in the order given and returns the archive's path. The path is fixed, so
    // a second call in one test replaces the first archive. Its parent folders are not created
    // here, which leaves that to Write.
    fs::path Pack(std::vector<std::tuple<std::string, std::vector<uint8_t>, Compression>> entries) {
        AssetArchiveWriter writer;
        for (auto& [name, bytes, compression] : entries) writer.Add(name, bytes, compression);
        fs::path path = folder_ / "AssetBundles" / "Music" / "song.zip";
        // A fatal ASSERT needs a function that returns void, so a failed write is recorded here
        // and the test goes on.
        EXPECT_TRUE(writer.Write(path)) << writer.Error();
        return path;
    }

    // File names without their folders, from the whole tree under folder_. Directory iteration has
    // no set order, so a comparison with more than one name would need sorting first.
    std::vector<std::string> FolderContents() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder_))
            if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path folder_;
};

TEST_F(AssetArchiveTest, EntriesRoundTripInOrder) {
    std::vector<uint8_t> music = PatternBytes(1 << 20);
    // Zeros at the start, middle and end show up code that treats entry data as text ending at the
    // first zero.
    std::vector<uint8_t> withZeros = {0, 1, 0, 0, 255, 0};
    fs::path path = Pack({{"boss.mp3", music, Compression::Store},
                          {"Animator/boss.overrideController", Bytes("{\"states\":[]}"), Compression::Deflate},
                          {"zeros.bin", withZeros, Compression::Deflate},
                          {"empty.txt", {}, Compression::Store}});

    AssetArchive archive = AssetArchive::Open(path);
    ASSERT_TRUE(archive.IsOpen()) << archive.Error();
    EXPECT_EQ(archive.EntryNames(),
              (std::vector<std::string>{"boss.mp3", "Animator/boss.overrideController", "zeros.bin", "empty.txt"}));
    EXPECT_EQ(archive.Read("boss.mp3"), music);
    EXPECT_EQ(archive.Read("Animator/boss.overrideController"), Bytes("{\"states\":[]}"));
    EXPECT_EQ(archive.Read("zeros.bin"), withZeros);
    // An empty entry is a present but empty vector, distinct from the std::nullopt that a missing
    // entry gives.
    EXPECT_EQ(archive.Read("empty.txt"), std::vector<uint8_t>{});
    EXPECT_EQ(archive.Error(), "");
    EXPECT_EQ(FolderContents(), std::vector<std::string>{"song.zip"}); // no temporary file left
}

TEST_F(AssetArchiveTest, NamesAreLookedUpExactlyAndNeverAsPaths) {
    fs::path path = Pack({{"boss.mp3", Bytes("music"), Compression::Store}});
    AssetArchive archive = AssetArchive::Open(path);
    ASSERT_TRUE(archive.IsOpen());
    LogCapture log;
    // Near misses: other case, no extension, a leading "./", a relative path that leads from the
    // archive's folder to the archive itself, the empty name and an unknown name.
    for (const char* name : {"Boss.mp3", "boss", "./boss.mp3", "../Music/song.zip", "", "nope"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(archive.Contains(name));
        EXPECT_EQ(archive.Read(name), std::nullopt);
        EXPECT_NE(archive.Error().find(std::string("no entry \"") + name + "\""), std::string::npos) << archive.Error();
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "assets: " + path.string() + ": no entry \"nope\""));
    EXPECT_EQ(archive.Read("boss.mp3"), Bytes("music")); // a failed look-up leaves the archive usable
}

// Damage inside an entry's data is found by reading the entry to its end, and only that
// entry is lost.
class DamagedEntryTest : public AssetArchiveTest, public ::testing::WithParamInterface<Compression> {};

TEST_P(DamagedEntryTest, IsAnErrorAndOtherEntriesStillRead) {
    // Runs once per compression, since a stored and a deflated entry reveal damage in different
    // ways.
    Compression compression = GetParam();
    fs::path path = Pack({{"chart.json", PatternBytes(4000), compression}, {"cover.png", Bytes("cover"), compression}});
    std::vector<uint8_t> file = ReadFile(path);
    // The first entry's data follows its local header: 30 bytes, the name and the extra field.
    ASSERT_EQ(ReadLittleEndian(file, 0, 4), 0x04034b50u);
    // Offsets 26 and 28 hold the lengths of the name and the extra field. For "chart.json", 10
    // characters, and no extra field the data starts at 40.
    size_t dataStart = 30 + ReadLittleEndian(file, 26, 2) + ReadLittleEndian(file, 28, 2);
    // Offset 18 is the compressed size, which is the number of bytes the entry takes up in the
    // file.
    size_t dataSize = ReadLittleEndian(file, 18, 4);
    // Flips bits in four bytes from the middle of the data; XOR with a nonzero value is sure to
    // change each of them. The headers and the central directory stay intact, so Open still
    // succeeds and the damage appears on Read.
    for (size_t i = dataStart + dataSize / 2; i < dataStart + dataSize / 2 + 4; ++i) file[i] ^= 0x5a;
    WriteFile(path, file);

    AssetArchive archive = AssetArchive::Open(path);
    ASSERT_TRUE(archive.IsOpen()) << archive.Error();
    LogCapture log;
    EXPECT_EQ(archive.Read("chart.json"), std::nullopt);
    EXPECT_NE(archive.Error().find("entry \"chart.json\" is damaged"), std::string::npos) << archive.Error();
    // Changed stored bytes can be noticed by their checksum alone. Damaged deflate data may
    // already fail while inflating, so no exact cause is expected for it.
    if (compression == Compression::Store) {
        EXPECT_NE(archive.Error().find("CRC error"), std::string::npos) << archive.Error();
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is damaged"));
    EXPECT_EQ(archive.Read("cover.png"), Bytes("cover"));
}

INSTANTIATE_TEST_SUITE_P(Compressions, DamagedEntryTest, ::testing::Values(Compression::Store, Compression::Deflate),
                         [](const auto& test) { return test.param == Compression::Store ? "Stored" : "Deflated"; });

// Sets the uncompressed size the first entry of an archive declares, in its local header and
// in its central directory, as a crafted archive would.
void DeclareUncompressedSize(const fs::path& path, uint32_t size) {
    std::vector<uint8_t> file = ReadFile(path);
    // Writes the size as four little-endian bytes: 1000 becomes e8 03 00 00.
    auto put = [&](size_t at) {
        for (int i = 0; i < 4; ++i) file[at + static_cast<size_t>(i)] = static_cast<uint8_t>(size >> (8 * i));
    };
    // A fatal failure leaves this helper but not the test that called it.
    ASSERT_EQ(ReadLittleEndian(file, 0, 4), 0x04034b50u);
    // Offset 22 of the local header is the uncompressed size.
    put(22);
    // Looks past the fixed part of the local header for the first central directory record. The
    // bound keeps the four bytes written at at + 24 inside the file. The first match is taken, so
    // the packed data before it must not contain the same signature.
    for (size_t at = 30; at + 28 < file.size(); ++at) {
        if (ReadLittleEndian(file, at, 4) != 0x02014b50u) continue;
        put(at + 24);
        WriteFile(path, file);
        return;
    }
    FAIL() << "no central directory";
}

// Entries bigger than the reader allows, honest or lying about their size: each is refused
// with a clear error and never read whole, and the archive's other entries still read.
TEST_F(AssetArchiveTest, EntriesOverTheLimitAreRefused) {
    constexpr size_t kLimit = 64 * 1024;
    struct Case {
        const char* name;
        size_t holds;      // bytes the entry really inflates to
        uint32_t declares; // uncompressed size written in the archive; 0 keeps the true one
        const char* error;
    };
    // The first two are refused for the size they declare, the second although it holds just 1000
    // bytes. The third declares 1000, under the limit of 65536, so its real size of 1048576 comes
    // out during reading; here its message need only name the entry.
    const Case cases[] = {
        {"honest", 1 << 20, 0, "is 1048576 bytes, over the limit of 65536 bytes"},
        {"declares_four_gibibytes", 1000, 0xFFFFFFF0u, "is 4294967280 bytes, over the limit"},
        {"declares_less_than_it_holds", 1 << 20, 1000, "\"bomb.json\""},
    };
    for (const Case& c : cases) {
        // A run of one character deflates to a small fraction of its size, so the archive stays
        // small. Each case overwrites the previous archive.
        fs::path path = Pack({{"bomb.json", std::vector<uint8_t>(c.holds, '0'), Compression::Deflate},
                              {"ok.json", Bytes("{}"), Compression::Deflate}});
        if (c.declares != 0) DeclareUncompressedSize(path, c.declares);
        AssetArchive archive = AssetArchive::Open(path);
        ASSERT_TRUE(archive.IsOpen()) << c.name << ": " << archive.Error();
        LogCapture log;
        EXPECT_EQ(archive.Read("bomb.json", kLimit), std::nullopt) << c.name;
        EXPECT_NE(archive.Error().find(c.error), std::string::npos) << c.name << ": " << archive.Error();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "bomb.json")) << c.name;
    }
}

// Lying about the size gains a crafted entry nothing: reading stops one byte past the limit.
TEST_F(AssetArchiveTest, AnEntryThatHoldsMoreThanItDeclaresIsCutAtTheLimit) {
    fs::path path = Pack({{"bomb.json", std::vector<uint8_t>(1 << 20, '0'), Compression::Deflate}});
    DeclareUncompressedSize(path, 1000);
    AssetArchive archive = AssetArchive::Open(path);
    ASSERT_TRUE(archive.IsOpen()) << archive.Error();
    LogCapture log;
    // The limit of 524288 is half of what the entry holds and far above the 1000 it declares, so
    // the declared size alone cannot cause the refusal.
    EXPECT_EQ(archive.Read("bomb.json", 1 << 19), std::nullopt);
    EXPECT_NE(archive.Error().find("holds more than the limit of 524288 bytes (it declares 1000)"), std::string::npos)
        << archive.Error();
}

// The name picks how the test builds its file and also becomes part of the test's name; the error
// must match Error() exactly.
struct BadFile {
    const char* name;
    const char* error;
};

class BadArchiveFileTest : public AssetArchiveTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadArchiveFileTest, FailsToOpenWithAClearMessage) {
    std::string kind = GetParam().name;
    fs::path good = Pack({{"boss.mp3", PatternBytes(5000), Compression::Store}});
    fs::path path = folder_ / "bad.zip";
    // "missing" matches no branch, so nothing is created at the path.
    if (kind == "truncated") {
        std::vector<uint8_t> bytes = ReadFile(good);
        // A zip ends with a 22-byte end record when it has no comment, so losing 10 bytes breaks
        // the record a reader looks for first.
        bytes.resize(bytes.size() - 10);
        WriteFile(path, bytes);
    } else if (kind == "cut in half") {
        std::vector<uint8_t> bytes = ReadFile(good);
        // The 5000 stored bytes make up nearly the whole file, so the cut falls inside them and
        // the directory at the end is lost.
        bytes.resize(bytes.size() / 2);
        WriteFile(path, bytes);
    } else if (kind == "zero bytes") {
        WriteFile(path, {});
    } else if (kind == "garbage") {
        WriteFile(path, Bytes("<html>404 page from a captive portal</html>"));
    }
    LogCapture log;

    AssetArchive archive = AssetArchive::Open(path);

    EXPECT_FALSE(archive.IsOpen());
    EXPECT_EQ(archive.Error(), GetParam().error);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "assets: cannot open archive " + path.string() + ": " + GetParam().error));
}

INSTANTIATE_TEST_SUITE_P(Files, BadArchiveFileTest,
                         ::testing::Values(BadFile{"missing", "No such file"},
                                           BadFile{"truncated", "Not a zip archive"},
                                           BadFile{"cut in half", "Not a zip archive"},
                                           BadFile{"zero bytes", "Not a zip archive"},
                                           BadFile{"garbage", "Not a zip archive"}),
                         [](const auto& test) {
                             std::string name = test.param.name;
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // so "cut in half" becomes "cut_in_half".
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

TEST_F(AssetArchiveTest, EmptyArchiveOpensWithNoEntries) {
    // An archive without entries is valid to write and to open, unlike the file of zero bytes
    // above.
    fs::path path = Pack({});
    AssetArchive archive = AssetArchive::Open(path);
    ASSERT_TRUE(archive.IsOpen()) << archive.Error();
    EXPECT_EQ(archive.EntryNames(), std::vector<std::string>{});
    EXPECT_EQ(archive.Read("boss.mp3"), std::nullopt);
}

TEST_F(AssetArchiveTest, FailedWriteLeavesTheOldArchiveAlone) {
    fs::path path = Pack({{"boss.mp3", Bytes("old"), Compression::Store}});
    std::vector<uint8_t> before = ReadFile(path);

    AssetArchiveWriter repeated;
    repeated.Add("boss.mp3", Bytes("one"));
    // Add takes the repeated name without complaint; the clash is reported by Write.
    repeated.Add("boss.mp3", Bytes("two"));
    EXPECT_FALSE(repeated.Write(path));
    EXPECT_EQ(repeated.Error(), "two entries are named \"boss.mp3\"");

    AssetArchiveWriter unnamed;
    unnamed.Add("", Bytes("x"));
    EXPECT_FALSE(unnamed.Write(path));

    AssetArchiveWriter missingSource;
    // A source that cannot be read fails at once in AddFile and adds no entry, so Write is not
    // needed to find out.
    EXPECT_FALSE(missingSource.AddFile("boss.mp3", folder_ / "no-such.mp3"));
    EXPECT_EQ(missingSource.EntryCount(), 0u);

    // Byte for byte the same after both failed writes, and the listing below shows that they left
    // no partial file behind.
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(FolderContents(), std::vector<std::string>{"song.zip"});
}

TEST_F(AssetArchiveTest, WriteReplacesAnOlderArchive) {
    fs::path path = Pack({{"boss.mp3", Bytes("old"), Compression::Store}});
    // The source's file name differs from the entry name, which shows that the entry is named by
    // the first argument.
    fs::path source = folder_ / "new.mp3";
    WriteFile(source, Bytes("new music"));
    AssetArchiveWriter writer;
    ASSERT_TRUE(writer.AddFile("boss.mp3", source, Compression::Store));
    ASSERT_TRUE(writer.Write(path)) << writer.Error();

    AssetArchive archive = AssetArchive::Open(path);
    ASSERT_TRUE(archive.IsOpen());
    EXPECT_EQ(archive.Read("boss.mp3"), Bytes("new music"));
}

} // namespace
} // namespace engine
