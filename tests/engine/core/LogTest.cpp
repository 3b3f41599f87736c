// The log's levels: every line reaches the captures, and stderr shows it with its level's
// prefix from the minimum echo level up; debug traces stay off the terminal by default.

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Log;
using engine::LogCapture;
using engine::LogLevel;

struct EchoCase {
    LogLevel level;
    const char* printed; // on stderr at the default echo level; "" for nothing
};

class LogTest : public ::testing::TestWithParam<EchoCase> {
protected:
    void TearDown() override { Log::SetMinimumEchoLevel(LogLevel::Info); }
};

TEST_P(LogTest, EchoesFromTheDefaultLevelUpWithItsPrefixAndCapturesEveryLine) {
    const EchoCase& c = GetParam();
    LogCapture capture;
    ::testing::internal::CaptureStderr();
    Log::Write(c.level, "menu: showable");
    const std::string printed = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(printed, c.printed);
    EXPECT_TRUE(capture.Contains(c.level, "menu: showable"));
}

INSTANTIATE_TEST_SUITE_P(Levels, LogTest,
                         ::testing::Values(EchoCase{LogLevel::Debug, ""}, EchoCase{LogLevel::Info, "menu: showable\n"},
                                           EchoCase{LogLevel::Warning, "warning: menu: showable\n"},
                                           EchoCase{LogLevel::Error, "error: menu: showable\n"}));

TEST(LogEchoTest, DebugLinesAreEchoedOnceTheLevelIsLowered) {
    Log::SetMinimumEchoLevel(LogLevel::Debug);
    ::testing::internal::CaptureStderr();
    Log::Debug("rainbow: {}", "active");
    const std::string printed = ::testing::internal::GetCapturedStderr();
    Log::SetMinimumEchoLevel(LogLevel::Info);

    EXPECT_EQ(printed, "debug: rainbow: active\n");
}

} // namespace
