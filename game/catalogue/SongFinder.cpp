/*
 * Matches typed text against a flat list of songs and ranks the display names by edit distance
 * when nothing matches. Find and Closest trim the text themselves and compare single bytes without
 * regard to case. UnknownNameMessage builds on Closest and is meant for a name that Find did not
 * know.
 */
#include "game/catalogue/SongFinder.h"

#include "game/catalogue/SongTable.h"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace game {
namespace {

// The cast is needed because std::tolower is undefined for negative values, which a plain char can
// hold.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// The result is a view into the caller's text and lives no longer than it.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

bool SameInAnyCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal would read past the end of a
    // shorter `b`.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

} // namespace

// A table or tutorial that does not load is simply left out, so the finder may be empty.
SongFinder SongFinder::FromCatalogue() {
    std::vector<SongRef> songs;
    if (std::optional<SongTable> table = SongTable::Load(SongTable::ResourcePath))
        for (const SongTable::Mod& mod : table->mod) songs.insert(songs.end(), mod.songs.begin(), mod.songs.end());
    if (std::optional<Song> tutorial = Song::Load("Song/tutorial")) songs.push_back(std::make_shared<Song>(*tutorial));
    return SongFinder(std::move(songs));
}

SongRef SongFinder::Find(std::string_view name) const {
    name = Trimmed(name);
    for (const SongRef& song : songs_)
        if (song && (SameInAnyCase(song->nameSong, name) || SameInAnyCase(song->Name(), name))) return song;
    return nullptr;
}

std::vector<std::string> SongFinder::Closest(std::string_view name, size_t count) const {
    name = Trimmed(name);
    std::vector<std::pair<size_t, std::string>> ranked;
    for (const SongRef& song : songs_) {
        // A song listed by several mods appears several times in songs_, but its display name is
        // offered once.
        if (!song ||
            std::any_of(ranked.begin(), ranked.end(), [&](const auto& r) { return r.second == song->nameSong; }))
            continue;
        ranked.emplace_back(EditDistance(name, song->nameSong), song->nameSong);
    }
    // The stable sort keeps names of equal distance in catalogue order, so the suggestions are
    // repeatable.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    for (size_t i = 0; i < ranked.size() && i < count; ++i) names.push_back(ranked[i].second);
    return names;
}

std::string SongFinder::UnknownNameMessage(std::string_view name) const {
    std::string message = "no song named \"" + std::string(Trimmed(name)) + "\"";
    const std::vector<std::string> closest = Closest(name);
    for (size_t i = 0; i < closest.size(); ++i)
        message += (i == 0 ? "; the closest are \"" : ", \"") + closest[i] + "\"";
    return message;
}

size_t SongFinder::EditDistance(std::string_view a, std::string_view b) {
    // One row of the Levenshtein table at a time.
    std::vector<size_t> row(b.size() + 1);
    // Turning an empty text into the first j letters of `b` takes j insertions.
    std::iota(row.begin(), row.end(), size_t{0});
    for (size_t i = 1; i <= a.size(); ++i) {
        // `diagonal` saves the previous row's value before it is overwritten. From "ab" to "b" the
        // row goes from 0 1 to 1 1 and then 2 1, so the distance is 1.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            const size_t change = diagonal + (Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1);
            row[j] = std::min({change, above + 1, row[j - 1] + 1});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace game
