#pragma once
// Finds a song by a name a person typed (`--song "laser lagoon"`): its display name
// (`nameSong`) or its asset name, in any case, spaces around it ignored. For a name that
// matches none it offers the closest names, by the number of single-letter edits between them
// (in any case), so that a command line can say what was meant. Plain data; any thread.

#include "game/catalogue/Song.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class SongFinder {
public:
    static constexpr size_t SuggestionCount = 3;

    explicit SongFinder(std::vector<SongRef> songs) : songs_(std::move(songs)) {}
    // Every song of the song table ("Song Table") and the tutorial ("Song/tutorial").
    static SongFinder FromCatalogue();

    // The first song whose display or asset name is `name`; null when none is.
    SongRef Find(std::string_view name) const;
    // The display names nearest to `name`, nearest first, at most `count`.
    std::vector<std::string> Closest(std::string_view name, size_t count = SuggestionCount) const;

    // For the command line: `no song named "<name>"; the closest are "A", "B", "C"`.
    std::string UnknownNameMessage(std::string_view name) const;

    // The number of single-letter insertions, deletions and changes from `a` to `b`, in any case.
    static size_t EditDistance(std::string_view a, std::string_view b);

private:
    std::vector<SongRef> songs_;
};

} // namespace game
