// The MP3 frame walk on arbitrary bytes, as the song menu reads a downloaded song's music to
// cut its preview. Beyond "no crash, no undefined behaviour": a scan that succeeds has whole
// frames inside the bytes, and every excerpt lies inside them and, when it holds more than one
// frame (the first may read as an encoder's info frame), scans again as frames of its own.
#include "engine/audio/Mp3Frames.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

namespace {

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "mp3_fuzz: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    std::string error;
    std::optional<engine::Mp3Frames> frames = engine::Mp3Frames::Scan(bytes, error);
    if (!frames) {
        Check(error.rfind("mp3: ", 0) == 0, "a refused scan says why");
        return 0;
    }
    Check(frames->FrameCount() > 0 && frames->SampleRate() > 0, "a scan finds frames");
    const double length = frames->Seconds();
    for (double start : {0.0, length * 0.3, length - 0.01}) {
        const engine::Mp3Frames::Excerpt excerpt = frames->Cut(start, 1.0);
        if (excerpt.bytes.empty()) continue;
        Check(excerpt.bytes.data() >= bytes.data() &&
                  excerpt.bytes.data() + excerpt.bytes.size() <= bytes.data() + size,
              "an excerpt lies inside the bytes");
        Check(excerpt.seconds > 0 && excerpt.startSeconds >= 0, "an excerpt has a place and a length");
        if (excerpt.seconds < 1.5 * frames->FrameSeconds()) continue;
        std::string again;
        std::optional<engine::Mp3Frames> cut = engine::Mp3Frames::Scan(excerpt.bytes, again);
        Check(cut.has_value(), "an excerpt scans again");
    }
    return 0;
}
