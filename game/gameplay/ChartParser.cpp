#include "game/gameplay/ChartParser.h"

#include "game/gameplay/ChartScanner.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace game {
namespace {

using nlohmann::json;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// Chart numbers are single precision. A double beyond the float range becomes an infinity
// of its sign, as a float reader does; converting it directly would be undefined.
float ToSingle(double value) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (value > kMax) return std::numeric_limits<float>::infinity();
    if (value < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

template <typename Integer>
std::optional<int32_t> ToInt32(Integer value) {
    if (std::in_range<int32_t>(value)) return static_cast<int32_t>(value);
    return std::nullopt;
}

// Writers that keep every number as a double emit 16.0 for 16.
std::optional<int32_t> WholeToInt32(double value) {
    constexpr double kMin = std::numeric_limits<int32_t>::min();
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    if (value >= kMin && value <= kMax && std::trunc(value) == value) return static_cast<int32_t>(value);
    return std::nullopt;
}

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest says where.
std::string_view WithoutExceptionId(std::string_view what) {
    if (!what.empty() && what.front() == '[') {
        size_t end = what.find("] ");
        if (end != std::string_view::npos) return what.substr(end + 2);
    }
    return what;
}

// Messages quote at most this many bytes of the text, so a million-digit number or a broken
// string of a megabyte gives a line a person can read.
constexpr size_t kMostQuoted = 80;

std::string Shortened(std::string_view quoted) {
    if (quoted.size() <= kMostQuoted) return std::string(quoted);
    size_t cut = kMostQuoted;
    // Not in the middle of a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(quoted[cut]) & 0xC0) == 0x80) --cut;
    return std::string(quoted.substr(0, cut)) + "...";
}

// The message with its quote of `token` shortened.
std::string WithShortQuote(std::string_view message, std::string_view token) {
    const std::string quoted = "'" + std::string(token) + "'";
    const size_t at = message.find(quoted);
    if (at == std::string_view::npos) return std::string(message);
    return std::string(message.substr(0, at)) + "'" + Shortened(token) + "'" +
           std::string(message.substr(at + quoted.size()));
}

// Line and column (from 1) of the byte just before `offset`, as nlohmann counts them: the
// column is the number of bytes read on that line.
std::pair<size_t, size_t> LineAndColumn(std::string_view text, size_t offset) {
    offset = std::min(offset, text.size());
    const std::string_view before = text.substr(0, offset);
    const size_t lines = static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
    const size_t lineStart = before.rfind('\n');
    return {lines + 1, lineStart == std::string_view::npos ? offset : offset - lineStart - 1};
}

// A key the chart reads in one object, and which of the keys that match it holds the value.
// The exact name beats its case variants; among variants the first in byte order wins; a
// repeated key replaces its earlier value, as a JSON object keeps the last one. This gives
// the same choice as looking the key up in the finished object.
struct KeySlot {
    explicit KeySlot(std::string_view slotName) : name(slotName) {}

    // True when `key` names this slot and its value replaces the one held so far.
    bool Claim(std::string_view key) {
        const bool isExact = key == name;
        if (!isExact && !EqualsIgnoringCase(key, name)) return false;
        if (present && !isExact && (exact || key > heldKey)) return false;
        present = true;
        exact = isExact;
        heldKey.assign(key);
        error.clear();
        return true;
    }
    void Reset() {
        present = false;
        exact = false;
        heldKey.clear();
        error.clear();
    }
    void SetFirstError(std::string message) {
        if (error.empty()) error = std::move(message);
    }

    std::string_view name;
    bool present = false;
    bool exact = false;
    std::string heldKey;
    std::string error; // why the held value is refused; empty when it is good
};

// Reads the chart while the JSON is scanned, without building a document: the values of
// ignored keys are skipped, and a note entry goes straight into its section. Errors are
// kept with the key that holds the broken value, so a later key that wins the slot clears
// them; the scan runs to the end so that text which is not JSON is always refused as such.
class ChartReader final : public nlohmann::json_sax<json> {
public:
    explicit ChartReader(std::string_view text) : text_(text) {}

    ChartParseResult Finish(bool scanned) {
        if (!scanned) return Refuse(fmt::format("not JSON: {}", syntaxError_));
        if (!rootError_.empty()) return Refuse(rootError_);
        if (!song_.present) return Refuse("root: no song");
        if (!song_.error.empty()) return Refuse(song_.error);
        RootJsonItem chart;
        chart.song = std::move(songValue_);
        return {std::move(chart), {}};
    }

    bool null() override { return Unexpected(); }
    bool string(string_t&) override { return Unexpected(); }
    bool binary(binary_t&) override { return Unexpected(); }
    bool boolean(bool value) override {
        if (skipDepth_ > 0) return true;
        const Target target = BeginValue();
        if (target == Target::MustHit) {
            section_.mustHitSection = value;
        } else {
            WrongType(target);
        }
        return true;
    }
    bool number_integer(number_integer_t value) override { return Number(static_cast<double>(value), ToInt32(value)); }
    bool number_unsigned(number_unsigned_t value) override {
        return Number(static_cast<double>(value), ToInt32(value));
    }
    bool number_float(number_float_t value, const string_t&) override { return Number(value, WholeToInt32(value)); }

    bool start_object(std::size_t) override {
        if (EnterSkipped()) return true;
        switch (const Target target = BeginValue()) {
        case Target::Root: open_.push_back(Container::Root); break;
        case Target::Song: open_.push_back(Container::Song); break;
        case Target::Section: BeginSection(); break;
        default: SkipContainer(target); break;
        }
        return true;
    }
    bool key(string_t& key) override {
        if (skipDepth_ > 0) return true;
        pendingKey_ = ClaimKey(key);
        return true;
    }
    bool end_object() override {
        if (LeaveSkipped()) return true;
        const Container closed = open_.back();
        open_.pop_back();
        if (closed == Container::Section) EndSection();
        if (closed == Container::Song) EndSong();
        return true;
    }

    bool start_array(std::size_t) override {
        if (EnterSkipped()) return true;
        switch (const Target target = BeginValue()) {
        case Target::Notes: open_.push_back(Container::Notes); break;
        case Target::SectionNotes: open_.push_back(Container::SectionNotes); break;
        case Target::Entry: BeginEntry(); break;
        default: SkipContainer(target); break;
        }
        return true;
    }
    bool end_array() override {
        if (LeaveSkipped()) return true;
        const Container closed = open_.back();
        open_.pop_back();
        if (closed == Container::Entry) EndEntry();
        return true;
    }

    bool parse_error(std::size_t offset, const std::string& token, const nlohmann::detail::exception& error) override {
        constexpr int kNumberOverflow = 406; // nlohmann's out_of_range id; its message has no place
        if (error.id == kNumberOverflow) {
            auto [line, column] = LineAndColumn(text_, offset);
            syntaxError_ = fmt::format("parse error at line {}, column {}: number overflow parsing '{}'", line, column,
                                       Shortened(token));
        } else {
            syntaxError_ = WithShortQuote(WithoutExceptionId(error.what()), token);
        }
        return false;
    }

private:
    // What the next value in the text is for.
    enum class Target { Root, Song, Notes, Section, SectionNotes, MustHit, LengthInStep, Entry, Number, Ignore };
    // The open arrays and objects the chart reads (skipped ones are only counted).
    enum class Container { Root, Song, Notes, Section, SectionNotes, Entry };

    static ChartParseResult Refuse(std::string error) { return {std::nullopt, std::move(error)}; }

    std::string Section() const { return fmt::format("section {}", sectionIndex_); }
    std::string Note() const { return fmt::format("section {}, note {}", sectionIndex_, noteIndex_); }

    Target ClaimKey(std::string_view key) {
        switch (open_.back()) {
        case Container::Root:
            if (!song_.Claim(key)) return Target::Ignore;
            songValue_ = {};
            notes_.Reset();
            return Target::Song;
        case Container::Song:
            if (!notes_.Claim(key)) return Target::Ignore;
            songValue_.notes.clear();
            sectionCount_ = 0;
            return Target::Notes;
        case Container::Section:
            if (sectionNotes_.Claim(key)) {
                section_.sectionNotes.clear();
                entriesError_.clear();
                noteCount_ = 0;
                return Target::SectionNotes;
            }
            if (mustHit_.Claim(key)) {
                section_.mustHitSection = false;
                return Target::MustHit;
            }
            if (lengthInStep_.Claim(key)) {
                section_.lengthInStep = 0;
                return Target::LengthInStep;
            }
            return Target::Ignore;
        default: return Target::Ignore; // arrays have no keys
        }
    }

    // The target of the value that starts now; numbers array elements as they come.
    Target BeginValue() {
        if (open_.empty()) return Target::Root;
        switch (open_.back()) {
        case Container::Notes: sectionIndex_ = sectionCount_++; return Target::Section;
        case Container::SectionNotes: noteIndex_ = noteCount_++; return Target::Entry;
        case Container::Entry: elementIndex_ = elementCount_++; return Target::Number;
        default: return pendingKey_;
        }
    }

    bool Unexpected() {
        if (skipDepth_ == 0) WrongType(BeginValue());
        return true;
    }

    bool Number(double value, std::optional<int32_t> asInt32) {
        if (skipDepth_ > 0) return true;
        const Target target = BeginValue();
        if (target == Target::Number) {
            entry_.push_back(ToSingle(value));
        } else if (target == Target::LengthInStep && asInt32) {
            section_.lengthInStep = *asInt32;
        } else {
            WrongType(target);
        }
        return true;
    }

    // Inside a skipped array or object only the depth is followed.
    bool EnterSkipped() {
        if (skipDepth_ == 0) return false;
        ++skipDepth_;
        return true;
    }
    bool LeaveSkipped() {
        if (skipDepth_ == 0) return false;
        --skipDepth_;
        return true;
    }

    void SkipContainer(Target target) {
        WrongType(target);
        skipDepth_ = 1;
    }

    void WrongType(Target target) {
        switch (target) {
        case Target::Root: rootError_ = "root: not an object"; break;
        case Target::Song: song_.error = "root: song is not an object"; break;
        case Target::Notes: notes_.error = "song: notes is not an array"; break;
        case Target::Section: notes_.SetFirstError(Section() + ": not an object"); break;
        case Target::SectionNotes: sectionNotes_.error = Section() + ": sectionNotes is not an array"; break;
        case Target::MustHit: mustHit_.error = Section() + ": mustHitSection is not a boolean"; break;
        case Target::LengthInStep: lengthInStep_.error = Section() + ": lengthInStep is not a 32-bit integer"; break;
        case Target::Entry: SetFirstEntriesError(Note() + ": not an array"); break;
        case Target::Number:
            // Elements from index 3 on are not read by the level: a non-number there is skipped.
            if (elementIndex_ < 3 && entryError_.empty())
                entryError_ = fmt::format("{}: element {} is not a number", Note(), elementIndex_);
            break;
        case Target::Ignore: break;
        }
    }

    void SetFirstEntriesError(std::string message) {
        if (entriesError_.empty()) entriesError_ = std::move(message);
    }

    void BeginSection() {
        open_.push_back(Container::Section);
        section_ = NoteSong{};
        sectionNotes_.Reset();
        mustHit_.Reset();
        lengthInStep_.Reset();
        entriesError_.clear();
    }

    void EndSection() {
        std::string error;
        if (!sectionNotes_.present) {
            error = Section() + ": no sectionNotes";
        } else if (!sectionNotes_.error.empty()) {
            error = sectionNotes_.error;
        } else if (!mustHit_.error.empty()) {
            error = mustHit_.error;
        } else if (!lengthInStep_.error.empty()) {
            error = lengthInStep_.error;
        } else {
            error = entriesError_;
        }
        if (error.empty()) {
            songValue_.notes.push_back(std::move(section_));
        } else {
            notes_.SetFirstError(std::move(error));
        }
    }

    void EndSong() {
        if (!notes_.present) {
            song_.error = "song: no notes";
        } else {
            song_.error = notes_.error;
        }
    }

    void BeginEntry() {
        open_.push_back(Container::Entry);
        entry_.clear();
        entryError_.clear();
        elementCount_ = 0;
    }

    void EndEntry() {
        if (elementCount_ < 3) {
            SetFirstEntriesError(Note() + ": fewer than 3 numbers");
        } else if (!entryError_.empty()) {
            SetFirstEntriesError(std::move(entryError_));
        } else {
            // One exact-size allocation per entry; entry_ stays as the reused scratch buffer.
            section_.sectionNotes.emplace_back(entry_.begin(), entry_.end());
        }
    }

    std::string_view text_; // for the place of an error
    std::vector<Container> open_;
    Target pendingKey_ = Target::Ignore;
    size_t skipDepth_ = 0; // depth inside a skipped array or object; 0 when reading

    std::string syntaxError_;
    std::string rootError_;

    KeySlot song_{"song"};
    SongJsonItem songValue_;
    KeySlot notes_{"notes"};
    size_t sectionCount_ = 0;
    size_t sectionIndex_ = 0;

    NoteSong section_;
    KeySlot sectionNotes_{"sectionNotes"};
    KeySlot mustHit_{"mustHitSection"};
    KeySlot lengthInStep_{"lengthInStep"};
    std::string entriesError_; // first broken entry of the held sectionNotes
    size_t noteCount_ = 0;
    size_t noteIndex_ = 0;

    std::vector<float> entry_; // numbers of the entry being read
    std::string entryError_;   // first element of the entry that is not a number
    size_t elementCount_ = 0;
    size_t elementIndex_ = 0;
};

} // namespace

ChartParseResult ChartParser::Parse(std::string_view text) {
    ChartReader quick(text);
    if (ChartScanner::Scan(text, quick)) return quick.Finish(true);
    // What the quick scanner leaves (escapes, non-ASCII text, broken JSON) is read in full.
    ChartReader full(text);
    const bool scanned = json::sax_parse(text.begin(), text.end(), &full);
    return full.Finish(scanned);
}

} // namespace game
