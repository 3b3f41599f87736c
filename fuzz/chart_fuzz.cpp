// Chart reading on arbitrary bytes: ChartParser then NoteTimeline, as a level does. Beyond
// "no crash, no undefined behaviour" it checks that the streaming parser agrees with a plain
// reading of the finished JSON document (ReferenceParse below: same keys, same choice among
// key variants, same first error), and that the timeline holds every entry in time order.
#include "game/gameplay/ChartParser.h"
#include "game/gameplay/NoteTimeline.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

using game::ChartParseResult;
using game::NoteSong;
using game::RootJsonItem;
using nlohmann::json;

// Folds only ASCII A to Z, so the result doesn't depend on the locale and other bytes must match
// exactly. Sizes are compared first, which keeps b[i] in bounds.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// Exact key, else the first case variant in the object's (byte) order.
const json* FindKey(const json& object, std::string_view key) {
    // The caller must have checked that this is an object: on a non-empty array without a match,
    // it.key() would throw. With "Song" and "SONG" present but no "song", a search for "song"
    // picks "SONG", because 'O' sorts before 'o'.
    if (auto exact = object.find(key); exact != object.end()) return &*exact;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (EqualsIgnoringCase(it.key(), key)) return &it.value();
    return nullptr;
}

// Converting a double beyond float's range is undefined behaviour, so such values become infinity
// before the cast: 1e39 gives infinity, -1e39 minus infinity.
float ToSingle(double value) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (value > kMax) return std::numeric_limits<float>::infinity();
    if (value < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// Accepts a number by its value, not its spelling: 16 and 16.0 both give 16, while 16.5 and
// 2147483648 give nothing. A double holds both int32_t limits exactly, so the range test before
// the cast keeps it defined.
std::optional<int32_t> ToInt32(const json& value) {
    if (value.is_number_unsigned()) {
        uint64_t v = value.get<uint64_t>();
        if (std::in_range<int32_t>(v)) return static_cast<int32_t>(v);
    } else if (value.is_number_integer()) {
        int64_t v = value.get<int64_t>();
        if (std::in_range<int32_t>(v)) return static_cast<int32_t>(v);
    } else if (value.is_number_float()) {
        double v = value.get<double>();
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max() && std::trunc(v) == v)
            return static_cast<int32_t>(v);
    }
    return std::nullopt;
}

// Returns the first error, or an empty string on success. The order of the checks is part of the
// contract, since the caller compares error texts: a section with no sectionNotes and a bad
// mustHitSection reports the missing notes. On an error `out` may be partly filled and must be
// dropped.
std::string ReadSection(const json& value, size_t s, NoteSong& out) {
    if (!value.is_object()) return fmt::format("section {}: not an object", s);
    const json* notes = FindKey(value, "sectionNotes");
    if (notes == nullptr) return fmt::format("section {}: no sectionNotes", s);
    if (!notes->is_array()) return fmt::format("section {}: sectionNotes is not an array", s);
    if (const json* mustHit = FindKey(value, "mustHitSection")) {
        if (!mustHit->is_boolean()) return fmt::format("section {}: mustHitSection is not a boolean", s);
        // Without the key, the field keeps the default NoteSong gives it; the same goes for
        // lengthInStep below.
        out.mustHitSection = mustHit->get<bool>();
    }
    if (const json* length = FindKey(value, "lengthInStep")) {
        std::optional<int32_t> steps = ToInt32(*length);
        if (!steps) return fmt::format("section {}: lengthInStep is not a 32-bit integer", s);
        out.lengthInStep = *steps;
    }
    for (size_t n = 0; n < notes->size(); ++n) {
        const json& entry = (*notes)[n];
        if (!entry.is_array()) return fmt::format("section {}, note {}: not an array", s, n);
        // The length is tested before any element's type, so [1, "a"] is reported as too short,
        // not as holding a non-number.
        if (entry.size() < 3) return fmt::format("section {}, note {}: fewer than 3 numbers", s, n);
        std::vector<float> numbers;
        for (size_t e = 0; e < entry.size(); ++e) {
            if (entry[e].is_number()) {
                // Only the first three elements must be numbers. Later ones of another type are
                // skipped and the rest close up: [100, 2, 0, "x", 5] becomes 100, 2, 0, 5.
                numbers.push_back(ToSingle(entry[e].get<double>()));
            } else if (e < 3) {
                return fmt::format("section {}, note {}: element {} is not a number", s, n, e);
            }
        }
        out.sectionNotes.push_back(std::move(numbers));
    }
    return {};
}

