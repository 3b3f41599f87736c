#pragma once
// The texts the player reads, in the player's language: one string table per language
// ("Strings/<code>" among the built-in resources, a JSON object of key → text), looked up by
// stable keys ("menu.play", "lose.played"). Texts with numbers hold fmt placeholders ("{0}%
// of the song played") filled by Format, never sentences put together from pieces. Song and
// pack names are content titles and never go through here.
//
// The language is the stored choice ("Language": a code of Languages, or empty to follow the
// system), else the first of the system's preferred languages (engine::SystemLocale) that the
// game has a table for, else English. A key the language's table lacks shows the English
// text and is logged once per key ("strings: ..."); a key English lacks too shows the key.
//
// A run-long single instance (created on first use, survives scene loads, goes with the host).
// Revision() counts language changes so labels can follow one without a restart
// (LocalizedText). Main thread only.

#include "game/common/Singleton.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace game {

class Strings : public Singleton<Strings> {
public:
    struct Language {
        std::string_view code; // the table's file name and the stored value
        std::string_view name; // in the language itself, as the settings row shows it
    };
    static constexpr std::string_view English = "en";
    static constexpr std::array<Language, 3> Languages{{{"en", "English"}, {"es", "Español"}, {"de", "Deutsch"}}};
    static constexpr std::string_view LanguageKey = "Language"; // stored; empty follows the system
    static constexpr std::string_view FollowSystem = "";

    // The text of `key` in the player's language.
    static std::string_view Get(std::string_view key) { return Instance().Text(key); }
    // The text of `key` with its placeholders filled by `args`; a text whose placeholders do not
    // take these values is logged and shown unfilled.
    template <typename... Args>
    static std::string Format(std::string_view key, const Args&... args) {
        return Instance().Fill(key, fmt::make_format_args(args...));
    }

    // The same into `out` (cut to its size), allocating nothing: for labels refilled in steady
    // frames.
    template <typename... Args>
    static std::string_view FormatInto(std::span<char> out, std::string_view key, const Args&... args) {
        Strings& strings = Instance();
        const std::string_view text = strings.Text(key);
        try {
            const auto written = fmt::format_to_n(out.data(), out.size(), fmt::runtime(text), args...);
            return {out.data(), std::min(out.size(), static_cast<size_t>(written.size))};
        } catch (const fmt::format_error& error) {
            strings.TellUnfilled(key, error.what());
            return text;
        }
    }

    std::string_view Text(std::string_view key);
    std::string Fill(std::string_view key, fmt::format_args args);

    // The language of the texts shown (a code of Languages).
    std::string_view Current() {
        Load();
        return current_;
    }
    // The stored choice: a code of Languages, or FollowSystem.
    static std::string Choice();
    // Stores the choice and shows its language at once.
    void SetChoice(std::string_view code);
    // Picks the language again (after the system's or the stored choice changed).
    void Refresh();
    // Grows by one whenever the language shown changes.
    uint32_t Revision() {
        Load();
        return revision_;
    }

    // The known language of a tag ("de-AT" → "de", "pt" → none).
    static const Language* Find(std::string_view tag);
    // The language the system would have the game in.
    static std::string_view SystemLanguage();
    // The table of a language as it ships; empty (logged) when it cannot be read.
    static std::map<std::string, std::string, std::less<>> LoadTable(std::string_view code);

    void Awake() override;

private:
    using Table = std::map<std::string, std::string, std::less<>>;

    // Reads the tables on first use: labels are built (and look their texts up) before the
    // Awake of an instance made during the build has run.
    void Load() {
        if (revision_ == 0) Refresh();
    }
    void Show(std::string_view code);
    void TellUnfilled(std::string_view key, std::string_view why) const;

    Table english_;
    Table table_; // the current language's; the same texts as english_ in English
    std::string current_;
    std::set<std::string, std::less<>> missing_; // keys already logged
    uint32_t revision_ = 0;
};

} // namespace game
