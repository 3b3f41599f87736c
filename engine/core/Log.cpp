/*
 * Sends each line to stderr and then to the attached sinks, all through one shared state. The echo
 * switch and minimum level filter stderr alone. LogCapture is itself a sink, registered for as
 * long as it lives, and its queries search the lines gathered so far.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {

struct SinkEntry {
    int id;
    Log::Sink sink;
};

struct LogState {
    std::vector<SinkEntry> sinks;
    int nextId = 1;
    bool echo = true;
    LogLevel minimumEcho = LogLevel::Info;
};

// Built on the first call, so logging also works during static initialisation.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug: ";
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    }
    return "";
}

} // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    if (state.echo && level >= state.minimumEcho) {
        // The precision bounds the print, as a string_view need not end in a zero.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
    if (state.sinks.empty()) return;
    LogLine line{level, std::string(text)};
    // A sink may remove itself while we walk: iterate over a copy of the ids.
    for (size_t i = 0; i < state.sinks.size(); ++i) state.sinks[i].sink(line);
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    // Ids are not reused, so removing one twice does nothing.
    int id = state.nextId++;
    state.sinks.push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::SetEcho(bool echo) { State().echo = echo; }
void Log::SetMinimumEchoLevel(LogLevel level) { State().minimumEcho = level; }

// The sink holds this object's address, so the object must stay put until its destructor removes
// the sink.
LogCapture::LogCapture() : sinkId_(Log::AddSink([this](const LogLine& line) { lines_.push_back(line); })) {}

LogCapture::~LogCapture() { Log::RemoveSink(sinkId_); }

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    for (const LogLine& line : lines_)
        if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
    return false;
}

// Counts matching lines, not occurrences: a line holding the fragment twice adds one.
int LogCapture::Count(std::string_view fragment) const {
    int n = 0;
    for (const LogLine& line : lines_)
        if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

} // namespace engine
