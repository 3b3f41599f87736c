#include "tools/content/RhythmBook.h"

#include "tools/content/PlayRules.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

namespace content {
namespace {

constexpr int kSteps = 16;
constexpr int kKick = 36;
// Two notes rounded to whole milliseconds may come this much closer.
constexpr double kRoundingSeconds = 0.001;

bool Has(unsigned rhythm, int step) { return (rhythm >> step) & 1u; }
size_t Index(RhythmBook::Use use) { return static_cast<size_t>(use); }

// Where a bar's beats stand: the downbeat above all (every figure starts on it), then the
// off-beat eighths a figure is recognised by, the other beats, the sixteenths.
double MetricWeight(int step) {
    if (step == 0) return 4.0;
    if (step % 4 == 0) return 0.6;
    if (step % 2 == 0) return 0.8;
    return 0.3;
}

bool OffBeat(int step) { return step % 4 != 0; }

} // namespace

RhythmBook::RhythmBook(const SongGroove& groove, const SongTiming& timing, double notesPerBar, std::uint64_t seed,
                       unsigned pinnedFigure)
    : timing_(timing) {
    SeededRandom random(seed, "rhythm");
    const unsigned bass = groove.BassSteps(), kick = groove.DrumSteps(kKick), backbeat = groove.BackbeatSteps(),
                   pulse = groove.PulseSteps();
    musicSteps_ = bass | kick | backbeat | pulse;
    // Chart times are whole milliseconds: a sixteenth must clear the spacing after rounding.
    sixteenths_ = timing.Bpm() >= kSixteenthBpm &&
                  timing.SixteenthSeconds() >= PlayRules::kMinPlayerSpacingSeconds + kRoundingSeconds;
    for (int step = 0; step < kSteps; ++step) {
        const auto at = static_cast<size_t>(step);
        // The song's own leaning on its grid: which of the steps of equal weight it prefers.
        const double taste = 2.0 * random.Unit();
        playerWeights_[at] = MetricWeight(step) + 2.0 * Has(bass, step) + 1.2 * Has(kick, step) +
                             1.0 * Has(backbeat, step) + 0.3 * Has(pulse, step) + taste;
    }
    // Never more than the rules' busiest bar.
    const int most = std::max(3, static_cast<int>(std::floor(PlayRules::kMaxNotesPerSecond * timing.BarSeconds())));
    const int verse = std::clamp(static_cast<int>(std::lround(0.8 * notesPerBar)), 2, most - 2);
    const int chorus = std::clamp(static_cast<int>(std::lround(1.15 * notesPerBar)), verse + 1, most - 1);
    // The song's figure is its chorus rhythm; the verse states its strongest notes, a
    // breakdown keeps two.
    const unsigned figure = pinnedFigure != 0 ? pinnedFigure : Syncopated(Pick(0, playerWeights_, chorus, true, 2));
    player_[Index(Use::Chorus)] = figure;
    // The verse keeps the figure's push (its strongest off-beat) so it is recognised.
    player_[Index(Use::Verse)] = Strongest(figure, playerWeights_, verse, true);
    // The last chorus plays the figure in more of its bars (ChartGenerator's peak shapes).
    player_[Index(Use::Peak)] = figure;
    player_[Index(Use::Breakdown)] = Strongest(figure, playerWeights_, 2, false);
    // A build leans towards the drop: later steps weigh more; it starts below the verse and its
    // second bar has more, ending on a run where the tempo has sixteenths. The last chorus
    // stays the peak.
    Weights rising = playerWeights_;
    for (int step = 0; step < kSteps; ++step) rising[static_cast<size_t>(step)] += 0.35 * step;
    const unsigned low = Pick(0, rising, std::max(2, verse - 1), true, 0);
    const unsigned run = sixteenths_ ? (1u << 13 | 1u << 15) & musicSteps_ : 0u;
    player_[Index(Use::BuildLow)] = low;
    const int high = std::popcount(low) + 1;
    const unsigned kept = Strongest(low, rising, std::max(2, high - std::popcount(run)), false);
    player_[Index(Use::BuildHigh)] = Pick(kept | run, rising, high, true, 2);

    // The opponent answers the figure half a bar later (its eighths), on the back beat and
    // the steps the figure leaves open, and mostly in the second half of its bar, where it
    // pushes the hero off the lane it stood on.
    for (int step = 0; step < kSteps; ++step) {
        const auto at = static_cast<size_t>(step);
        opponentWeights_[at] = 0.6 * MetricWeight(step) + 1.5 * Has(backbeat, step) + 1.0 * Has(bass, step) +
                               0.6 * Has(pulse, step) + (Has(figure, step) ? -0.8 : 0.8) + (step >= 8 ? 1.2 : 0.0) +
                               1.5 * random.Unit();
    }
    const unsigned echo = ((figure << 8) | (figure >> 8)) & 0x5555u & 0xFFFFu;
    for (int step = 0; step < kSteps; ++step)
        if (Has(echo, step)) opponentWeights_[static_cast<size_t>(step)] += 3.0;
    const int answer = std::max(2, static_cast<int>(std::lround(0.8 * notesPerBar)));
    opponent_[Index(Use::Verse)] = Pick(0, opponentWeights_, answer, false, 0);
    opponent_[Index(Use::Chorus)] = Pick(opponent_[Index(Use::Verse)], opponentWeights_, answer + 1, false, 0);
    opponent_[Index(Use::Peak)] = opponent_[Index(Use::Chorus)];
    opponent_[Index(Use::Breakdown)] = Strongest(opponent_[Index(Use::Verse)], opponentWeights_, 2, false);
    opponent_[Index(Use::BuildLow)] = opponent_[Index(Use::Verse)];
    opponent_[Index(Use::BuildHigh)] = opponent_[Index(Use::Chorus)];
}

unsigned RhythmBook::Syncopated(unsigned figure) const {
    // A figure of beats alone is every song's: it gets the strongest off-beat its music plays
    // (a sixteenth where the tempo has them) in place of its weakest beat.
    const bool wantsSixteenth = sixteenths_ && (musicSteps_ & 0xAAAAu) != 0 && (figure & 0xAAAAu) == 0;
    const bool wantsOffBeat = (figure & 0x4444u) == 0 && (figure & 0xAAAAu) == 0;
    if (!wantsSixteenth && !wantsOffBeat) return figure;
    int push = -1;
    for (int step = 1; step < kSteps; ++step) {
        const bool candidate =
            wantsSixteenth ? step % 2 == 1 && Has(musicSteps_, step) : OffBeat(step) && step % 2 == 0;
        if (candidate && !Has(figure, step) &&
            (push < 0 || playerWeights_[static_cast<size_t>(step)] > playerWeights_[static_cast<size_t>(push)]))
            push = step;
    }
    if (push < 0) return figure;
    unsigned pushed = figure;
    // Make room: the weakest note other than the downbeat goes, and any note too close to the push.
    int weakest = -1;
    for (int step = 1; step < kSteps; ++step)
        if (Has(pushed, step) &&
            (weakest < 0 || playerWeights_[static_cast<size_t>(step)] < playerWeights_[static_cast<size_t>(weakest)]))
            weakest = step;
    if (weakest > 0 && std::popcount(pushed) > 2) pushed &= ~(1u << weakest);
    for (int step = 1; step < kSteps; ++step)
        if (Has(pushed, step) && !Fits(1u << step, push, true)) pushed &= ~(1u << step);
    return Fits(pushed, push, true) ? pushed | 1u << push : figure;
}

unsigned RhythmBook::Strongest(unsigned rhythm, const Weights& weights, int count, bool keepPush) {
    unsigned kept = 1u; // the downbeat
    if (keepPush) {
        int push = -1;
        for (int step = 1; step < kSteps; ++step)
            if (Has(rhythm, step) && OffBeat(step) &&
                (push < 0 || weights[static_cast<size_t>(step)] > weights[static_cast<size_t>(push)]))
                push = step;
        if (push > 0 && count >= 2) kept |= 1u << push;
    }
    while (std::popcount(kept) < std::min(count, std::popcount(rhythm | 1u))) {
        int best = -1;
        for (int step = 1; step < kSteps; ++step)
            if (Has(rhythm, step) && !Has(kept, step) &&
                (best < 0 || weights[static_cast<size_t>(step)] > weights[static_cast<size_t>(best)]))
                best = step;
        kept |= 1u << best;
    }
    return kept;
}

unsigned RhythmBook::ParseFigure(const std::string& text) {
    if (text.size() != kSteps || text[0] != 'x' || text.find_first_not_of("x.") != std::string::npos) return 0;
    unsigned figure = 0;
    for (int step = 0; step < kSteps; ++step)
        if (text[static_cast<size_t>(step)] == 'x') figure |= 1u << step;
    return figure;
}

unsigned RhythmBook::Player(Use use) const { return player_[Index(use)]; }
unsigned RhythmBook::Opponent(Use use) const { return opponent_[Index(use)]; }

bool RhythmBook::Allowed(int step, bool player) const {
    if (step % 2 == 0) return true;
    // An odd sixteenth only for the player, only where the tempo allows and the music plays it.
    return player && sixteenths_ && Has(musicSteps_, step);
}

bool RhythmBook::Fits(unsigned rhythm, int step, bool player) const {
    const double spacing = player ? PlayRules::kMinPlayerSpacingSeconds : PlayRules::kMinOpponentSpacingSeconds;
    const double at = timing_.StepTime(0, step);
    for (int other = 0; other < kSteps; ++other) {
        if (!Has(rhythm, other) || other == step) continue;
        if (std::abs(timing_.StepTime(0, other) - at) < spacing + kRoundingSeconds) return false;
    }
    // The next bar's downbeat follows the last step.
    if (Has(rhythm, 0) && step > 0 && timing_.StepTime(1, 0) - at < spacing + kRoundingSeconds) return false;
    return true;
}

unsigned RhythmBook::Pick(unsigned start, const Weights& weights, int count, bool player, int oddSteps) const {
    std::array<int, kSteps> order{};
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return weights[static_cast<size_t>(a)] > weights[static_cast<size_t>(b)]; });
    unsigned rhythm = start | 1u; // every rhythm keeps the downbeat
    int odd = std::popcount(rhythm & 0xAAAAu);
    for (int step : order) {
        if (std::popcount(rhythm) >= count) break;
        if (Has(rhythm, step) || !Allowed(step, player) || !Fits(rhythm, step, player)) continue;
        if (step % 2 == 1 && odd >= oddSteps) continue;
        rhythm |= 1u << step;
        odd += step % 2;
    }
    return rhythm;
}

