/*
 * Looks texts up in the current language's table and loads tables when the language changes.
 * Lookups call Load first, which runs Refresh while the revision is still 0; Refresh settles the
 * stored choice or the system's language and hands it to Show, the one place that swaps tables.
 * English stays loaded beside the current table as the fallback.
 */
#include "game/common/Strings.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/SystemLocale.h"
#include "engine/store/KeyValueStore.h"

#include <algorithm>
#include <cctype>

namespace game {

// A view into the current table is good only until the language changes, so don't keep it. When no
// language has the text, the result is the caller's own `key` and lives only as long as that does.
std::string_view Strings::Text(std::string_view key) {
    Load();
    if (auto found = table_.find(key); found != table_.end()) return found->second;
    const auto english = english_.find(key);
    if (!missing_.contains(key)) {
        missing_.emplace(key);
        if (english != english_.end())
            engine::Log::Warning("strings: no \"{}\" text for \"{}\", showing the English one", current_, key);
        else
            engine::Log::Error("strings: no text for \"{}\" in any language", key);
    }
    return english != english_.end() ? std::string_view(english->second) : key;
}

// A text asking for "{1}" when one value was given throws in fmt; the error is logged and the
// player sees the raw text instead.
std::string Strings::Fill(std::string_view key, fmt::format_args args) {
    const std::string_view text = Text(key);
    try {
        return fmt::vformat(text, args);
    } catch (const fmt::format_error& error) {
        TellUnfilled(key, error.what());
        return std::string(text);
    }
}

void Strings::TellUnfilled(std::string_view key, std::string_view why) const {
    engine::Log::Error("strings: the \"{}\" text of \"{}\" does not take its values: {}", current_, key, why);
}

// A stored value that matches no entry of Languages reads as FollowSystem, so it cannot lock the
// game to a missing table.
std::string Strings::Choice() {
    const std::string stored = engine::Store().GetString(LanguageKey);
    return Find(stored) ? stored : std::string(FollowSystem);
}

void Strings::SetChoice(std::string_view code) {
    BR_ASSERT(code == FollowSystem || Find(code), "a language choice is a known code or follows the system");
    engine::Store().SetString(LanguageKey, code);
    Refresh();
}

void Strings::Refresh() {
    const std::string choice = Choice();
    // The view may point into the local `choice`; Show copies it into current_ before that string
    // ends.
    Show(choice.empty() ? SystemLanguage() : std::string_view(choice));
}

// Compares only the part before the first separator: "ES_mx" is cut to "ES" and matches "es". Only
// the tag is lowered, so codes in Languages must be lower case. The size check must come before
// std::equal, which reads as many characters from the code as the tag part has.
const Strings::Language* Strings::Find(std::string_view tag) {
    const std::string_view primary = tag.substr(0, tag.find_first_of("-_"));
    for (const Language& language : Languages) {
        if (primary.size() != language.code.size()) continue;
        if (std::equal(primary.begin(), primary.end(), language.code.begin(),
                       [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }))
            return &language;
    }
    return nullptr;
}

// The player's order decides: for "pt-BR", "es-MX" the first has no table, so the result is "es".
std::string_view Strings::SystemLanguage() {
    if (const engine::SystemLocale* locale = engine::GetSystemLocale())
        for (const std::string& tag : locale->PreferredLanguages())
            if (const Language* language = Find(tag)) return language->code;
    return English;
}

Strings::Table Strings::LoadTable(std::string_view code) {
    Table table;
    const std::string path = "Strings/" + std::string(code);
    const std::optional<nlohmann::json> json = engine::Resources::LoadJson(path);
    if (!json) return table; // Resources logged why
    if (!json->is_object()) {
        engine::Log::Error("strings: \"{}\" is not an object of key and text", path);
        return table;
    }
    // A value that is not a string is left out rather than failing the table, so its key falls
    // back like a missing one.
    for (const auto& [key, text] : json->items()) {
        if (text.is_string())
            table.emplace(key, text.get<std::string>());
        else
            engine::Log::Error("strings: \"{}\" in \"{}\" is not a text", key, path);
    }
    return table;
}

void Strings::Awake() { Load(); }

// On the first call current_ is still empty, so a language code differs from it and the revision
// becomes 1, which ends the loading in Load. Showing the same language again leaves the tables and
// the revision alone, so labels are not refreshed for nothing.
void Strings::Show(std::string_view code) {
    if (english_.empty()) english_ = LoadTable(English);
    if (code == current_) return;
    table_ = code == English ? english_ : LoadTable(code);
    current_ = code;
    missing_.clear(); // a key missing in the new language is told again
    ++revision_;
}

} // namespace game
