// beatroad-tool side-by-side OUTPUT.png INPUT.png... [--gap PIXELS]: puts screenshots next to
// each other, left to right in the order given, their tops level, with a dark gap between
// them, for pictures that compare one screen in several settings (the README's colour-blind
// palettes). An input that cannot be read fails the run and writes nothing.
#include "ToolCommand.h"

#include "engine/render/FrameImage.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tool {
namespace {

constexpr engine::Rgba8 kGapColor{16, 12, 28, 255};

struct SideBySideArguments {
    std::string output;
    std::vector<std::string> inputs;
    int gap = 12; // pixels
};

int SideBySide(const SideBySideArguments& arguments) {
    if (arguments.gap < 0) return Fail("--gap must not be negative");
    std::vector<engine::FrameImage> frames;
    for (const std::string& input : arguments.inputs) {
        // The image reader has logged why on stderr.
        std::optional<engine::FrameImage> frame = engine::FrameImage::LoadPng(input);
        if (!frame) return 1;
        frames.push_back(std::move(*frame));
    }
    return engine::FrameImage::SideBySide(frames, arguments.gap, kGapColor).SavePng(arguments.output) ? 0 : 1;
}

ToolAction SetUpSideBySideCommand(CLI::App& command) {
    auto arguments = std::make_shared<SideBySideArguments>();
    command.add_option("OUTPUT", arguments->output, "PNG file to write")->required();
    command.add_option("INPUT", arguments->inputs, "PNG files, left to right")->required();
    command.add_option("--gap", arguments->gap, "Pixels between two pictures (default 12)");
    return [arguments] { return SideBySide(*arguments); };
}

const ToolCommand sideBySide{"side-by-side", "Put PNG pictures next to each other in one PNG", SetUpSideBySideCommand};

} // namespace
} // namespace tool
