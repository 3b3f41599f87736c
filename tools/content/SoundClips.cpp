#include "tools/content/SoundClips.h"

#include "engine/core/Log.h"
#include "tools/content/Arranger.h"
#include "tools/content/ChartGenerator.h"
#include "tools/content/EffectSynth.h"
#include "tools/content/MasteredMusic.h"
#include "tools/content/SongTiming.h"
#include "tools/content/WavWriter.h"

#include <cstdint>

namespace content {
namespace {

using engine::Log;

// A music loop rendered like a song, with a generated melody of both voices.
struct MusicLoop {
    const char* name;
    const char* style;
    double bpm;
    int bars;
    std::uint64_t seed;
};

// bg: 10 bars at 100 bpm = 24 s; win: 5 bars at 128 bpm = 9.4 s. Both are mastered to the
// songs' loudness, so the menu is never louder or quieter than a level.
constexpr MusicLoop kLoops[] = {
    {"bg", "synthwave", 100.0, 10, 7001},
    {"win", "pop", 128.0, 5, 7002},
};

// What still rings after a loop's last bar, folded back onto its start.
constexpr double kLoopRingSeconds = 3.0;

std::optional<AudioBuffer> MakeLoop(const MusicLoop& loop, const StyleBook& styles, SynthRenderer& synth) {
    const Style* style = styles.Find(loop.style);
    if (!style) {
        Log::Error("content: sound {} needs the style \"{}\"", loop.name, loop.style);
        return std::nullopt;
    }
    SongTiming timing = SongTiming::ForLoop(loop.bpm, loop.bars);
    Chart melody = ChartGenerator(timing, *style, loop.seed).Generate();
    Score score = Arranger(timing, *style, -1, loop.seed).Arrange(melody.Timeline());
    score.lengthSeconds += kLoopRingSeconds;
    std::optional<AudioBuffer> audio = synth.Render(score);
    if (!audio) return std::nullopt;
    audio->RemoveDcOffset();
    audio->FoldTail(AudioBuffer::FramesFor(timing.MusicSeconds()));
    return audio;
}

} // namespace

std::optional<AudioBuffer> SoundClips::Make(const std::string& name, const StyleBook& styles, SynthRenderer& synth) {
    for (const MusicLoop& loop : kLoops)
        if (name == loop.name) return MakeLoop(loop, styles, synth);
    if (name == "click") return EffectSynth::Click();
    if (name == "soundSplash") return EffectSynth::Splash();
    if (name == "soundDeath") return EffectSynth::Death();
    // The three beeps are identical; only "begin3" gets the other variant.
    if (name == "begin0" || name == "begin1" || name == "begin2") return EffectSynth::CountdownBeep(false);
    if (name == "begin3") return EffectSynth::CountdownBeep(true);
    Log::Error("content: there is no sound named \"{}\"", name);
    return std::nullopt;
}

bool SoundClips::Write(const std::string& name, const std::filesystem::path& path, const StyleBook& styles,
                       SynthRenderer& synth, const Mp3Encoder& mp3) {
    std::optional<AudioBuffer> audio = Make(name, styles, synth);
    if (!audio) return false;
    std::string extension = path.extension().string();
    if (extension == ".wav") return WavWriter::Write(*audio, path);
    if (extension == ".mp3") return MasteredMusic::Write(*audio, path, mp3).written;
    Log::Error("content: sound {}: cannot write the format of {}", name, path.string());
    return false;
}

} // namespace content
