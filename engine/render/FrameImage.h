#pragma once
// A frame read back from the renderer: pixels in rows from the top, 4 bytes each in R, G, B, A
// order. Made by SdlRenderBackend::CaptureFrame for screenshots and for the tests that check
// what was drawn, or read from a PNG file by the tools that put screenshots together. Any
// thread once made.

#include "engine/render/GeometryBatch.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

struct FrameImage {
    int width = 0; // pixels
    int height = 0;
    std::vector<uint8_t> rgba;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    // The pixel at (x, y) from the top left; outside the frame, transparent black.
    Rgba8 At(int x, int y) const;
    // Writes a PNG file; false (logged as "render: cannot save ...") when it cannot.
    bool SavePng(const std::filesystem::path& path) const;

    // Reads a PNG file of any colour type; nullopt (logged as "render: cannot read ...") when
    // the file is missing or no PNG.
    static std::optional<FrameImage> LoadPng(const std::filesystem::path& path);
    // `frames` left to right, their tops level, with `gap` pixels of `background` between them
    // and below the shorter ones. No frames give an empty image.
    static FrameImage SideBySide(const std::vector<FrameImage>& frames, int gap, Rgba8 background);
};

} // namespace engine