ChartParseResult ReferenceParse(std::string_view text) {
    json document;
    try {
        // Catches the library's base exception, because a number too large for a double, such as
        // 1e999, throws out_of_range rather than parse_error. Both count as "not JSON".
        document = json::parse(text);
    } catch (const json::exception&) {
        return {std::nullopt, "not JSON"};
    }
    if (!document.is_object()) return {std::nullopt, "root: not an object"};
    const json* song = FindKey(document, "song");
    if (song == nullptr) return {std::nullopt, "root: no song"};
    if (!song->is_object()) return {std::nullopt, "root: song is not an object"};
    const json* notes = FindKey(*song, "notes");
    if (notes == nullptr) return {std::nullopt, "song: no notes"};
    if (!notes->is_array()) return {std::nullopt, "song: notes is not an array"};
    RootJsonItem chart;
    for (size_t s = 0; s < notes->size(); ++s) {
        NoteSong section;
        std::string error = ReadSection((*notes)[s], s, section);
        // The first bad section refuses the whole chart, and the sections read before it are
        // thrown away. An empty notes array is valid and gives a chart with no sections.
        if (!error.empty()) return {std::nullopt, error};
        chart.song.notes.push_back(std::move(section));
    }
    return {std::move(chart), {}};
}

// Compares bytes, not values, so 0.0 and -0.0 differ. The empty test comes first because data() of
// an empty vector may be null, which memcmp must not be given even for zero bytes.
bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

// Counts are compared before the elements at each level, so indexing b by a's positions stays in
// bounds.
bool SameChart(const RootJsonItem& a, const RootJsonItem& b) {
    if (a.song.notes.size() != b.song.notes.size()) return false;
    for (size_t s = 0; s < a.song.notes.size(); ++s) {
        const NoteSong& x = a.song.notes[s];
        const NoteSong& y = b.song.notes[s];
        if (x.mustHitSection != y.mustHitSection || x.lengthInStep != y.lengthInStep) return false;
        if (x.sectionNotes.size() != y.sectionNotes.size()) return false;
        for (size_t n = 0; n < x.sectionNotes.size(); ++n)
            if (!SameBits(x.sectionNotes[n], y.sectionNotes[n])) return false;
    }
    return true;
}

// abort() ends the process, which the fuzzer records as a failing input; unlike assert, it also
// works in builds with NDEBUG.
void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "chart_fuzz: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ChartParseResult parsed = game::ChartParser::Parse(text);
    const ChartParseResult reference = ReferenceParse(text);

    // Must come first: once both agree, the code below may read both errors or dereference both
    // charts.
    Check(parsed.Ok() == reference.Ok(), "parser and reference disagree on validity");
    if (!parsed.Ok()) {
        Check(!parsed.error.empty(), "refused without a reason");
        // The reference gives no detail for a syntax error, so only the parser's prefix is
        // compared. Errors of structure must match word for word.
        if (reference.error == "not JSON") {
            Check(parsed.error.rfind("not JSON: ", 0) == 0, "syntax error not reported as such");
        } else {
            Check(parsed.error == reference.error, "different error from the reference");
        }
        return 0;
    }
    Check(SameChart(*parsed.chart, *reference.chart), "different chart from the reference");

    size_t entries = 0;
    for (const NoteSong& section : parsed.chart->song.notes) entries += section.sectionNotes.size();
    const std::vector<game::NoteData> notes = game::NoteTimeline::Build(*parsed.chart);
    Check(notes.size() == entries, "timeline lost or invented notes");
    // Equal times pass, so 100, 100, 250 is in order. Starting at 1 lets an empty or one-note
    // timeline through.
    for (size_t i = 1; i < notes.size(); ++i) Check(!(notes[i].time < notes[i - 1].time), "timeline out of order");

    // Works on a copy, as the call changes the vector in place and the loop below needs the notes
    // from before.
    std::vector<game::NoteData> reversed = notes;
    game::NoteTimeline::ReverseEnemyHit(reversed, 0.5f);
    // Fails only if a note that was mustHit no longer is; a note may become mustHit.
    for (size_t i = 0; i < notes.size(); ++i) Check(reversed[i].mustHit || !notes[i].mustHit, "player note lost");
    return 0;
}
