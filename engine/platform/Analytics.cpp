/*
 * Copies each event's name and parameters during the call, into a line appended to a file or a
 * record in memory.
 */
#include "engine/platform/Analytics.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace engine {

void JsonLinesAnalytics::LogEvent(std::string_view name, std::initializer_list<AnalyticsParameter> parameters) {
    nlohmann::json line = {{"event", name}};
    // A repeated name keeps its last value here, while the recording logger keeps both.
    for (const AnalyticsParameter& p : parameters) line[std::string(p.name)] = p.value;
    // A folder that cannot be made shows up as a failed open, logged below.
    std::error_code ignored;
    std::filesystem::create_directories(file_.parent_path(), ignored);
    std::ofstream out(file_, std::ios::app);
    out << line.dump() << '\n';
    if (!out) Log::Error("analytics: cannot append to {}", file_.string());
}

void RecordingAnalytics::LogEvent(std::string_view name, std::initializer_list<AnalyticsParameter> parameters) {
    Event event{std::string(name), {}};
    for (const AnalyticsParameter& p : parameters) event.parameters.emplace_back(std::string(p.name), p.value);
    events_.push_back(std::move(event));
}

} // namespace engine
