/*
 * Logs two events to a file and reads them back line by line, each line parsed as a JSON object of
 * its own.
 */
#include "engine/platform/Analytics.h"

#include "support/TempDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(AnalyticsTest, EventsAreAppendedAsJsonLines) {
    test::TempDir folder;
    // The nested folder does not exist yet, so the logger has to create it.
    auto file = folder.Path() / "nested" / "analytics.jsonl";
    JsonLinesAnalytics analytics(file);
    analytics.LogEvent("impdau_inter_passed", {{"ImpdauPassed", 1}});
    // A second logger on the same file must append; truncating on opening would lose the first
    // event.
    JsonLinesAnalytics(file).LogEvent("impdau_reward_passed", {{"ImpdauPassed", 2}});

    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (nlohmann::json{{"event", "impdau_inter_passed"}, {"ImpdauPassed", 1}}));
    EXPECT_EQ(lines[1]["ImpdauPassed"], 2);
}

} // namespace
} // namespace engine
