/*
 * Turns an MP3 into a list of byte offsets, one for each audio frame. Scan skips a leading tag,
 * then lets ReadHeader judge each position and jumps ahead by the length it computes; the first
 * header fixes the values that later frames must match. Cut and Kbps need only those offsets and
 * the frame duration, so no audio is decoded.
 */
#include "engine/audio/Mp3Frames.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine {
namespace {

constexpr size_t kHeaderBytes = 4;

// Kilobits per second of layer III by bit rate index (1..14), for MPEG-1 and for MPEG-2/2.5.
constexpr int kBitRates[2][15] = {
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};
constexpr int kSampleRates[3] = {44100, 48000, 32000}; // MPEG-1; halved for 2, quartered for 2.5

struct Header {
    int version; // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    int sampleRate;
    int samplesPerFrame;
    int channels;
    size_t length; // bytes of the whole frame, header included
};

uint8_t ByteAt(std::span<const std::byte> bytes, size_t at) { return static_cast<uint8_t>(bytes[at]); }

std::optional<Header> ReadHeader(std::span<const std::byte> bytes, size_t at) {
    if (at + kHeaderBytes > bytes.size()) return std::nullopt;
    const uint8_t b1 = ByteAt(bytes, at + 1), b2 = ByteAt(bytes, at + 2), b3 = ByteAt(bytes, at + 3);
    if (ByteAt(bytes, at) != 0xFF || (b1 & 0xE0) != 0xE0) return std::nullopt;
    const int version = (b1 >> 3) & 3, layer = (b1 >> 1) & 3;
    const int bitRateIndex = b2 >> 4, sampleRateIndex = (b2 >> 2) & 3, padding = (b2 >> 1) & 1;
    // Reserved values are refused, and so is index 0 (free format), which names no bit rate to
    // work a length from. Layer III is coded as 1.
    if (version == 1 || layer != 1 || bitRateIndex == 0 || bitRateIndex == 15 || sampleRateIndex == 3)
        return std::nullopt;
    const bool mpeg1 = version == 3;
    const int kbps = kBitRates[mpeg1 ? 0 : 1][bitRateIndex];
    const int sampleRate = kSampleRates[sampleRateIndex] / (mpeg1 ? 1 : version == 2 ? 2 : 4);
    const int samples = mpeg1 ? 1152 : 576;
    // The division rounds down, as the format does: 128 kbps at 44100 Hz gives 144 * 128000 /
    // 44100 = 417 bytes, or 418 with padding. The accepted table values never give 0, so the walk
    // in Scan always moves on.
    const size_t length = static_cast<size_t>(samples / 8 * kbps * 1000 / sampleRate + padding);
    return Header{version, sampleRate, samples, (b3 >> 6) == 3 ? 1 : 2, length};
}

// An encoder's info frame carries no music: "Xing" or "Info" right after the header, its CRC
// if it has one, and the side information, where decoders look for it.
bool IsInfoFrame(std::span<const std::byte> frame, const Header& header, bool crc) {
    const bool mpeg1 = header.version == 3;
    const size_t sideInfo = mpeg1 ? (header.channels == 1 ? 17 : 32) : (header.channels == 1 ? 9 : 17);
    const size_t at = kHeaderBytes + (crc ? 2 : 0) + sideInfo;
    if (at + 4 > frame.size()) return false;
    const char* tag = reinterpret_cast<const char*>(frame.data() + at);
    return std::memcmp(tag, "Xing", 4) == 0 || std::memcmp(tag, "Info", 4) == 0;
}

// Bytes of a leading ID3v2 tag (0 without one): "ID3", version, flags, a 28-bit size.
size_t Id3Length(std::span<const std::byte> bytes) {
    if (bytes.size() < 10 || std::memcmp(bytes.data(), "ID3", 3) != 0) return 0;
    size_t size = 0;
    // Each byte carries seven bits: 0, 0, 2, 1 means 2 * 128 + 1 = 257.
    for (size_t i = 6; i < 10; ++i) size = size << 7 | (ByteAt(bytes, i) & 0x7F);
    const bool footer = (ByteAt(bytes, 5) & 0x10) != 0;
    // A size that overstates the tag is cut to the data's end, where ReadHeader finds nothing and
    // Scan reports an error.
    return std::min(bytes.size(), 10 + size + (footer ? 10 : 0));
}

} // namespace

std::optional<Mp3Frames> Mp3Frames::Scan(std::span<const std::byte> bytes, std::string& error) {
    Mp3Frames frames;
    frames.bytes_ = bytes;
    size_t at = Id3Length(bytes);
    std::optional<Header> first;
    while (std::optional<Header> header = ReadHeader(bytes, at)) {
        if (at + header->length > bytes.size()) break; // a cut last frame is left out
        if (!first) {
            first = header;
            frames.sampleRate_ = header->sampleRate;
            frames.samplesPerFrame_ = header->samplesPerFrame;
            frames.channels_ = header->channels;
            const bool crc = (ByteAt(bytes, at + 1) & 1) == 0;
            // Only the first frame is tested. An info frame still sets the rate and version, but
            // stays out of starts_, so a file with nothing else fails below.
            if (IsInfoFrame(bytes.subspan(at, header->length), *header, crc)) {
                at += header->length;
                continue;
            }
        } else if (header->sampleRate != first->sampleRate || header->version != first->version) {
            error = "mp3: the frames change their sample rate";
            return std::nullopt;
        }
        frames.starts_.push_back(at);
        at += header->length;
    }
    if (frames.starts_.empty()) {
        error = "mp3: no MPEG layer III frame";
        return std::nullopt;
    }
    // This is the end of the last whole frame, not of the file, so trailing tags count neither in
    // Kbps nor in an excerpt.
    frames.end_ = at;
    return frames;
}

int Mp3Frames::Kbps() const {
    const size_t audioBytes = end_ - starts_.front();
    return static_cast<int>(std::lround(audioBytes * 8.0 / Seconds() / 1000.0));
}

Mp3Frames::Excerpt Mp3Frames::Cut(double startSeconds, double seconds) const {
    const double frameSeconds = FrameSeconds();
    // With frames of 1152 / 44100 = 0.0261 s, a cut at 1.0 s for 0.5 s gives first = 38 - 1 = 37
    // and last = 58, which is exclusive: 21 frames starting at about 0.967 s.
    const double first = std::floor(startSeconds / frameSeconds) - 1;       // one before, for the reservoir
    const double last = std::ceil((startSeconds + seconds) / frameSeconds); // one past the end
    const int count = FrameCount();
    // Clamping comes before the cast, because converting a double outside int's range is
    // undefined.
    const int from = static_cast<int>(std::clamp(first, 0.0, static_cast<double>(count)));
    const int to = static_cast<int>(std::clamp(last, 0.0, static_cast<double>(count)));
    if (!(seconds > 0) || from >= to) return {};
    const size_t begin = starts_[static_cast<size_t>(from)];
    // starts_ has no entry at count, so the last frame's end comes from end_.
    const size_t end = to < count ? starts_[static_cast<size_t>(to)] : end_;
    return {bytes_.subspan(begin, end - begin), from * frameSeconds, (to - from) * frameSeconds};
}

} // namespace engine
