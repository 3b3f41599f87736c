#pragma once
// The frames of an MP3 file (MPEG-1, 2 or 2.5 layer III), found by walking their headers, and
// excerpts of whole frames cut from it without decoding: the song menu plays a stretch of a
// song's own music from the middle of the file (a preview) by handing such an excerpt to the
// decoder as a clip of its own. Outside data (a downloaded archive): every header is checked,
// a tag or anything else after the last whole frame ends the walk, and nothing is read past
// the bytes given. Times are seconds from the first audio frame (an encoder's info frame and
// a leading ID3v2 tag are passed over); the decoder's own start delay (some milliseconds) is
// not counted. Any thread; the bytes must outlive the scan.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Mp3Frames {
public:
    struct Excerpt {
        std::span<const std::byte> bytes; // whole frames, into the scanned bytes
        double startSeconds = 0;          // of its first frame
        double seconds = 0;               // its length
    };

    // Nullopt, with `error` saying why ("mp3: ..."), when the bytes hold no layer III frame or
    // their frames change sample rate or version.
    static std::optional<Mp3Frames> Scan(std::span<const std::byte> bytes, std::string& error);

    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; } // of the first frame: 1 mono, 2 otherwise
    int FrameCount() const { return static_cast<int>(starts_.size()); }
    double FrameSeconds() const { return static_cast<double>(samplesPerFrame_) / sampleRate_; }
    double Seconds() const { return FrameCount() * FrameSeconds(); }
    int Kbps() const; // mean bit rate of the audio frames

    // The whole frames that cover [startSeconds, startSeconds + seconds) of the music, plus one
    // frame before (the decoder's bit reservoir reaches back into it), cut to the music's ends.
    // Empty when the stretch lies wholly outside the music.
    Excerpt Cut(double startSeconds, double seconds) const;

private:
    Mp3Frames() = default;

    std::span<const std::byte> bytes_;
    std::vector<size_t> starts_; // byte offset of each audio frame; the end of the last is `end_`
    size_t end_ = 0;
    int sampleRate_ = 0;
    int samplesPerFrame_ = 0;
    int channels_ = 0;
};

} // namespace engine
