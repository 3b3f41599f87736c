/*
 * Reads a script's text into a checked list of steps. Load reads the file and hands it to Parse;
 * Values splits the text into JSON values with their line numbers, and a StepReader turns each
 * value into one ScriptStep. The first fault ends the parse with a message and no script, so a
 * caller never gets part of one. Afterwards the steps are sorted by time, unless a frame step
 * marks the script as a recording. ToScreen and ToCanvasUnits convert points separately, as steps
 * keep canvas units.
 */
#include "engine/input/InputScript.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

using nlohmann::json;

// The one action a step names, or an error.
struct StepReader {
    // Both are references to the caller's objects, so a reader must not outlive the value it reads
    // or the step it fills.
    const json& object;
    ScriptStep& step;
    std::string error;

    // The caller must have checked that `name` exists, because indexing a const json with a
    // missing key is not allowed. The numbers' range is not checked here; Input clamps stick
    // positions when it applies them.
    bool Point(const char* name, ScriptStep::Kind kind) {
        const json& value = object[name];
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
            error = fmt::format("\"{}\" wants a pair [x, y]", name);
            return false;
        }
        step.kind = kind;
        step.point = {value[0].get<float>(), value[1].get<float>()};
        return true;
    }

    bool Frame() {
        const json& dt = object["dt"];
        // A frame without "music" reads as music time 0, while "dt" is required by the check
        // below.
        const json& music = object.contains("music") ? object["music"] : json(0.0);
        if (!dt.is_number() || !(dt.get<double>() > 0) || !music.is_number()) {
            error = "a frame wants \"dt\" (seconds, above 0) and \"music\" (seconds)";
            return false;
        }
        step.kind = ScriptStep::Kind::Frame;
        step.dt = dt.get<double>();
        step.music = music.get<double>();
        return true;
    }

    // The order of the tests decides when a step names several actions: one with both "tap" and
    // "key" is a tap and its key is ignored. "frame" comes last, so a line that also has an input
    // key never counts as a frame.
    bool Action() {
        if (object.contains("tap")) {
            if (!object["tap"].is_string() || object["tap"].get<std::string>().empty()) {
                error = "\"tap\" wants a button's label or \"#\" and its object's name";
                return false;
            }
            step.kind = ScriptStep::Kind::Tap;
            step.target = object["tap"].get<std::string>();
            return true;
        }
        if (object.contains("key")) {
            // A value that is not a string becomes nullopt, so it gets the same error as an
            // unknown name instead of an exception from get.
            std::optional<Key> key =
                object["key"].is_string() ? KeyFromName(object["key"].get<std::string>()) : std::nullopt;
            if (!key) {
                error = fmt::format("unknown key {}", object["key"].dump());
                return false;
            }
            step.kind = ScriptStep::Kind::Key;
            step.key = *key;
            return true;
        }
        if (object.contains("pad")) {
            std::optional<PadButton> button =
                object["pad"].is_string() ? PadButtonFromName(object["pad"].get<std::string>()) : std::nullopt;
            if (!button) {
                error = fmt::format("unknown gamepad button {}", object["pad"].dump());
                return false;
            }
            step.kind = ScriptStep::Kind::Pad;
            step.button = *button;
            return true;
        }
        if (object.contains("stick")) return Point("stick", ScriptStep::Kind::Stick);
        if (object.contains("down")) return Point("down", ScriptStep::Kind::Down);
        if (object.contains("move")) return Point("move", ScriptStep::Kind::Move);
        if (object.contains("up")) return Point("up", ScriptStep::Kind::Up);
        if (object.contains("wheel")) return Point("wheel", ScriptStep::Kind::Wheel);
        if (object.contains("frame")) return Frame();
        error =
            "a step wants one of \"tap\", \"key\", \"pad\", \"stick\", \"down\", \"move\", \"up\", \"wheel\" or \"frame\"";
        return false;
    }

    bool Read() {
        if (!object.is_object()) {
            error = "a step is a JSON object";
            return false;
        }
        // The type is tested before the value is fetched, since get<double>() throws on a string
        // or an object.
        if (!object.contains("at") || !object["at"].is_number() || object["at"].get<double>() < 0) {
            error = "a step wants \"at\": seconds since the start of the run, 0 or more";
            return false;
        }
        step.at = object["at"].get<double>();
        // Accepted with every kind of action, though its meaning is defined for taps.
        if (object.contains("optional")) {
            if (!object["optional"].is_boolean()) {
                error = "\"optional\" is true or false";
                return false;
            }
            step.optional = object["optional"].get<bool>();
        }
        return Action();
    }
};

