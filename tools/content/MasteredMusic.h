#pragma once
// Writes a rendered piece of music as the MP3 the game plays, at the game's loudness: mastered
// (Mastering), encoded, then decoded again the way the game decodes it and measured. MP3
// encoding shifts the loudness by a few tenths of an LU and lets some peaks overshoot, so when
// the decoded file misses the target by more than kToleranceLu or its true peak passes
// kMaxTruePeakDbtp, the piece is mastered again with the gain and the limiter's ceiling
// corrected by what was missed, and encoded again.

#include "tools/content/AudioBuffer.h"
#include "tools/content/Mp3Encoder.h"

#include <filesystem>
#include <string>

namespace content {

class MasteredMusic {
public:
    static constexpr double kTargetLufs = -16.0;
    static constexpr double kMaxTruePeakDbtp = -1.1;
    static constexpr double kToleranceLu = 0.25;

    struct Result {
        bool written = false;
        double lufs = 0.0;             // of the decoded file
        double truePeak = 0.0;         // of the decoded file, dBTP
        double deepestReduction = 0.0; // the limiter's largest gain reduction, dB
        int encodings = 0;
    };

    // `unmastered`: the rendered audio, DC removed. Logs why when nothing could be written.
    static Result Write(const AudioBuffer& unmastered, const std::filesystem::path& path, const Mp3Encoder& mp3);
};

} // namespace content
