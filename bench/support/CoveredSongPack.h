#pragma once
// What the song menu benchmarks share: a pack of 500 songs, each with its own name and its
// own cover picture (an SVG as a generated cover looks: a gradient, rings, a skyline and a
// stroke), written once per run into a temporary resource root searched after the game's own
// roots, and removed at the end. Made before the scene, on the main thread.

#include "game/catalogue/SongTable.h"

#include "engine/assets/ResourceRoots.h"
#include "engine/core/Service.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include <unistd.h>

namespace bench {

class CoveredSongPack {
public:
    static constexpr int kSongs = 500;

    CoveredSongPack() {
        std::filesystem::create_directories(root_ / "BenchCovers");
        for (int i = 0; i < kSongs; ++i) {
            const unsigned hue = (static_cast<unsigned>(i) * 2654435761u) & 0xffffff;
            std::ofstream(root_ / "BenchCovers" / fmt::format("cover-{:03}.svg", i)) << fmt::format(
                R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256">)svg"
                R"svg(<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">)svg"
                R"svg(<stop offset="0" stop-color="#{:06x}"/><stop offset="1" stop-color="#101030"/>)svg"
                R"svg(</linearGradient></defs><rect width="256" height="256" fill="url(#g)"/>)svg"
                R"svg(<circle cx="128" cy="110" r="{}" fill="none" stroke="#ffffff" stroke-width="6"/>)svg"
                R"svg(<circle cx="128" cy="110" r="{}" fill="#ffd040" fill-opacity="0.7"/>)svg"
                R"svg(<path d="M0 256 L0 190 L40 190 L40 150 L80 150 L80 {} L120 {} L120 170 L170 170 )svg"
                R"svg(L170 130 L210 130 L210 180 L256 180 L256 256 Z" fill="#202040"/>)svg"
                R"svg(<path d="M20 40 Q128 {} 236 40" fill="none" stroke="#ff60c0" stroke-width="4"/></svg>)svg",
                hue, 50 + i % 30, 20 + i % 25, 100 + i % 50, 100 + i % 50, 10 + i % 80);
        }
        roots_.AddRoot(root_);
    }
    ~CoveredSongPack() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    CoveredSongPack(const CoveredSongPack&) = delete;
    CoveredSongPack& operator=(const CoveredSongPack&) = delete;

    // The table the song menu lists: the pack, an empty "New Hot" tab and a "Soon" tab.
    static std::shared_ptr<game::SongTable> Table() {
        auto table = std::make_shared<game::SongTable>();
        game::SongTable::Mod pack{"Bench Pack", {}};
        for (int i = 0; i < kSongs; ++i) {
            game::Song song;
            song.SetName(fmt::format("bench-song-{:03}", i));
            song.nameSong = fmt::format("Bench Song Number {:03}", i);
            song.icon = fmt::format("BenchCovers/cover-{:03}", i);
            pack.songs.push_back(std::make_shared<const game::Song>(std::move(song)));
        }
        table->mod = {pack, {"New Hot", {}}, {"Soon", {pack.songs.front()}}};
        return table;
    }

private:
    std::filesystem::path root_ =
        std::filesystem::temp_directory_path() / fmt::format("beatroad-bench-covers-{}", ::getpid());
    engine::ResourceRoots roots_ = engine::ResourceRoots::BuildDefault();
    engine::ServiceScope<engine::ResourceRoots> scope_{roots_};
};

} // namespace bench
