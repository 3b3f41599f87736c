#pragma once
// The styles of content/songs/styles.json, by name. Loading validates every pattern, program
// and progression and logs what is wrong ("content: styles.json: ..."), so a typo in the
// content fails the build with a line that names it.

#include "tools/content/Style.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>

namespace content {

class StyleBook {
public:
    static std::optional<StyleBook> Load(const std::string& path);
    static std::optional<StyleBook> FromJson(const nlohmann::json& root, const std::string& origin);

    // Null when there is no style of that name.
    const Style* Find(const std::string& name) const;
    const std::map<std::string, Style>& Styles() const { return styles_; }

    // Pitch class of a key name ("C", "F#", "Bb"), or -1.
    static int KeyPitch(const std::string& key);
    // General MIDI percussion key of a drum voice name ("kick", "openHat"), or -1.
    static int DrumKey(const std::string& name);

    // Songs of a style choose among at least this many grooves and bass lines.
    static constexpr int kMinGrooves = 3;
    static constexpr int kMinBasslines = 3;

private:
    std::map<std::string, Style> styles_;
};

} // namespace content
