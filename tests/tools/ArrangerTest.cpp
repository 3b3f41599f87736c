// The music is arranged from the chart: every arrow is heard at its time, on its owner's
// instrument, at a pitch that rises with the lane, and the melody moves between the arrows
// through softer passing and neighbour tones that keep out of their way.
#include "tools/content/Arranger.h"
#include "tools/content/MelodyOrnaments.h"
#include "tools/content/SongFolder.h"
#include "tools/content/SongJob.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace content {
namespace {

// Checks arranged scores against the charts they come from, using the songs of the song folder.
// Most tests look a song up by name, let a SongJob make its chart and score, or build an Arranger
// themselves, and then search the score's notes by channel and start time. What a score does not
// carry, such as the section of a bar or the key of a lane, is asked of an Arranger built from the
// same timing, style and seed. The folder is loaded once for the suite and only read by the tests,
// so their order does not matter.
class ArrangerTest : public testing::Test {
protected:
    // The tests assert folder_ before anything else, because Job() and the style lookups
    // dereference it unchecked.
    static void SetUpTestSuite() { folder_ = SongFolder::Load(BEATROAD_SONGS_DIR); }
    static void TearDownTestSuite() { folder_.reset(); }

    // An unknown name throws, which ends the calling test as a failure instead of letting it run
    // on some other song.
    SongJob Job(const std::string& nameJson) const {
        for (const SongSource& song : folder_->Songs())
            if (song.nameJson == nameJson) return SongJob(song, *folder_->Styles().Find(song.style));
        throw std::runtime_error("no song " + nameJson);
    }

