#include "tools/content/SongGroove.h"

#include "tools/content/SeededRandom.h"

#include "engine/core/Assert.h"

#include <algorithm>
#include <array>

namespace content {
namespace {

constexpr int kSteps = 16;
constexpr int kKick = 36, kRim = 37, kSnare = 38, kClap = 39;
constexpr int kHat = 42, kRide = 51, kTambourine = 54, kShaker = 70;
// How far a song moves its bass and pad from the style's mix (MIDI volume steps).
constexpr int kVolumeSpread = 12;
// How open a song's filters are at their brightest.
constexpr std::array<double, 3> kWarmths = {1.0, 0.9, 0.8};

bool Hits(char step) { return step == 'X' || step == 'x' || step == 'o'; }

DrumPart* Voice(std::vector<DrumPart>& drums, int key) {
    for (DrumPart& part : drums)
        if (part.key == key) return &part;
    return nullptr;
}

const DrumPart* Voice(const std::vector<DrumPart>& drums, int key) {
    for (const DrumPart& part : drums)
        if (part.key == key) return &part;
    return nullptr;
}

// The song's own touches on its style's groove: a ghost note on the snare, a pushed kick, a
// busier hat. Each keeps the groove's back beat and downbeat.
void VaryGroove(std::vector<DrumPart>& drums, SeededRandom& random) {
    DrumPart* snare = Voice(drums, kSnare);
    if (!snare) snare = Voice(drums, kRim);
    if (snare && random.Chance(0.6)) {
        const int step = 2 * random.Range(4, 7) + 1; // an odd sixteenth of the second half
        if (snare->pattern[static_cast<size_t>(step)] == '.') snare->pattern[static_cast<size_t>(step)] = 'o';
    }
    DrumPart* kick = Voice(drums, kKick);
    if (kick && random.Chance(0.5)) {
        const int step = 4 * random.Range(0, 3) + 2 + (random.Chance(0.3) ? 1 : 0);
        const bool nextToBackbeat = snare && (snare->pattern[static_cast<size_t>(step)] != '.' ||
                                              snare->pattern[static_cast<size_t>((step + 1) % kSteps)] != '.');
        if (kick->pattern[static_cast<size_t>(step)] == '.' && !nextToBackbeat)
            kick->pattern[static_cast<size_t>(step)] = 'x';
    }
    DrumPart* hat = Voice(drums, kHat);
    if (hat && random.Chance(0.35)) {
        for (int step = 1; step < kSteps; step += 2)
            if (hat->pattern[static_cast<size_t>(step)] == '.') hat->pattern[static_cast<size_t>(step)] = 'o';
    }
}

// A bass line of the style with one note of the song's own: a pickup into the next beat where
// the line rests, or a different chord tone.
std::string VaryBassline(std::string line, SeededRandom& random) {
    if (!random.Chance(0.7)) return line;
    const int step = random.Range(1, kSteps - 1);
    char& at = line[static_cast<size_t>(step)];
    if (at == '.')
        at = random.Chance(0.5) ? '2' : '3';
    else if (at >= '0' && at <= '3')
        at = at == '0' ? '3' : '0';
    return line;
}

// Voices the chorus adds to a groove; a voice the groove already has gets the chorus's hits on top.
std::vector<DrumPart> WithChorusVoices(std::vector<DrumPart> drums, const std::vector<DrumPart>& chorus) {
    for (const DrumPart& voice : chorus) {
        if (DrumPart* own = Voice(drums, voice.key)) {
            for (int step = 0; step < kSteps; ++step)
                if (Hits(voice.pattern[static_cast<size_t>(step)]))
                    own->pattern[static_cast<size_t>(step)] = voice.pattern[static_cast<size_t>(step)];
        } else {
            drums.push_back(voice);
        }
    }
    // Open hats ring where the closed ones would have closed them.
    if (const DrumPart* open = Voice(chorus, 46))
        if (DrumPart* hat = Voice(drums, kHat))
            for (int step = 0; step < kSteps; ++step)
                if (Hits(open->pattern[static_cast<size_t>(step)])) hat->pattern[static_cast<size_t>(step)] = '.';
    return drums;
}

void PickProgram(InstrumentPart& part, SeededRandom& random) {
    if (part.programs.empty()) return;
    const int pick = random.Range(0, static_cast<int>(part.programs.size()));
    if (pick > 0) part.program = part.programs[static_cast<size_t>(pick - 1)];
}

unsigned StepsOf(const std::string& pattern, bool (*onset)(char)) {
    unsigned steps = 0;
    for (int step = 0; step < kSteps && step < static_cast<int>(pattern.size()); ++step)
        if (onset(pattern[static_cast<size_t>(step)])) steps |= 1u << step;
    return steps;
}

} // namespace

SongGroove SongGroove::Choose(const Style& style, std::uint64_t seed, int grooveIndex, int basslineIndex) {
    BR_ASSERT(grooveIndex < static_cast<int>(style.grooves.size()) &&
                  basslineIndex < static_cast<int>(style.basslines.size()),
              "a song's groove and bass line are picked among its style's");
    SeededRandom random(seed, "groove");
    SongGroove groove;
    groove.drumKit = style.drumKits[static_cast<size_t>(random.Range(0, static_cast<int>(style.drumKits.size()) - 1))];
    // The seed's picks are drawn whatever the song says, so that a pick of its own changes
    // nothing else of the song.
    const int drawnGroove = random.Range(0, static_cast<int>(style.grooves.size()) - 1);
    const int drawnBassline = random.Range(0, static_cast<int>(style.basslines.size()) - 1);
    groove.grooveIndex = grooveIndex >= 0 ? grooveIndex : drawnGroove;
    groove.basslineIndex = basslineIndex >= 0 ? basslineIndex : drawnBassline;
    groove.drums = style.grooves[static_cast<size_t>(groove.grooveIndex)];
    VaryGroove(groove.drums, random);
    groove.chorusDrums = WithChorusVoices(groove.drums, style.chorusDrums);
    groove.lightDrums = style.introDrums;
    groove.bassline = VaryBassline(style.basslines[static_cast<size_t>(groove.basslineIndex)], random);

    groove.bass = style.bass;
    groove.pad = style.pad;
    groove.counter = style.counter;
    groove.player = style.player;
    groove.opponent = style.opponent;
    for (InstrumentPart* part : {&groove.bass, &groove.pad, &groove.player, &groove.opponent, &groove.counter})
        PickProgram(*part, random);
    // Players must hear whose note it is.
    if (groove.player.program == groove.opponent.program) groove.opponent.program = style.opponent.program;
    if (groove.player.program == groove.opponent.program) groove.player.program = style.player.program;
    // The song's mix: how heavy its bass and how present its pad, the register its bass and pad
    // sit in, and how warm (dark) or bright it sounds.
    groove.bass.volume = std::clamp(groove.bass.volume + random.Range(-kVolumeSpread, kVolumeSpread), 40, 127);
    groove.pad.volume = std::clamp(groove.pad.volume + random.Range(-kVolumeSpread, kVolumeSpread), 30, 127);
    groove.bass.octave += random.Chance(0.35) ? 1 : 0;
    groove.counter.octave += random.Chance(0.3) ? -1 : 0;
    groove.pad.octave += random.Range(-1, 1) < 0 && groove.pad.octave > 3 ? -1 : 0;
    groove.warmth = kWarmths[static_cast<size_t>(random.Range(0, static_cast<int>(kWarmths.size()) - 1))];
    return groove;
}

unsigned SongGroove::BassSteps() const {
    return StepsOf(bassline, [](char step) { return step >= '0' && step <= '3'; });
}

unsigned SongGroove::DrumSteps(int key) const {
    const DrumPart* voice = Voice(drums, key);
    return voice ? StepsOf(voice->pattern, [](char step) { return step == 'X' || step == 'x'; }) : 0u;
}

unsigned SongGroove::BackbeatSteps() const { return DrumSteps(kSnare) | DrumSteps(kClap) | DrumSteps(kRim); }

unsigned SongGroove::PulseSteps() const {
    return DrumSteps(kHat) | DrumSteps(kRide) | DrumSteps(kShaker) | DrumSteps(kTambourine);
}

} // namespace content
