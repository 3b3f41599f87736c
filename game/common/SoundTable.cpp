/*
 * Reads the JSON sound table once and passes it to LoadClip field by field, so that one bad entry
 * leaves just its own clip empty while the others still load. With no table, or a root that is not
 * an object, every clip stays empty.
 */
#include "game/common/SoundTable.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace game {
namespace {

engine::AudioClip LoadClip(const nlohmann::json& table, const char* field) {
    auto entry = table.find(field);
    // The type test has to precede get<std::string>(), which throws on a number or null.
    if (entry == table.end() || !entry->is_string()) {
        engine::Log::Error("sound: \"{}\" names no clip for \"{}\"", SoundTable::ResourcePath, field);
        return {};
    }
    std::optional<std::filesystem::path> file = engine::Resources::Locate(entry->get<std::string>());
    if (!file) {
        engine::Log::Error("sound: no resource \"{}\" for \"{}\"", entry->get<std::string>(), field);
        return {};
    }
    return engine::AudioClip::LoadFile(*file).clip;
}

} // namespace

SoundTable SoundTable::Load() {
    SoundTable table;
    std::optional<nlohmann::json> json = engine::Resources::LoadJson(ResourcePath);
    if (!json || !json->is_object()) return table;
    table.click = LoadClip(*json, "click");
    table.bg = LoadClip(*json, "bg");
    table.win = LoadClip(*json, "win");
    table.soundSplash = LoadClip(*json, "soundSplash");
    table.soundDeath = LoadClip(*json, "soundDeath");
    return table;
}

} // namespace game