    // Static because the suite set-up runs before any fixture object exists; optional so that the
    // tear-down can empty it.
    static inline std::optional<SongFolder> folder_;
};

// The result points into score.channels, so it is valid only while that score lives unchanged. It
// is null when the score has no entry for the channel.
const ScoreChannel* ChannelOf(const Score& score, int channel) {
    for (const ScoreChannel& c : score.channels)
        if (c.channel == channel) return &c;
    return nullptr;
}

TEST_F(ArrangerTest, EveryChartNoteIsHeardOnItsOwnersInstrument) {
    ASSERT_TRUE(folder_);
    SongJob job = Job("backyard-riot");
    std::vector<TimelineNote> timeline = job.MakeChart().Timeline();
    Score score = job.MakeScore(job.MakeChart());
    // This arranger only predicts keys; the notes searched below come from the job's score. The
    // style is named by hand and has to stay the song's own, or the predicted keys may differ from
    // the heard ones.
    Arranger arranger(job.Timing(), *folder_->Styles().Find("rock"), job.Source().keyPitch, job.Source().seed);
    for (const TimelineNote& note : timeline) {
        int channel = note.mustHit ? Arranger::kPlayerChannel : Arranger::kOpponentChannel;
        int key = arranger.MelodyKey(note.seconds, note.lane, note.mustHit);
        // Channel, key and start must all match, the start within a millisecond. Other notes at
        // the same moment do no harm, since one match is enough.
        auto heard = std::find_if(score.notes.begin(), score.notes.end(), [&](const ScoreNote& n) {
            return n.channel == channel && n.key == key && std::abs(n.start - note.seconds) < 0.001;
        });
        EXPECT_NE(heard, score.notes.end()) << "note at " << note.seconds << " s lane " << note.lane;
    }
    const ScoreChannel* player = ChannelOf(score, Arranger::kPlayerChannel);
    const ScoreChannel* opponent = ChannelOf(score, Arranger::kOpponentChannel);
    ASSERT_TRUE(player && opponent);
    EXPECT_NE(player->program, opponent->program);
    // In SoundFont numbering bank 128 holds the percussion kits.
    EXPECT_EQ(ChannelOf(score, Arranger::kDrumChannel)->bank, 128);
}

// Splits each owner's line into arrows and the notes between them. The latter must be softer,
// clear of the arrows, off the beat, and one scale step from both neighbours.
TEST_F(ArrangerTest, EverySongsMelodyMovesBetweenItsArrowsWithoutCoveringThem) {
    ASSERT_TRUE(folder_);
    int passing = 0, neighbours = 0;
    for (const SongSource& song : folder_->Songs()) {
        SCOPED_TRACE(song.nameJson);
        const Style& style = *folder_->Styles().Find(song.style);
        SongJob job(song, style);
        const std::vector<TimelineNote> timeline = job.MakeChart().Timeline();
        const Score score = job.MakeScore(job.MakeChart());
        const SongTiming timing = job.Timing().Swung(style.swing, style.swingSixteenths);
        // A negative song key means the style's own key is used. Only DegreeIndex is asked of this
        // object, to turn keys into scale positions.
        const MelodyOrnaments scale(timing, style, song.keyPitch >= 0 ? song.keyPitch : style.keyPitch, 0, 0.0);
        // Pitch is not compared: whatever starts on an owner's channel at the time of one of its
        // arrows counts as an arrow.
        auto isArrow = [&](const ScoreNote& note) {
            return std::any_of(timeline.begin(), timeline.end(), [&](const TimelineNote& arrow) {
                return std::abs(arrow.seconds - note.start) < 0.001 &&
                       (arrow.mustHit ? Arranger::kPlayerChannel : Arranger::kOpponentChannel) == note.channel;
            });
        };
        // Each owner's line as heard, the ending chord left out.
        const double endingBar = timing.BarStart(timing.Bars() - 1) - 1e-6;
        for (int channel : {Arranger::kPlayerChannel, Arranger::kOpponentChannel}) {
            // Keeps the order of score.notes. The checks on line[i - 1] and line[i + 1] need that
            // order to be by time within a channel.
            std::vector<const ScoreNote*> line;
            for (const ScoreNote& note : score.notes)
                if (note.channel == channel && note.start < endingBar) line.push_back(&note);
            // Starts at 127, the highest MIDI velocity, so the first arrow found replaces it or
            // equals it.
            int quietestArrow = 127;
            for (const ScoreNote* note : line)
                if (isArrow(*note)) quietestArrow = std::min(quietestArrow, note->velocity);
            for (size_t i = 0; i < line.size(); ++i) {
                const ScoreNote& note = *line[i];
                // Notes that start together, such as arrows on two lanes, may sound together. Only
                // a strictly later next note must find this one ended.
                if (i + 1 < line.size() && line[i + 1]->start > note.start + 1e-6) {
                    EXPECT_LE(note.start + note.length, line[i + 1]->start)
                        << "held over the next note at " << note.start;
                }
                // Arrows are done here; the checks below are for ornaments only.
                if (isArrow(note)) continue;
                // Has to come before the neighbours are read, since i - 1 would wrap around at the
                // first note. Being an ASSERT, it ends the whole test, later songs included.
                ASSERT_TRUE(i > 0 && i + 1 < line.size()) << "an ornament outside the arrows at " << note.start;
                // With the quietest arrow at 90 the limit is 74, so an ornament may have a
                // velocity of 73 at most.
                EXPECT_LT(note.velocity, quietestArrow - 16) << note.start;
                // Runs over the arrows of both owners, not just this channel's. The 1e-9 forgives
                // rounding when an ornament sits exactly at the clearance.
                for (const TimelineNote& arrow : timeline)
                    EXPECT_GE(std::abs(arrow.seconds - note.start), MelodyOrnaments::kClearanceSeconds - 1e-9)
                        << "an ornament at " << note.start << " s next to an arrow";
                // Distance to the nearest beat, in beats: a start at 5.5 is 0.5 away and passes,
                // one at 5.04 is 0.04 away and fails.
                const double beats = note.start / timing.BeatSeconds();
                EXPECT_GT(std::abs(beats - std::round(beats)), 0.05) << "an ornament on the beat at " << note.start;
                // Reached by a scale step and left by one: a passing or a neighbour tone.
                const std::optional<int> degree = scale.DegreeIndex(note.key);
                const std::optional<int> before = scale.DegreeIndex(line[i - 1]->key);
                const std::optional<int> after = scale.DegreeIndex(line[i + 1]->key);
                // All three keys need a degree before the optionals are dereferenced below.
                ASSERT_TRUE(degree && before && after) << note.start;
                // Degrees 7, 8, 9 make the middle note a passing tone, and 7, 8, 7 a neighbour
                // tone. A repeated degree or a leap of two fails.
                EXPECT_EQ(std::abs(*degree - *before), 1) << note.start;
                EXPECT_EQ(std::abs(*after - *degree), 1) << note.start;
                (*before == *after ? neighbours : passing)++;
            }
        }
    }
    // Counted over all songs together, as one song may lack a kind. Without these two checks the
    // test would also pass on melodies with no ornaments.
    EXPECT_GT(passing, 0);
    EXPECT_GT(neighbours, 0);
}

// Compares neighbouring lanes only, which is enough to order all four. Equal keys fail too.
TEST_F(ArrangerTest, PitchRisesFromLeftToRightLaneInEveryBar) {
    ASSERT_TRUE(folder_);
    SongJob job = Job("crystal-citadel");
    Arranger arranger(job.Timing(), *folder_->Styles().Find("epic"), job.Source().keyPitch, job.Source().seed);
    for (int bar = 0; bar < job.Timing().Bars(); ++bar) {
        // Asks 10 ms into the bar, so that rounding at the bar line cannot fetch the bar before.
        double seconds = job.Timing().BarStart(bar) + 0.01;
        for (bool mustHit : {true, false})
            for (int lane = 1; lane < 4; ++lane)
                EXPECT_LT(arranger.MelodyKey(seconds, lane - 1, mustHit), arranger.MelodyKey(seconds, lane, mustHit))
                    << "bar " << bar << " lane " << lane;
    }
}

TEST_F(ArrangerTest, SongEndsOnTheTonicAndDrumsKeepTheBeat) {
    ASSERT_TRUE(folder_);
    SongJob job = Job("sunny-sidewalk"); // C major
    Score score = job.MakeScore(job.MakeChart());
    SongTiming timing = job.Timing();
    double endingBar = timing.BarStart(timing.Bars() - 1);
    // Pitch classes drop octave and doubling: keys 60, 64, 67 and 72 leave 0, 4 and 7. Since the
    // sets must be equal, an added seventh would fail as well as a missing third.
    std::set<int> endingPitches;
    for (const ScoreNote& note : score.notes)
        if (note.channel == Arranger::kPadChannel && note.start >= endingBar - 1e-6)
            endingPitches.insert(note.key % 12);
    EXPECT_EQ(endingPitches, (std::set<int>{0, 4, 7})); // C E G
    // Every beat before the ending has a drum hit.
    for (int beat = 0; beat < 4 * (timing.Bars() - 1); ++beat) {
        // Beats are counted through from the start of the music, four to a bar, so beat 9 is the
        // second beat of the third bar.
        double seconds = beat * timing.BeatSeconds();
        bool hit = std::any_of(score.notes.begin(), score.notes.end(), [&](const ScoreNote& n) {
            return n.channel == Arranger::kDrumChannel && std::abs(n.start - seconds) < 0.001;
        });
        EXPECT_TRUE(hit) << "beat " << beat;
    }
    EXPECT_DOUBLE_EQ(score.lengthSeconds, timing.MusicSeconds());
}

// Both arrangers share timing, style and seed, so only the key can make their melodies differ: D
// lies two semitones above C.
TEST_F(ArrangerTest, KeyOfTheSongTransposesEverything) {
    ASSERT_TRUE(folder_);
    SongJob job = Job("sunny-sidewalk");
    const Style& pop = *folder_->Styles().Find("pop");
    Arranger inC(job.Timing(), pop, 0, 1);
    Arranger inD(job.Timing(), pop, 2, 1);
    double seconds = job.Timing().BarStart(job.Timing().FirstNoteBar());
    EXPECT_EQ(inD.MelodyKey(seconds, 0, true), inC.MelodyKey(seconds, 0, true) + 2);
}

TEST(SongTiming, SwingDelaysTheOffbeatsOnly) {
    // 120 bpm: an eighth pair lasts 0.5 s; with 2/3 swing the second eighth comes at 1/3 s.
    const SongTiming straight = SongTiming::ForSong(120, 60);
    // The sixteenths inside each eighth stretch along with it: step 1 falls halfway to 1/3 s, at
    // 1/6 s, and step 6 at 0.5 + 1/3 s. Whole beats stay put.
    const SongTiming eighths = straight.Swung(2.0 / 3.0, false);
    // Here the pair is two sixteenths, 0.25 s long, so the second comes at 0.6 * 0.25 = 0.15 s and
    // step 3 at 0.25 + 0.15 = 0.4 s. The eighth at step 2 does not move.
    const SongTiming sixteenths = straight.Swung(0.6, true);
    struct Case {
        const SongTiming& timing;
        int step;
        double seconds;
    };
    // Times are taken relative to the start of bar 3, which also shows that swing leaves the
    // distance from a later bar line unchanged.
    for (Case c :
         {Case{straight, 2, 0.25}, Case{straight, 5, 0.625}, Case{eighths, 0, 0.0}, Case{eighths, 2, 1.0 / 3.0},
          Case{eighths, 1, 1.0 / 6.0}, Case{eighths, 4, 0.5}, Case{eighths, 6, 0.5 + 1.0 / 3.0},
          Case{sixteenths, 1, 0.15}, Case{sixteenths, 2, 0.25}, Case{sixteenths, 3, 0.4}})
        EXPECT_NEAR(c.timing.StepTime(3, c.step) - c.timing.BarStart(3), c.seconds, 1e-9) << "step " << c.step;
}

TEST_F(ArrangerTest, SectionsChangeTheGrooveAndTheLoudness) {
    ASSERT_TRUE(folder_);
    SongJob job = Job("gravel-road-anthem");
    const Style& style = *folder_->Styles().Find(job.Source().style);
    Arranger arranger(job.Timing(), style, job.Source().keyPitch, job.Source().seed);
    Score score = arranger.Arrange(job.MakeChart().Timeline());
    const SongTiming& timing = job.Timing();
    // Accompaniment loudness per section: summed velocity of drums, bass and pad per bar.
    std::map<Arranger::Section, std::pair<double, int>> perBar;
    // Stops before the last bar, which holds the ending.
    for (int bar = 0; bar + 1 < timing.Bars(); ++bar) {
        // A sum rather than an average, so more notes count as louder too: ten hits at 80 weigh as
        // much as eight at 100.
        double sum = 0.0;
        // Both edges are moved by the same 1e-6, so a note on a bar line counts in the bar it
        // opens and in no other. Leaving out the melody relies on its channels being numbered
        // below kBassChannel.
        for (const ScoreNote& note : score.notes)
            if (note.channel >= Arranger::kBassChannel && note.start >= timing.BarStart(bar) - 1e-6 &&
                note.start < timing.BarStart(bar + 1) - 1e-6)
                sum += note.velocity;
        auto& [total, bars] = perBar[arranger.SectionOf(bar)];
        total += sum;
        ++bars;
    }
    // An EXPECT does not stop the test, so the divisor is kept at one or more for a section the
    // song lacks.
    auto mean = [&](Arranger::Section section) {
        EXPECT_GT(perBar[section].second, 0) << "the song has no such section";
        return perBar[section].first / std::max(1, perBar[section].second);
    };
    EXPECT_GT(mean(Arranger::Section::Chorus), 1.1 * mean(Arranger::Section::Verse));
    EXPECT_GT(mean(Arranger::Section::Verse), 1.2 * mean(Arranger::Section::Breakdown));
    EXPECT_LT(mean(Arranger::Section::Intro), mean(Arranger::Section::Chorus));
}

TEST_F(ArrangerTest, AChorusAddsPartsABreakdownDropsThem) {
    ASSERT_TRUE(folder_);
    SongJob job = Job("velvet-voltage");
    const Style& style = *folder_->Styles().Find(job.Source().style);
    Arranger arranger(job.Timing(), style, job.Groove(), job.Source().keyPitch, job.Source().seed);
    Score score = arranger.Arrange(job.MakeChart().Timeline());
    const SongTiming timing = job.Timing().Swung(style.swing, style.swingSixteenths);
    // Per section, the notes each channel plays per bar, and the level it is played at.
    std::map<Arranger::Section, std::map<int, double>> notesPerBar;
    // Has to be complete before the notes are read, as each note adds one part in that many: 8
    // notes over 4 chorus bars add 8 * 0.25 = 2 per bar.
    std::map<Arranger::Section, int> bars;
    for (int bar = timing.FirstNoteBar(); bar < timing.EndNoteBar(); ++bar) ++bars[arranger.SectionOf(bar)];
    for (const ScoreNote& note : score.notes) {
        // The small addition keeps a note on a bar line from being rounded down into the bar
        // before.
        const int bar = static_cast<int>(note.start / timing.BarSeconds() + 1e-6);
        // Sections outside the note bars were not counted above, so their notes could divide by
        // zero.
        if (bar < timing.FirstNoteBar() || bar >= timing.EndNoteBar()) continue;
        notesPerBar[arranger.SectionOf(bar)][note.channel] += 1.0 / bars[arranger.SectionOf(bar)];
    }
    using S = Arranger::Section;
    EXPECT_GT(notesPerBar[S::Chorus][Arranger::kCounterChannel], 1.5) << "a counter-melody";
    // An exact zero is sound here: a channel with no notes in the section gets a fresh 0.0 from
    // the map.
    EXPECT_EQ(notesPerBar[S::Verse][Arranger::kCounterChannel], 0.0);
    EXPECT_GT(notesPerBar[S::Chorus][Arranger::kPadChannel], 0.0) << "the pad";
    EXPECT_EQ(notesPerBar[S::Verse][Arranger::kPadChannel], 0.0);
    EXPECT_GT(notesPerBar[S::Chorus][Arranger::kDrumChannel], notesPerBar[S::Verse][Arranger::kDrumChannel])
        << "open hats";
    EXPECT_LT(notesPerBar[S::Breakdown][Arranger::kDrumChannel], notesPerBar[S::Verse][Arranger::kDrumChannel]);
    // The tolerance covers the rounding of adding up fractions such as 1/3.
    EXPECT_NEAR(notesPerBar[S::Breakdown][Arranger::kBassChannel], 1.0, 0.01) << "a held bass";
    // The chorus is mixed up, the verse down, on every channel.
    for (const ScoreControl& control : score.controls) {
        const int bar = static_cast<int>(control.time / timing.BarSeconds() + 1e-6);
        // Controller 11 is MIDI expression, and 127 is its highest value.
        if (control.controller != 11) continue;
        if (arranger.SectionOf(bar) == S::Chorus) {
            EXPECT_EQ(control.value, 127);
        } else if (arranger.SectionOf(bar) == S::Verse) {
            EXPECT_LT(control.value, 127);
        }
    }
}

TEST_F(ArrangerTest, SongsOfAStyleDifferInInstrumentsOrChords) {
    ASSERT_TRUE(folder_);
    // Two songs of one style, one seed apart: what they are played on, or their chords, differ.
    SongJob job = Job("backyard-riot");
    const Style& style = *folder_->Styles().Find(job.Source().style);
    std::set<std::vector<int>> arrangements;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        // Key, style and timing are the same for all six, so only the seed can make a difference.
        Arranger arranger(job.Timing(), style, -1, seed);
        // With no arrows given, the comparison rests on the accompaniment and the choice of
        // instruments.
        Score score = arranger.Arrange({});
        // The programs of all channels, then the bass keys in score order; a difference in either
        // makes a new entry in the set.
        std::vector<int> fingerprint;
        for (const ScoreChannel& channel : score.channels) fingerprint.push_back(channel.program);
        for (const ScoreNote& note : score.notes)
            if (note.channel == Arranger::kBassChannel) fingerprint.push_back(note.key);
        arrangements.insert(fingerprint);
    }
    // Any two seeds with equal fingerprints would leave five entries or fewer.
    EXPECT_EQ(arrangements.size(), 6u);
}

