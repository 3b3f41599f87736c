/*
 * Builds a level's look from JSON, falling back in steps. ForLevel tries the mod's entry, then the
 * "default" entry, then Plain(), so the caller gets a usable look in every case. FromJson accepts
 * an entry whole or not at all: one bad field rejects it, and no half-read look gets out. Colours
 * pass through ColorField or ParseColor, which hand each pair of digits to HexByte.
 */
#include "game/gameplay/StageLook.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

#include <charconv>

namespace game {
namespace {

using json = nlohmann::json;

// Maps two hex digits to 0..1: "ff" gives 1 and "80" gives 128 / 255, about 0.502.
std::optional<float> HexByte(std::string_view text) {
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // from_chars stops without an error at the first character it can't use, so "1g" would read as
    // 1; comparing `end` with the end of the text rejects it.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return static_cast<float>(value) / 255.0f;
}

// A missing key, a value that is no string and a malformed colour all come out as nullopt, which
// lets FromJson treat them alike.
std::optional<engine::Color> ColorField(const json& value, const char* key) {
    auto found = value.find(key);
    if (found == value.end() || !found->is_string()) return std::nullopt;
    return StageLook::ParseColor(found->get_ref<const std::string&>());
}

} // namespace

StageLook StageLook::Plain() {
    // Fields not set here keep the defaults of the struct, among them the white road and the clear
    // beam.
    StageLook look;
    look.backdrops = {"city-night", "desert-dusk", "forest", "neon-grid"};
    look.sky = {0.06f, 0.04f, 0.12f};
    return look;
}

std::optional<engine::Color> StageLook::ParseColor(std::string_view text) {
    // The length test comes first, so text[0] is not read on an empty string.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    // Alpha starts at 1, so a six-digit colour is opaque.
    std::array<float, 4> channel{1, 1, 1, 1};
    // Seven characters give three rounds, reading at 1, 3 and 5; nine give a fourth at 7, the
    // alpha. "#0f0a1f" becomes 15, 10 and 31, each over 255.
    for (size_t i = 0; 1 + 2 * i < text.size(); ++i) {
        std::optional<float> byte = HexByte(text.substr(1 + 2 * i, 2));
        if (!byte) return std::nullopt;
        channel[i] = *byte;
    }
    return engine::Color(channel[0], channel[1], channel[2], channel[3]);
}

// Required fields are checked first and share the message of fail(); the optional paths come last
// and log which key was wrong.
std::optional<StageLook> StageLook::FromJson(const json& value, std::string_view where) {
    auto fail = [where]() -> std::optional<StageLook> {
        engine::Log::Error("stage: {}: a look needs \"backdrops\" (names), \"sky\", \"road\", \"beam\" (colours) "
                           "and two \"lights\" (colours), each colour \"#rrggbb\" or \"#rrggbbaa\"",
                           where);
        return std::nullopt;
    };
    if (!value.is_object()) return fail();
    StageLook look;
    auto backdrops = value.find("backdrops");
    // An empty list is refused because a level draws its backdrop from it.
    if (backdrops == value.end() || !backdrops->is_array() || backdrops->empty()) return fail();
    for (const json& name : *backdrops) {
        if (!name.is_string() || name.get_ref<const std::string&>().empty()) return fail();
        look.backdrops.push_back(name.get<std::string>());
    }
    std::optional<engine::Color> sky = ColorField(value, "sky"), road = ColorField(value, "road"),
                                 beam = ColorField(value, "beam");
    auto lights = value.find("lights");
    // Past this check the three colours can be dereferenced and both lights indexed.
    if (!sky || !road || !beam || lights == value.end() || !lights->is_array() || lights->size() != 2) return fail();
    for (size_t side = 0; side < 2; ++side) {
        const json& light = (*lights)[side];
        std::optional<engine::Color> color =
            light.is_string() ? ParseColor(light.get_ref<const std::string&>()) : std::nullopt;
        if (!color) return fail();
        look.lights[side] = *color;
    }
    look.sky = *sky;
    look.road = *road;
    look.beam = *beam;
    // An absent key keeps the struct's default path, but a key that is present with a wrong value
    // rejects the whole look. The string test must precede get_ref, which throws on another type.
    for (auto [key, field] : {std::pair{"booth", &look.booth}, std::pair{"opponent", &look.opponent},
                              std::pair{"opponentIcon", &look.opponentIcon}}) {
        auto found = value.find(key);
        if (found == value.end()) continue;
        if (!found->is_string() || !engine::ResourceRoots::IsSafePath(found->get_ref<const std::string&>())) {
            engine::Log::Error("stage: {}: \"{}\" must be a resource path", where, key);
            return std::nullopt;
        }
        *field = found->get<std::string>();
    }
    return look;
}

StageLook StageLook::ForLevel(std::string_view nameMod, std::string_view resourcePath) {
    std::optional<json> data = engine::Resources::LoadJson(resourcePath);
    if (!data || !data->is_object()) {
        engine::Log::Error("stage: \"{}\" is missing or not a JSON object; the level gets the plain look",
                           resourcePath);
        return Plain();
    }
    const std::string source(resourcePath);
    // A level of no mod skips straight to the default look, without a warning.
    if (!nameMod.empty()) {
        const std::string key(nameMod);
        auto mods = data->find("mods");
        if (mods != data->end() && mods->is_object() && mods->contains(key)) {
            // When the mod's look is malformed, FromJson has logged why, and control falls through
            // to the default look below.
            if (std::optional<StageLook> look = FromJson(mods->at(key), source + ": " + key)) return *look;
        } else {
            engine::Log::Warning("stage: \"{}\" has no look for the mod \"{}\"; the level gets the default look",
                                 source, nameMod);
        }
    }
    auto fallback = data->find("default");
    if (fallback == data->end()) {
        engine::Log::Error("stage: \"{}\" has no default look; the level gets the plain look", source);
        return Plain();
    }
    // A malformed default is logged inside FromJson, so nothing more is reported here.
    return FromJson(*fallback, source + ": default").value_or(Plain());
}

} // namespace game
