/*
 * Turns the parsed styles JSON into checked Style values and looks them up by name. Load reads the
 * file and passes the JSON to FromJson, which runs ReadStyle once for each style. ReadStyle and
 * its helpers hand every check to Require, which throws. FromJson catches that, logs the origin
 * and style name, and gives up the whole book, so a caller gets either all styles or none. The
 * scale and drum tables are built on first use and then only read.
 */
#include "tools/content/StyleBook.h"

#include "tools/content/JsonFile.h"

#include "engine/core/Log.h"

#include <stdexcept>

namespace content {
namespace {

using engine::Log;

// The wording in CheckPattern and the kick pattern in DefaultIntro spell out the same 16 steps, so
// they must change together with this number.
constexpr int kPatternSteps = 16;

// Semitones above the key note. Each scale has seven entries, which is why ReadStyle accepts
// progression degrees 0..6. A new scale also has to be added to the list in ReadStyle's error
// message.
const std::map<std::string, std::vector<int>>& Scales() {
    // One static map returned by reference, so that the find() and end() of two separate calls
    // belong to the same container and may be compared.
    static const std::map<std::string, std::vector<int>> scales = {
        {"major", {0, 2, 4, 5, 7, 9, 11}},         {"minor", {0, 2, 3, 5, 7, 8, 10}},
        {"dorian", {0, 2, 3, 5, 7, 9, 10}},        {"mixolydian", {0, 2, 4, 5, 7, 9, 10}},
        {"harmonicMinor", {0, 2, 3, 5, 7, 8, 11}},
    };
    return scales;
}

// General MIDI percussion keys by the names used in styles.json.
const std::map<std::string, int>& DrumKeys() {
    // ReadDrums and StyleBook::DrumKey both look names up here, so a voice added to this table is
    // known to both. Names are case-sensitive.
    static const std::map<std::string, int> keys = {
        {"kick", 36},     {"rim", 37},    {"snare", 38},      {"clap", 39},    {"hat", 42},
        {"pedalHat", 44}, {"tomLow", 45}, {"openHat", 46},    {"tomMid", 47},  {"crash", 49},
        {"tomHigh", 50},  {"ride", 51},   {"tambourine", 54}, {"cowbell", 56}, {"shaker", 70},
    };
    return keys;
}

// A content error: caught by FromJson, which logs it with the file and style it came from.
struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throwing lets the nested readers stop at the first bad value without passing a status back up.
// The text in `what` is built before the call even when the condition holds.
void Require(bool condition, const std::string& what) {
    if (!condition) throw ContentError(what);
}

// Checks length first, then letters. `what` is the path of the value inside the style, such as
// "grooves[1].snare", so the logged line leads straight to it.
void CheckPattern(const std::string& pattern, const std::string& allowed, const std::string& what) {
    Require(pattern.size() == kPatternSteps, what + " must have 16 steps, has " + std::to_string(pattern.size()));
    Require(pattern.find_first_not_of(allowed) == std::string::npos,
            what + " may only use the letters \"" + allowed + "\": " + pattern);
}

// The fallback goes through the same range check as a value from the file. An out-of-range
// fallback therefore makes the key compulsory: ReadPart passes -1 for "program", and a part
// without one fails with "bass.program must be 0..127".
int ReadMidi(const nlohmann::json& object, const char* key, int fallback, const std::string& what) {
    int value = object.value(key, fallback);
    Require(value >= 0 && value <= 127, what + "." + key + " must be 0..127");
    return value;
}

// Reads one instrument block. An empty `patternLetters` means the part takes no pattern, and a
// "pattern" key is then not looked at; otherwise the pattern is required.
InstrumentPart ReadPart(const nlohmann::json& root, const char* key, const std::string& patternLetters) {
    // contains() has to come first, because operator[] on a const JSON object must not be given a
    // missing key.
    Require(root.contains(key) && root[key].is_object(), std::string("missing part \"") + key + "\"");
    const nlohmann::json& object = root[key];
    InstrumentPart part;
    part.program = ReadMidi(object, "program", -1, key);
    part.octave = object.value("octave", 4);
    Require(part.octave >= 1 && part.octave <= 7, std::string(key) + ".octave must be 1..7");
    part.volume = ReadMidi(object, "volume", 100, key);
    part.pan = ReadMidi(object, "pan", 64, key);
    part.reverb = ReadMidi(object, "reverb", 40, key);
    // The list is optional and stays separate from `program`, which is required either way.
    if (object.contains("programs")) {
        Require(object["programs"].is_array(), std::string(key) + ".programs must be a list of programs");
        for (const nlohmann::json& program : object["programs"]) {
            Require(program.is_number_integer() && program.get<int>() >= 0 && program.get<int>() <= 127,
                    std::string(key) + ".programs must be 0..127");
            part.programs.push_back(program.get<int>());
        }
    }
    if (!patternLetters.empty()) {
        // A missing pattern becomes an empty string, which CheckPattern then rejects as having 0
        // steps.
        part.pattern = object.value("pattern", std::string());
        CheckPattern(part.pattern, patternLetters, std::string(key) + ".pattern");
    }
    return part;
}

// Turns an object such as {"kick": "X...x...X...x..."} into one DrumPart per voice, with the name
// replaced by its percussion key. An empty object is an error.
std::vector<DrumPart> ReadDrums(const nlohmann::json& object, const std::string& what) {
    Require(object.is_object() && !object.empty(), what + " must be an object of drum patterns");
    std::vector<DrumPart> drums;
    for (const auto& [name, pattern] : object.items()) {
        auto key = DrumKeys().find(name);
        Require(key != DrumKeys().end(), what + ": unknown drum \"" + name + "\"");
        // Throws the JSON library's own exception when the pattern is not a string; FromJson
        // catches that as well.
        std::string steps = pattern.get<std::string>();
        CheckPattern(steps, "Xxo.", what + "." + name);
        drums.push_back({key->second, steps});
    }
    return drums;
}

// Before the first note only the time-keeping voices play, with a kick on beats 1 and 3.
std::vector<DrumPart> DefaultIntro(const std::vector<DrumPart>& drums) {
    // Steps 0 and 8 of 16 are beats 1 and 3. The groove's own kick (36) is not among the keys
    // copied below, so the intro has just this one kick part.
    std::vector<DrumPart> intro = {{36, "x.......x......."}};
    for (const DrumPart& part : drums)
        if (part.key == 42 || part.key == 51 || part.key == 70) intro.push_back(part);
    // 42, 51 and 70 are the hat, ride and shaker of DrumKeys. A groove with none of them gives an
    // intro of the kick alone.
    return intro;
}

// Builds one style or throws at the first problem. Messages leave out the style's name because
// FromJson puts it in front.
Style ReadStyle(const std::string& name, const nlohmann::json& object) {
    Require(object.is_object(), "must be an object");
    Style style;
    style.name = name;
    // A missing scale is looked up as an empty name, which is not in the table, so it fails like a
    // misspelt one. The key, in contrast, falls back to C.
    auto scale = Scales().find(object.value("scale", std::string()));
    Require(scale != Scales().end(), "scale must be one of major, minor, dorian, mixolydian, harmonicMinor");
    style.scale = scale->second;
    style.keyPitch = StyleBook::KeyPitch(object.value("key", std::string("C")));
    Require(style.keyPitch >= 0, "key must be a note name such as C, F# or Bb");
    Require(object.contains("drumKits") && object["drumKits"].is_array() && !object["drumKits"].empty(),
            "missing \"drumKits\" (a list of drum kit presets)");
    // Drops whatever kits a new Style starts with, so that only the listed ones remain.
    style.drumKits.clear();
    for (const nlohmann::json& kit : object["drumKits"]) {
        Require(kit.is_number_integer() && kit.get<int>() >= 0 && kit.get<int>() <= 127, "drumKits must be 0..127");
        style.drumKits.push_back(kit.get<int>());
    }
    style.drumVolume = ReadMidi(object, "drumVolume", 100, "style");
    Require(object.contains("grooves") && object["grooves"].is_array() &&
                static_cast<int>(object["grooves"].size()) >= StyleBook::kMinGrooves,
            "\"grooves\" must list at least " + std::to_string(StyleBook::kMinGrooves) + " drum grooves");
    // The index goes into the message, so a bad snare in the third groove is reported as
    // "grooves[2].snare".
    for (size_t i = 0; i < object["grooves"].size(); ++i)
        style.grooves.push_back(ReadDrums(object["grooves"][i], "grooves[" + std::to_string(i) + "]"));
    if (object.contains("chorusDrums")) style.chorusDrums = ReadDrums(object["chorusDrums"], "chorusDrums");
    // Must come after the grooves are read: the default is derived from the first one, and front()
    // is valid only because the check above demanded at least kMinGrooves.
    style.introDrums = object.contains("introDrums") ? ReadDrums(object["introDrums"], "introDrums")
                                                     : DefaultIntro(style.grooves.front());
    Require(object.contains("basslines") && object["basslines"].is_array() &&
                static_cast<int>(object["basslines"].size()) >= StyleBook::kMinBasslines,
            "\"basslines\" must list at least " + std::to_string(StyleBook::kMinBasslines) + " bass patterns");
    for (size_t i = 0; i < object["basslines"].size(); ++i) {
        const std::string line = object["basslines"][i].get<std::string>();
        CheckPattern(line, "0123-.", "basslines[" + std::to_string(i) + "]");
        // Reading line[0] relies on CheckPattern having just proved that the line has 16 steps.
        // '-' holds the note before it, and the first step has none.
        Require(line[0] != '-', "basslines[" + std::to_string(i) + "] cannot hold a note into its first step");
        style.basslines.push_back(line);
    }
    style.bass = ReadPart(object, "bass", "");
    style.pad = ReadPart(object, "pad", "x0123-.");
    style.counter = ReadPart(object, "counter", "");
    style.player = ReadPart(object, "player", "");
    style.opponent = ReadPart(object, "opponent", "");
    // Players must hear whose note it is: the two melody voices never share an instrument.
    Require(style.player.program != style.opponent.program, "player and opponent need different programs");
    style.swing = object.value("swing", 0.5);
    Require(style.swing >= 0.5 && style.swing <= 0.75, "swing must be in [0.5, 0.75]");
    const std::string swingUnit = object.value("swingUnit", std::string("eighth"));
    Require(swingUnit == "eighth" || swingUnit == "sixteenth", "swingUnit must be eighth or sixteenth");
    style.swingSixteenths = swingUnit == "sixteenth";
    style.notesPerSecond = object.value("notesPerSecond", 2.0);
    Require(style.notesPerSecond > 0.0 && style.notesPerSecond <= 4.0, "notesPerSecond must be in (0, 4]");
    style.pairChance = object.value("pairChance", 0.25);
    style.restChance = object.value("restChance", 0.1);
    style.opponentDoubleChance = object.value("opponentDoubleChance", 0.0);
    style.ornamentChance = object.value("ornamentChance", 0.5);
    // The four chances share one check and one message, so the message doesn't tell which of them
    // is out of range.
    for (double chance : {style.pairChance, style.restChance, style.opponentDoubleChance, style.ornamentChance})
        Require(chance >= 0.0 && chance <= 1.0, "chances must be in [0, 1]");
    Require(object.contains("progressions") && object["progressions"].is_array() && !object["progressions"].empty(),
            "missing \"progressions\"");
    for (const nlohmann::json& progression : object["progressions"]) {
        // Throws when the progression is not a list of numbers. Degrees count from 0, so 0 is the
        // first degree of the scale and 6 the last.
        std::vector<int> chords = progression.get<std::vector<int>>();
        Require(!chords.empty(), "a progression is empty");
        for (int degree : chords) Require(degree >= 0 && degree <= 6, "progression degrees must be 0..6");
        style.progressions.push_back(std::move(chords));
    }
    return style;
}

} // namespace

std::optional<StyleBook> StyleBook::Load(const std::string& path) {
    std::optional<nlohmann::json> root = JsonFile::Read(path, "styles");
    // An unreadable file ends here. No message is added at this level.
    if (!root) return std::nullopt;
    return FromJson(*root, path);
}

std::optional<StyleBook> StyleBook::FromJson(const nlohmann::json& root, const std::string& origin) {
    // The order matters: each test makes the next one valid to run. An empty "styles" object
    // passes and gives an empty book.
    if (!root.is_object() || !root.contains("styles") || !root["styles"].is_object()) {
        Log::Error("content: {}: expected an object with \"styles\"", origin);
        return std::nullopt;
    }
    StyleBook book;
    for (const auto& [name, object] : root["styles"].items()) {
        try {
            // ReadStyle runs before emplace, so a style that throws never enters the map.
            book.styles_.emplace(name, ReadStyle(name, object));
        } catch (const std::exception& e) { // ContentError or a JSON value of the wrong type
            Log::Error("content: {}: style \"{}\": {}", origin, name, e.what());
            return std::nullopt;
        }
    }
    return book;
}

// The pointer refers to an entry owned by this book and must not be used after the book is gone.
const Style* StyleBook::Find(const std::string& name) const {
    auto it = styles_.find(name);
    return it == styles_.end() ? nullptr : &it->second;
}

int StyleBook::DrumKey(const std::string& name) {
    auto key = DrumKeys().find(name);
    return key == DrumKeys().end() ? -1 : key->second;
}

// Accepts one capital letter C..B, optionally followed by '#' or 'b'. Lower-case notes and double
// accidentals give -1.
int StyleBook::KeyPitch(const std::string& key) {
    static const std::map<char, int> naturals = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    if (key.empty() || key.size() > 2) return -1;
    auto natural = naturals.find(key[0]);
    if (natural == naturals.end()) return -1;
    int pitch = natural->second;
    if (key.size() == 2) {
        if (key[1] == '#')
            pitch += 1;
        else if (key[1] == 'b')
            pitch -= 1;
        else
            return -1;
    }
    // Wraps the two spellings that leave the octave: "Cb" is 0 - 1 = -1 and becomes 11, "B#" is 11
    // + 1 = 12 and becomes 0. Without the + 12, "Cb" would return -1 and look like an invalid
    // name.
    return (pitch + 12) % 12;
}

} // namespace content