unsigned RhythmBook::Vary(unsigned rhythm, bool player, SeededRandom& random) const {
    const Weights& weights = player ? playerWeights_ : opponentWeights_;
    auto strongestFree = [&]() {
        int best = -1;
        for (int step = 1; step < kSteps; ++step)
            if (!Has(rhythm, step) && Allowed(step, player) && Fits(rhythm, step, player) &&
                (best < 0 || weights[static_cast<size_t>(step)] > weights[static_cast<size_t>(best)]))
                best = step;
        return best;
    };
    auto weakestHeld = [&]() {
        int worst = -1;
        for (int step = 1; step < kSteps; ++step)
            if (Has(rhythm, step) &&
                (worst < 0 || weights[static_cast<size_t>(step)] < weights[static_cast<size_t>(worst)]))
                worst = step;
        return worst;
    };
    switch (random.Range(0, 2)) {
    case 0: // one more note where the music has weight
        if (const int step = strongestFree(); step > 0) return rhythm | 1u << step;
        break;
    case 1: // one note less
        if (const int step = weakestHeld(); step > 0 && std::popcount(rhythm) > 2) return rhythm & ~(1u << step);
        break;
    default: // a note pushed or pulled by an eighth
        for (int tries = 0; tries < 4; ++tries) {
            const int step = 2 * random.Range(1, kSteps / 2 - 1);
            const int to = step + (random.Chance(0.5) ? 2 : -2);
            if (!Has(rhythm, step) || to <= 0 || to >= kSteps || Has(rhythm, to)) continue;
            const unsigned moved = rhythm & ~(1u << step);
            if (Fits(moved, to, player)) return moved | 1u << to;
        }
        break;
    }
    return rhythm;
}

} // namespace content
