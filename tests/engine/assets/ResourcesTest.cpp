/*
 * Writes small files under two temporary resource roots and checks how Resources turns a path into
 * a file, text, bytes or JSON. The fixture installs its ResourceRoots as the current service, and
 * the static Resources calls find their roots through it. The last test runs without the fixture
 * and checks the default roots instead. Load calls report a missing resource by an empty result
 * and a logged error, while Exists answers without logging.
 */
#include "engine/assets/Resources.h"

#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& text) {
    // An ofstream does not create folders, so the parents have to exist before the file is opened.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Two roots, searched in order: "content" before "generated". A file beside them stands for
// everything outside the roots that a path must never reach.
class ResourcesTest : public ::testing::Test {
protected:
    ResourcesTest() {
        // "Json/shared" exists under both roots, and its text names the root, so a load shows
        // which one was used.
        WriteFile(dir_ / "content/Json/shared.json", "content");
        WriteFile(dir_ / "content/Sound Table.json", "{\"clips\": []}");
        WriteFile(dir_ / "content/Music/intro.mp3", "mp3 bytes");
        WriteFile(dir_ / "content/Notes/readme", "no extension");
        WriteFile(dir_ / "content/Both.txt", "text");
        WriteFile(dir_ / "content/Both.json", "json");
        WriteFile(dir_ / "content/Broken.json", "{ not json");
        WriteFile(dir_ / "generated/Json/shared.json", "generated");
        WriteFile(dir_ / "generated/Json/tutorial-easy.json", "chart");
        // Has a .json extension, so "../secret" would find it if paths could climb out of a root.
        WriteFile(dir_ / "secret.json", "outside");
    }

    // Order matters for these three members: roots_ takes its paths from dir_, and scope_ refers
    // to roots_. They are destroyed in reverse, so the service is uninstalled before the roots and
    // the folder go away. They are also built before the constructor body writes the files, so the
    // root folders need not exist when ResourceRoots is made.
    test::TempDir dir_;
    ResourceRoots roots_{{dir_ / "content", dir_ / "generated"}};
    ServiceScope<ResourceRoots> scope_{roots_};
};

TEST_F(ResourcesTest, PathsResolveInRootOrderAsGivenThenWithEachExtension) {
    struct Case {
        const char* path;
        const char* text;
    };
    const Case cases[] = {
        {"Json/shared", "content"},                                           // the first root wins
        {"Json/tutorial-easy", "chart"},                                      // only the second root has it
        {"Sound Table", "{\"clips\": []}"},                                   // spaces are part of the name
        {"Music/intro", "mp3 bytes"},       {"Music/intro.mp3", "mp3 bytes"}, // an extension may be given
        {"Notes/readme", "no extension"},   {"Both", "json"},                 // .json is tried before .txt
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Resources::Exists(c.path)) << c.path;
        EXPECT_EQ(Resources::LoadText(c.path), std::optional<std::string>(c.text)) << c.path;
    }
    // Bytes are found by the same rules as text, here by adding the .mp3 extension.
    std::optional<std::vector<uint8_t>> bytes = Resources::LoadBytes("Music/intro");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "mp3 bytes");
}

TEST_F(ResourcesTest, MissingResourceIsALoggedErrorAndNoResult) {
    LogCapture log;
    EXPECT_FALSE(Resources::Exists("Json/none"));
    // Has to come before LoadText, which adds a line to the same capture.
    EXPECT_TRUE(log.Lines().empty()) << "Exists only asks";
    EXPECT_FALSE(Resources::LoadText("Json/none"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "resources: no resource \"Json/none\""));
    // A folder is not a resource.
    EXPECT_FALSE(Resources::LoadBytes("Music"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "resources: no resource \"Music\""));
}

TEST_F(ResourcesTest, PathsNeverLeaveTheRoots) {
    // An absolute path: std::filesystem drops the root when one is appended to it, so joining
    // alone would reach the file. The extension is left off, as it would be tried too.
    const std::string outside = (dir_ / "secret").string();
    // "Json/../../secret" starts inside a root and then climbs out. "Json/.." leads back to the
    // root itself, which is a folder and so no resource.
    for (const std::string& path : {outside, std::string("../secret"), std::string("Json/../../secret"),
                                    std::string(".."), std::string("Json/.."), std::string("")}) {
        LogCapture log;
        EXPECT_FALSE(Resources::Exists(path)) << path;
        EXPECT_FALSE(Resources::LoadText(path)) << path;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "resources: no resource")) << path;
    }
    // Dots inside names are fine.
    EXPECT_TRUE(ResourceRoots::IsSafePath("Json/..hidden/a..b"));
}

TEST_F(ResourcesTest, JsonThatDoesNotParseIsALoggedError) {
    LogCapture log;
    // The file exists, so the message is about its content and differs from the one for a missing
    // resource.
    EXPECT_FALSE(Resources::LoadJson("Broken"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "resources: \"Broken\" is not valid JSON"));
    std::optional<nlohmann::json> table = Resources::LoadJson("Sound Table");
    ASSERT_TRUE(table);
    EXPECT_TRUE((*table)["clips"].is_array());
}

TEST(ResourcesDefaultTest, WithoutAnInstalledServiceTheBuildsContentAndGeneratedRootsAreUsed) {
    // The defaults apply only while no service is installed, so a scope still open from elsewhere
    // would make the checks below meaningless.
    ASSERT_FALSE(Service<ResourceRoots>::Has());
    const std::vector<fs::path>& roots = Resources::Roots().Roots();
    ASSERT_EQ(roots.size(), 2u);
    // Both folders are set by the build as macros. Content comes first, so it wins when both roots
    // hold the same resource.
    EXPECT_EQ(roots[0], fs::path(BEATROAD_CONTENT_DIR) / "Resources");
    EXPECT_EQ(roots[1], fs::path(BEATROAD_GENERATED_DIR) / "Resources");
}

} // namespace
} // namespace engine