TEST_F(ArrangerTest, BassWalksIntoANewChordThroughAScaleStep) {
    ASSERT_TRUE(folder_);
    SongJob job = Job("sunny-sidewalk");
    const Style& style = *folder_->Styles().Find("pop");
    Score score = Arranger(job.Timing(), style, 0, job.Source().seed).Arrange({});
    const SongTiming& timing = job.Timing();
    int walks = 0;
    // The bound keeps the following bar clear of the ending: of 32 bars, 29 is the last one
    // examined and leads into 30.
    for (int bar = timing.FirstNoteBar(); bar + 2 < timing.Bars(); ++bar) {
        const ScoreNote* last = nullptr;
        const ScoreNote* next = nullptr;
        // Needs the bass notes in time order: last is overwritten until the bar is over, while
        // next keeps the first note found after it.
        for (const ScoreNote& note : score.notes) {
            if (note.channel != Arranger::kBassChannel) continue;
            if (note.start < timing.BarStart(bar + 1) - 1e-6 && note.start >= timing.BarStart(bar) - 1e-6) last = &note;
            if (!next && note.start >= timing.BarStart(bar + 1) - 1e-6) next = &note;
        }
        // A bass note that starts in the first half of the bar and is held is not a walk into the
        // next one.
        if (!last || !next || last->start < timing.BarStart(bar) + timing.BarSeconds() / 2) continue;
        // A repeated key gives 0 and a leap of a fifth gives 7, so neither counts.
        const int step = std::abs(next->key - last->key);
        // C major: a scale step is one or two semitones.
        if (step == 1 || step == 2) ++walks;
    }
    EXPECT_GT(walks, 4);
}

} // namespace
} // namespace content
