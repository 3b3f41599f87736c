#pragma once
// The song manifest, <generated>/songs/manifest.json: every song with its catalogue facts and
// what was generated for it, and the mods in display order. It is the one file the catalogue
// data assets and the remote archives are built from; its fields are described in
// content/songs/README.md.

#include "tools/content/ModList.h"
#include "tools/content/PreviewClip.h"
#include "tools/content/SongInfo.h"
#include "tools/content/SongSource.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace content {

class Manifest {
public:
    static constexpr int kVersion = 1;

    // `infos` and `previews` by chart name. Songs without an info, and songs other than the
    // tutorial without a preview, are reported in `problems`.
    static nlohmann::json Build(const ModList& mods, const std::vector<SongSource>& songs,
                                const std::map<std::string, SongInfo>& infos,
                                const std::map<std::string, PreviewClip::Stretch>& previews,
                                std::vector<std::string>& problems);

    // Resource path of a song's chart ("Json/<nameJson>-easy") and its music file relative to
    // the generated folder ("songs/<nameJson>.mp3").
    static std::string ChartResource(const std::string& nameJson);
    static std::string MusicFile(const std::string& nameJson);
};

} // namespace content
