#pragma once
// The analytics event logger of the platform: named events with integer parameters.
// On the desktop, events are appended as JSON lines to a file in the persistent folder; in
// tests they are recorded in memory. Main thread only.

#include "engine/core/Service.h"

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct AnalyticsParameter {
    std::string_view name;
    int64_t value;
};

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void LogEvent(std::string_view name, std::initializer_list<AnalyticsParameter> parameters) = 0;
};

// One JSON object per line: {"event":"impdau_inter_passed","ImpdauPassed":1}.
class JsonLinesAnalytics final : public Analytics {
public:
    explicit JsonLinesAnalytics(std::filesystem::path file) : file_(std::move(file)) {}
    void LogEvent(std::string_view name, std::initializer_list<AnalyticsParameter> parameters) override;
    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
};

class RecordingAnalytics final : public Analytics {
public:
    struct Event {
        std::string name;
        std::vector<std::pair<std::string, int64_t>> parameters;
    };
    void LogEvent(std::string_view name, std::initializer_list<AnalyticsParameter> parameters) override;
    const std::vector<Event>& Events() const { return events_; }

private:
    std::vector<Event> events_;
};

inline Analytics& GetAnalytics() { return Service<Analytics>::Get(); }

} // namespace engine
