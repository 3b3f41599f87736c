#include "tools/content/MasteredMusic.h"

#include "engine/core/Log.h"
#include "tools/content/DecodedMusic.h"
#include "tools/content/LoudnessMeter.h"
#include "tools/content/Mastering.h"
#include "tools/content/TruePeak.h"

#include <cmath>

namespace content {

using engine::Log;

namespace {

constexpr int kMaxEncodings = 3;
// What a 128 kbit/s encoding usually takes off the loudness (its low-pass removes the top
// octave), added before the first encoding so that most pieces need only one.
constexpr double kEncodingLossLu = 0.4;
// Extra room below the ceiling when a peak overshot it.
constexpr double kPeakMarginDb = 0.2;

} // namespace

MasteredMusic::Result MasteredMusic::Write(const AudioBuffer& unmastered, const std::filesystem::path& path,
                                           const Mp3Encoder& mp3) {
    Result result;
    double target = kTargetLufs + kEncodingLossLu;
    double ceiling = Mastering::kCeilingDbtp;
    for (int encoding = 1; encoding <= kMaxEncodings; ++encoding) {
        AudioBuffer audio = unmastered;
        result.deepestReduction = Mastering::Master(audio, target, ceiling).deepestReduction;
        if (!mp3.Encode(audio, path)) return result;
        std::optional<AudioBuffer> decoded = DecodedMusic::Read(path);
        if (!decoded) return result;
        result.lufs = LoudnessMeter(*decoded).Integrated();
        result.truePeak = TruePeak::Decibels(*decoded);
        result.encodings = encoding;
        const bool loudnessOk = std::abs(result.lufs - kTargetLufs) <= kToleranceLu;
        const bool peaksOk = result.truePeak <= kMaxTruePeakDbtp;
        if (loudnessOk && peaksOk) {
            result.written = true;
            return result;
        }
        target += kTargetLufs - result.lufs;
        if (!peaksOk) ceiling -= result.truePeak - kMaxTruePeakDbtp + kPeakMarginDb;
    }
    Log::Error(
        "content: {}: decoded at {:.2f} LUFS and {:.2f} dBTP after {} encodings (wanted {:.1f} LUFS within {} LU, "
        "at most {:.1f} dBTP)",
        path.string(), result.lufs, result.truePeak, kMaxEncodings, kTargetLufs, kToleranceLu, kMaxTruePeakDbtp);
    return result;
}

} // namespace content
