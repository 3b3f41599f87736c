/*
 * Checks how settings are read from a JSON file and how one set becomes the current one. The
 * fixture writes text to the path FileIn gives for a temporary directory, loads it and compares
 * lookups with the defaults passed by each caller. An absent file must stay silent, a wrongly
 * typed value must warn, and text that is not an object must log an error.
 */
#include "engine/assets/Settings.h"

#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace engine {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    Settings LoadText(const std::string& text) {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // Load opens it. A second call in one test overwrites the first text.
        std::ofstream(Settings::FileIn(dir_.Path())) << text;
        return Settings::Load(Settings::FileIn(dir_.Path()));
    }

    test::TempDir dir_;
};

TEST_F(SettingsTest, MissingFileGivesEveryDefaultWithoutComplaint) {
    LogCapture log;
    Settings settings = Settings::Load(Settings::FileIn(dir_.Path()));
    EXPECT_EQ(settings.GetString("remotePathAndroid", "file:///default/"), "file:///default/");
    EXPECT_EQ(settings.GetNumber("interstitialSeconds", 30), 30);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SettingsTest, FileValuesReplaceDefaultsAndOverridesReplaceTheFile) {
    Settings settings = LoadText(R"({"remotePathAndroid": "https://cdn.example/Android/", "testAds": true, "bannerHeight": 150})");
    EXPECT_EQ(settings.GetString("remotePathAndroid", "x"), "https://cdn.example/Android/");
    EXPECT_TRUE(settings.GetBool("testAds", false));
    EXPECT_EQ(settings.GetNumber("bannerHeight", 0), 150);
    settings.Set("remotePathAndroid", "http://127.0.0.1:8080/Android/");
    EXPECT_EQ(settings.GetString("remotePathAndroid", "x"), "http://127.0.0.1:8080/Android/");
}

TEST_F(SettingsTest, WrongTypeIsAWarningAndReadsAsTheDefault) {
    Settings settings = LoadText(R"({"remotePathAndroid": 42})");
    // Capturing starts after the load, so the expected warning has to come from GetString.
    LogCapture log;
    EXPECT_EQ(settings.GetString("remotePathAndroid", "fallback"), "fallback");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "settings: \"remotePathAndroid\" should be a text"));
}

TEST_F(SettingsTest, FileThatIsNotOneObjectIsAnErrorAndIgnored) {
    for (const char* text : {"{ broken", "[1, 2]", "\"text\""}) {
        // A fresh capture for each text keeps one text's error from passing the check for the
        // next.
        LogCapture log;
        Settings settings = LoadText(text);
        EXPECT_FALSE(settings.Has("remotePathAndroid")) << text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "is not one JSON object")) << text;
    }
}

TEST(SettingsCurrentTest, InstalledSettingsAreCurrentForTheirLifetime) {
    EXPECT_FALSE(Settings::Current().Has("key"));
    Settings settings;
    settings.Set("key", "value");
    {
        // The inner block ends the scope before the last check, while settings itself is still
        // alive.
        ServiceScope<Settings> scope(settings);
        EXPECT_EQ(Settings::Current().GetString("key", ""), "value");
    }
    EXPECT_FALSE(Settings::Current().Has("key"));
}

} // namespace
} // namespace engine
