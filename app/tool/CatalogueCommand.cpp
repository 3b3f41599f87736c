// beatroad-tool catalogue --manifest <generated>/songs/manifest.json --remote-content content/remote
//                         --out <generated>: the build step that writes the catalogue's data
// assets, the built-in music and the remote file-server tree from the content generator's
// manifest (game/catalogue/CatalogueBuilder.h lists every output). Problems are logged on
// stderr and fail the command, and with it the build.
#include "ToolCommand.h"

#include "game/catalogue/CatalogueBuilder.h"

#include <memory>

namespace tool {
namespace {

ToolAction SetUpCatalogueCommand(CLI::App& command) {
    auto paths = std::make_shared<game::CatalogueBuilder::Paths>();
    command.add_option("--manifest", paths->manifest, "The song manifest written by beatroad-content")->required();
    command
        .add_option("--remote-content", paths->remoteContent,
                    "Authored override sets and custom stages (content/remote)")
        ->required();
    command.add_option("--out", paths->output, "Where Resources/ and server/ are written (<build>/generated)")
        ->required();
    return [paths] { return game::CatalogueBuilder::Build(*paths) ? 0 : 1; };
}

const ToolCommand catalogue{"catalogue",
                            "Write the catalogue data assets and the file-server tree from the song manifest",
                            SetUpCatalogueCommand};

} // namespace
} // namespace tool
