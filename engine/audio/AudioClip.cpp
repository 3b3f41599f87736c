/*
 * Builds clips from encoded bytes. LoadFile reads the whole file and passes it to LoadMemory,
 * which has the decoder measure the length before the bytes are copied. A failure is logged here
 * and also returned as an empty clip with the same text, so callers need not log it again.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/ClipDecoder.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

AudioClip::Loaded Failure(std::string error) {
    Log::Error("{}", error);
    return {AudioClip{}, std::move(error)};
}

} // namespace

AudioClip::Loaded AudioClip::LoadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return Failure(fmt::format("audio: cannot read {}: {}", path.string(), std::strerror(errno)));
    }
    const std::vector<char> contents((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        return Failure(fmt::format("audio: cannot read {}: read error", path.string()));
    }
    return LoadMemory(path.stem().string(), std::as_bytes(std::span(contents)));
}

AudioClip::Loaded AudioClip::LoadMemory(std::string name, std::span<const std::byte> bytes) {
    const ClipDecoder::Measured measured = ClipDecoder::MeasureLength(bytes);
    if (!measured.error.empty()) {
        return Failure(fmt::format("audio: cannot decode {}: {}", name, measured.error));
    }
    // The name is moved only now because the error message above still needs it.
    auto data = std::make_shared<const Data>(Data{std::move(name), Bytes(bytes.begin(), bytes.end()), measured.length});
    return {AudioClip(std::move(data)), {}};
}

const std::string& AudioClip::Name() const {
    // Static because the function returns a reference, which must stay valid for an empty clip
    // too.
    static const std::string none;
    return data_ ? data_->name : none;
}

std::shared_ptr<const AudioClip::Bytes> AudioClip::EncodedBytes() const {
    if (!data_) {
        return nullptr;
    }
    // Aliasing constructor: the result points at the bytes but shares ownership of the whole Data,
    // so they outlive the clip without a copy.
    return std::shared_ptr<const Bytes>(data_, &data_->bytes);
}

} // namespace engine
