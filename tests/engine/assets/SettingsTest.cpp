/*
 * Writes settings files into a temporary folder, loads them and checks the values, the defaults
 * and the log. Values come from three layers: the default passed to the getter, the loaded file,
 * and overrides made with Set, each taking the place of the one before. Faults in the file as a
 * whole are logged by Load, while a wrong type or range is logged by the getter. That decides
 * whether a test creates its LogCapture before loading or after.
 */
#include "engine/assets/Settings.h"

#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace engine {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    // Replaces the file from an earlier call. The unnamed stream is destroyed at the end of its
    // statement, which flushes and closes the file before Load reads it.
    Settings LoadText(const std::string& text) {
        std::ofstream(Settings::FileIn(dir_.Path())) << text;
        return Settings::Load(Settings::FileIn(dir_.Path()));
    }

    test::TempDir dir_;
};

TEST_F(SettingsTest, MissingFileGivesEveryDefaultWithoutComplaint) {
    LogCapture log;
    // No file was written, and a missing one counts as normal: nothing is logged, unlike for a
    // path that holds something unreadable.
    Settings settings = Settings::Load(Settings::FileIn(dir_.Path()));
    EXPECT_EQ(settings.GetString("remotePathAndroid", "file:///default/"), "file:///default/");
    EXPECT_EQ(settings.GetNumber("interstitialSeconds", 30), 30);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SettingsTest, FileValuesReplaceDefaultsAndOverridesReplaceTheFile) {
    Settings settings =
        LoadText(R"({"remotePathAndroid": "https://cdn.example/Android/", "testAds": true, "bannerHeight": 150})");
    EXPECT_EQ(settings.GetString("remotePathAndroid", "x"), "https://cdn.example/Android/");
    EXPECT_TRUE(settings.GetBool("testAds", false));
    EXPECT_EQ(settings.GetNumber("bannerHeight", 0), 150);
    // Changes the loaded object in memory and wins over the file's value for the same key.
    settings.Set("remotePathAndroid", "http://127.0.0.1:8080/Android/");
    EXPECT_EQ(settings.GetString("remotePathAndroid", "x"), "http://127.0.0.1:8080/Android/");
}

TEST_F(SettingsTest, WrongTypeIsAWarningAndReadsAsTheDefault) {
    Settings settings = LoadText(R"({"remotePathAndroid": 42})");
    // Created after loading, so the warning must come from GetString, the first point where the
    // wanted type is known.
    LogCapture log;
    EXPECT_EQ(settings.GetString("remotePathAndroid", "fallback"), "fallback");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "settings: \"remotePathAndroid\" should be a text"));
}

TEST_F(SettingsTest, FileThatIsNotOneObjectIsAnErrorAndIgnored) {
    // The first is not JSON at all; the other two are valid JSON, but an array and a text instead
    // of an object.
    for (const char* text : {"{ broken", "[1, 2]", "\"text\""}) {
        LogCapture log;
        Settings settings = LoadText(text);
        EXPECT_FALSE(settings.Has("remotePathAndroid")) << text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "is not one JSON object")) << text;
    }
}

// Anything at the settings path that cannot be read as a file: the defaults, and one error.
TEST_F(SettingsTest, WhatCannotBeReadAsAFileIsAnErrorAndGivesTheDefaults) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void(const fs::path& at)> make;
    };
    // Opening a named pipe for reading waits until something opens it for writing, so a Load that
    // simply opened the path would hang on the last case.
    const Case cases[] = {
        {"a folder", [](const fs::path& at) { fs::create_directory(at); }},
        {"a link to a folder",
         [this](const fs::path& at) {
             // The target must exist, or the link would dangle and be a different case.
             fs::create_directory(dir_ / "elsewhere");
             fs::create_directory_symlink(dir_ / "elsewhere", at);
         }},
        {"a named pipe", [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path at = Settings::FileIn(dir_.Path());
        // Clears what the previous case left. Removing a link does not remove its target, so
        // "elsewhere" is deleted separately.
        fs::remove_all(at);
        fs::remove_all(dir_ / "elsewhere");
        c.make(at);
        LogCapture log;
        Settings settings = Settings::Load(at);
        EXPECT_FALSE(settings.Has("remotePathAndroid"));
        EXPECT_EQ(settings.GetNumber("adsLoadSeconds", 1), 1);
        EXPECT_TRUE(
            log.Contains(LogLevel::Error, "settings: " + at.string() + " is not a file; the defaults are used"));
    }
}

TEST_F(SettingsTest, ANumberOutsideItsRangeIsHeldAtTheNearerEndWithAWarning) {
    Settings settings = LoadText(R"({"adsLoadSeconds": 1e308, "adsFillRate": -5, "adsRewardedSeconds": 3})");
    LogCapture log;
    // 1e308 is above the range and becomes 86400; below, -5 becomes 0, the lower end. Neither
    // falls back to the default of 1.
    EXPECT_EQ(settings.GetNumberIn("adsLoadSeconds", 1, 0, 86400), 86400);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "settings: \"adsLoadSeconds\" is 1e+308, outside 0 to 86400; 86400 is used"));
    EXPECT_EQ(settings.GetNumberIn("adsFillRate", 1, 0, 1), 0);
    EXPECT_EQ(settings.GetNumberIn("adsRewardedSeconds", 10, 0, 86400), 3);
    // The key is not in the file, so the default of 4 is returned without a warning.
    EXPECT_EQ(settings.GetNumberIn("adsAppOpenSeconds", 4, 0, 86400), 4);
    // Two values were out of range, so two lines: the value inside its range and the missing one
    // add none.
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(SettingsCurrentTest, InstalledSettingsAreCurrentForTheirLifetime) {
    // Current() works with nothing installed and then has no such key.
    EXPECT_FALSE(Settings::Current().Has("key"));
    Settings settings;
    settings.Set("key", "value");
    {
        ServiceScope<Settings> scope(settings);
        EXPECT_EQ(Settings::Current().GetString("key", ""), "value");
    }
    // Leaving the block ended the scope, so the settings are no longer current although the object
    // still exists.
    EXPECT_FALSE(Settings::Current().Has("key"));
}

} // namespace
} // namespace engine