// The steps of the text with the line (or array element) each came from.
std::optional<std::vector<std::pair<json, int>>> Values(std::string_view text, std::string& error) {
    std::vector<std::pair<json, int>> values;
    const size_t first = text.find_first_not_of(" \t\r\n");
    // The first character that is not blank picks the format: '[' means the whole text is one
    // array, anything else means one value per line.
    if (first != std::string_view::npos && text[first] == '[') {
        // The last argument turns exceptions off; bad JSON comes back as a discarded value, which
        // is tested next.
        json array = json::parse(text, nullptr, false);
        if (array.is_discarded() || !array.is_array()) {
            error = "script: not one JSON array of steps";
            return std::nullopt;
        }
        for (size_t i = 0; i < array.size(); ++i) values.emplace_back(std::move(array[i]), static_cast<int>(i) + 1);
        return values;
    }
    std::istringstream lines{std::string(text)};
    std::string line;
    // The number also rises for blank lines, so messages match what an editor shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        // '\r' counts as blank, so empty lines in files with Windows line ends are skipped too.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        json value = json::parse(line, nullptr, false);
        if (value.is_discarded()) {
            error = fmt::format("script: line {}: not JSON", number);
            return std::nullopt;
        }
        values.emplace_back(std::move(value), number);
    }
    return values;
}

} // namespace

// Text with no steps is valid and gives an empty script that is not a recording.
std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
    std::optional<std::vector<std::pair<json, int>>> values = Values(text, error);
    if (!values) return std::nullopt;
    InputScript script;
    for (const auto& [value, line] : *values) {
        ScriptStep step;
        step.line = line;
        StepReader reader{value, step, {}};
        if (!reader.Read()) {
            error = fmt::format("script: line {}: {}", line, reader.error);
            return std::nullopt;
        }
        // A single frame step anywhere makes the whole script a recording, which is known only
        // once all steps are read.
        script.recording_ = script.recording_ || step.kind == ScriptStep::Kind::Frame;
        script.steps_.push_back(std::move(step));
    }
    // A recording keeps its file order (each input before the frame it went into).
    if (!script.recording_)
        std::stable_sort(script.steps_.begin(), script.steps_.end(),
                         [](const ScriptStep& a, const ScriptStep& b) { return a.at < b.at; });
    return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "script: cannot read " + file.string();
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file puts the text stream in a failed state, but str() still returns "", so it
    // parses as an empty script.
    text << in.rdbuf();
    return Parse(text.str(), error);
}

Vector2 InputScript::ToScreen(Vector2 canvasUnits, Vector2 screenSize) {
    // The smaller ratio makes the whole canvas fit: at 1920 × 1080 the ratios are 1.78 and 0.5625,
    // so (540, 1400) lands on (303.75, 787.5).
    const float scale = std::min(screenSize.x / kReferenceSize.x, screenSize.y / kReferenceSize.y);
    return canvasUnits * scale;
}

Vector2 InputScript::ToCanvasUnits(Vector2 screenPixels, Vector2 screenSize) {
    // Must stay the same formula as in ToScreen, or recorded points would replay elsewhere. Both
    // screen sides must be above 0, because the scale is a divisor here.
    const float scale = std::min(screenSize.x / kReferenceSize.x, screenSize.y / kReferenceSize.y);
    return screenPixels * (1.0f / scale);
}

} // namespace engine
