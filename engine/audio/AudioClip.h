#pragma once
// An audio clip: a name, the encoded file (MP3, OGG or WAV) and its length in seconds as the
// decoder reports it. The encoded bytes are shared by every copy of the clip and by the
// voices playing it, so the archive a clip came from can be released while the clip lives.
// A default-constructed clip is "no clip" (empty name, length 0).
//
// Loading decodes the file's header through SDL_mixer (see ClipDecoder), so it runs on the
// main thread. Copying a clip copies one shared pointer.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    using Bytes = std::vector<std::byte>;

    struct Loaded; // below

    AudioClip() = default;

    // The clip is named after the file's stem ("songs/Tutorial.mp3" -> "Tutorial").
    static Loaded LoadFile(const std::filesystem::path& path);
    // Copies the bytes.
    static Loaded LoadMemory(std::string name, std::span<const std::byte> bytes);

    bool IsEmpty() const { return data_ == nullptr; }
    const std::string& Name() const;
    double Length() const { return data_ ? data_->length : 0.0; } // seconds
    // Shares ownership with the clip: a voice keeps it while it streams from it. Null when empty.
    std::shared_ptr<const Bytes> EncodedBytes() const;

    // The same loaded clip (copies compare equal; two loads of one file do not).
    bool operator==(const AudioClip& other) const { return data_ == other.data_; }

private:
    struct Data {
        std::string name;
        Bytes bytes;
        double length;
    };
    explicit AudioClip(std::shared_ptr<const Data> data) : data_(std::move(data)) {}

    std::shared_ptr<const Data> data_;
};

// The result of a load: a clip, or an error line starting with "audio: ".
struct AudioClip::Loaded {
    AudioClip clip;
    std::string error;
    bool Ok() const { return error.empty(); }
};

} // namespace engine
