#pragma once
// A song's cover, the picture on its card in the song menu: a 256 x 256 SVG made from the
// song's pack (the colours of the pack's stage look: its sky, its two stage lights, its road
// tint), its style (a motif: a sunburst for pop, a disco ball for funk, pixel art for chiptune,
// a striped sun over a grid for synthwave, a lightning bolt for rock, a moon and stars for
// lounge, crystal peaks for epic, arcs for the rainbow song, lane arrows for the tutorial) and
// its title, set in type along the bottom. The songs of a style draw their style's motifs in
// turn, and each song's seed places and colours its own, so no two covers are alike. Written to
// Resources/Covers/<nameJson>.svg; the catalogue names it as the song's icon ("Covers/<nameJson>").

#include "tools/content/SongSource.h"
#include "tools/content/TitleType.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace content {

class CoverArt {
public:
    static constexpr int kSize = 256;

    struct Palette {
        std::string sky, lightA, lightB, road; // "#rrggbb"
        // The look of `nameMod` in the stage looks (content/Resources/Stage Looks.json), or its
        // "default" look for an empty name or a mod without one; none when the looks are malformed.
        static std::optional<Palette> FromLooks(const nlohmann::json& looks, const std::string& nameMod);
    };

    // `variant`: the song's place among the songs of its style (0, 1, ...), which picks its motif.
    static std::string Svg(const SongSource& song, int variant, const Palette& palette, const TitleType& type);

    static std::filesystem::path CoverPath(const std::filesystem::path& generatedDir, const std::string& nameJson);
    static std::string CoverResource(const std::string& nameJson); // "Covers/<nameJson>"
};

} // namespace content
