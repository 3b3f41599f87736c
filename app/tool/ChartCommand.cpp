// beatroad-tool chart PATH [--json]: builds the note timeline of a chart file the way a level
// does (ChartParser, then NoteTimeline; no tutorial substitution, no store) and prints it in
// timeline order: a line of column headings ("time(s) type pressTime mustHit": seconds of
// music, the lane 0 to 3 or another type, the chart's press time, a player's note), then one
// note per line; or as a JSON array with --json. Floats are printed in their shortest
// round-trip form.
#include "ToolCommand.h"

#include "game/gameplay/ChartParser.h"
#include "game/gameplay/NoteTimeline.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tool {
namespace {

// Charts are a few hundred KiB; anything beyond this is not a chart, and reading on would only
// fill memory (a device such as /dev/zero never ends).
constexpr size_t kMostChartBytes = size_t{64} << 20;

// The whole file, or the reason it cannot be read.
std::optional<std::string> ReadFile(const std::string& path, std::string& why) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char buffer[64 * 1024];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        if (text.size() + count > kMostChartBytes) {
            why = fmt::format("larger than {} MiB", kMostChartBytes >> 20);
            return std::nullopt;
        }
        text.append(buffer, count);
    }
    if (std::ferror(file.get())) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    return text;
}

// JSON has no infinities (a chart time beyond the float range reads as one): they are
// written as null so the output stays valid JSON.
std::string JsonNumber(float value) { return std::isfinite(value) ? fmt::format("{}", value) : "null"; }

void PrintLines(const std::vector<game::NoteData>& notes) {
    fmt::print("time(s) type pressTime mustHit\n");
    for (const game::NoteData& note : notes)
        fmt::print("{} {} {} {}\n", note.time, note.type, note.pressTime, note.mustHit);
}

void PrintJson(const std::vector<game::NoteData>& notes) {
    fmt::print("[");
    for (size_t i = 0; i < notes.size(); ++i) {
        const game::NoteData& note = notes[i];
        fmt::print("{}\n  {{\"time\": {}, \"type\": {}, \"pressTime\": {}, \"mustHit\": {}}}", i == 0 ? "" : ",",
                   JsonNumber(note.time), note.type, JsonNumber(note.pressTime), note.mustHit);
    }
    fmt::print("{}]\n", notes.empty() ? "" : "\n");
}

struct ChartOptions {
    std::string path;
    bool json = false;
};

int RunChart(const ChartOptions& options) {
    std::string why;
    std::optional<std::string> text = ReadFile(options.path, why);
    if (!text) return Fail(fmt::format("cannot read {}: {}", options.path, why));
    game::ChartParseResult parsed = game::ChartParser::Parse(*text);
    if (!parsed.Ok()) return Fail(fmt::format("{}: {}", options.path, parsed.error));

    const std::vector<game::NoteData> notes = game::NoteTimeline::Build(*parsed.chart);
    if (options.json) {
        PrintJson(notes);
    } else {
        PrintLines(notes);
    }
    std::fflush(stdout);
    return 0;
}

ToolAction SetUpChartCommand(CLI::App& command) {
    auto options = std::make_shared<ChartOptions>();
    command.add_option("path", options->path, "Chart file (JSON)")->required();
    command.add_flag("--json", options->json, "Print the timeline as a JSON array");
    return [options] { return RunChart(*options); };
}

const ToolCommand chartCommand{"chart", "Print the note timeline a chart gives a level", SetUpChartCommand};

} // namespace
} // namespace tool
