#pragma once
// The short sound effects, synthesised directly (sine, noise and filter envelopes) as mono
// 44.1 kHz buffers, normalised below full scale. Deterministic: noise comes from a fixed seed.

#include "tools/content/AudioBuffer.h"

namespace content {

class EffectSynth {
public:
    // A short, crisp UI tick (about 40 ms).
    static AudioBuffer Click();
    // A bright strike: a downward noise swish, a metallic ping and a low thump (about 0.4 s).
    static AudioBuffer Splash();
    // A falling buzz that sinks three octaves and fades: the hero was hit (about 1 s).
    static AudioBuffer Death();
    // A count-down beep (880 Hz, 0.16 s), or the higher and longer "go" (1760 Hz, 0.45 s).
    static AudioBuffer CountdownBeep(bool go);

    static constexpr double kBeepHz = 880.0;
    static constexpr double kGoHz = 1760.0;
};

} // namespace content
