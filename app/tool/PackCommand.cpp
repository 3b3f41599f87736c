// beatroad-tool pack OUTPUT.zip FILE... [--name NAME]... [--store]: packs files into an asset
// archive with the same writer the content build uses. Entries are named after their file's
// base name; the n-th --name renames the n-th FILE. The archive is written beside OUTPUT and
// renamed onto it once complete, so a failed pack leaves OUTPUT as it was. OUTPUT's folder
// must exist; entry names that could leave a folder when unpacked are refused.
#include "ToolCommand.h"

#include "engine/assets/AssetArchiveWriter.h"

#include <fmt/format.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace tool {
namespace {

struct PackArguments {
    std::string output;
    std::vector<std::string> files;
    std::vector<std::string> names;
    bool store = false;
};

int Pack(const PackArguments& arguments) {
    if (arguments.names.size() > arguments.files.size())
        return Fail(fmt::format("{} --name given for {} files", arguments.names.size(), arguments.files.size()));
    std::filesystem::path folder = std::filesystem::path(arguments.output).parent_path();
    std::error_code error;
    if (!folder.empty() && !std::filesystem::is_directory(folder, error))
        return Fail("the folder " + folder.string() + " does not exist; create it first");
    auto compression = arguments.store ? engine::AssetArchiveWriter::Compression::Store
                                       : engine::AssetArchiveWriter::Compression::Deflate;
    engine::AssetArchiveWriter writer;
    std::vector<std::string> names;
    for (size_t i = 0; i < arguments.files.size(); ++i) {
        const std::string& file = arguments.files[i];
        names.push_back(i < arguments.names.size() ? arguments.names[i]
                                                   : std::filesystem::path(file).filename().string());
        // The writer has logged why on stderr.
        if (!writer.AddFile(names.back(), file, compression)) return 1;
    }
    if (!writer.Write(arguments.output)) return 1;
    for (const std::string& name : names) fmt::print("{}\n", name);
    return 0;
}

ToolAction SetUpPackCommand(CLI::App& command) {
    auto arguments = std::make_shared<PackArguments>();
    command.add_option("OUTPUT", arguments->output, "Archive to write (replaced only once the new one is complete)")
        ->required();
    command.add_option("FILE", arguments->files, "Files to pack, one entry each")->required();
    command
        .add_option("--name", arguments->names,
                    "Entry name of a file instead of its base name: the first --name names the first FILE, "
                    "the second the second, and so on")
        ->expected(1)
        ->allow_extra_args(false) // `--name x FILE`: FILE stays a file
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    command.add_flag("--store", arguments->store,
                     "Store entries uncompressed (music and images are compressed already)");
    command.footer("Prints the name of each entry packed. Entry names must be unique.\n"
                   "Example: beatroad-tool pack Music/boss.zip boss.mp3 --name boss/track.mp3 --store");
    return [arguments] { return Pack(*arguments); };
}

const ToolCommand pack{"pack", "Pack files into an asset archive", SetUpPackCommand};

} // namespace
} // namespace tool
