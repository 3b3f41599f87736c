// The music is arranged from the chart: every arrow is heard at its time, on its owner's
// instrument, at a pitch that rises with the lane.
#include "tools/content/Arranger.h"
#include "tools/content/SongFolder.h"
#include "tools/content/SongJob.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace content {
namespace {

// Loads the song folder once for the whole suite; the tests share it and only read it.
class ArrangerTest : public testing::Test {
protected:
    static void SetUpTestSuite() { folder_ = SongFolder::Load(BEATROAD_SONGS_DIR); }
    static void TearDownTestSuite() { folder_.reset(); }

    // Looks the song up by its exact nameJson and pairs it with the style that the song names. An
    // unknown song throws, which fails the calling test.
    SongJob Job(const std::string& nameJson) const {
        for (const SongSource& song : folder_->Songs())
            if (song.nameJson == nameJson) return SongJob(song, *folder_->Styles().Find(song.style));
        throw std::runtime_error("no song " + nameJson);
    }

    // Optional because it is filled in SetUpTestSuite, not at program start. Each test asserts
    // that it holds a value before using it.
    static inline std::optional<SongFolder> folder_;
};

// The pointer leads into the score's own vector, so the score must outlive it and its channels
// must not change meanwhile.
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
    // Recomputes the expected keys with a second Arranger. It must get the same timing, style, key
    // and seed as the job uses, so "rock" has to follow if the song's style is changed.
    Arranger arranger(job.Timing(), *folder_->Styles().Find("rock"), job.Source().keyPitch, job.Source().seed);
    for (const TimelineNote& note : timeline) {
        int channel = note.mustHit ? Arranger::kPlayerChannel : Arranger::kOpponentChannel;
        int key = arranger.MelodyKey(note.seconds, note.lane, note.mustHit);
        // A match needs the channel, the key and a start within a millisecond. The score may hold
        // further notes, such as accompaniment, without failing the test.
        auto heard = std::find_if(score.notes.begin(), score.notes.end(), [&](const ScoreNote& n) {
            return n.channel == channel && n.key == key && std::abs(n.start - note.seconds) < 0.001;
        });
        EXPECT_NE(heard, score.notes.end()) << "note at " << note.seconds << " s lane " << note.lane;
    }
    const ScoreChannel* player = ChannelOf(score, Arranger::kPlayerChannel);
    const ScoreChannel* opponent = ChannelOf(score, Arranger::kOpponentChannel);
    ASSERT_TRUE(player && opponent);
    // With equal programs the two singers would sound alike, even though they play on separate
    // channels.
    EXPECT_NE(player->program, opponent->program);
    EXPECT_EQ(ChannelOf(score, Arranger::kDrumChannel)->bank, 128);
}

TEST_F(ArrangerTest, PitchRisesFromLeftToRightLaneInEveryBar) {
    ASSERT_TRUE(folder_);
    SongJob job = Job("crystal-citadel");
    Arranger arranger(job.Timing(), *folder_->Styles().Find("epic"), job.Source().keyPitch, job.Source().seed);
    for (int bar = 0; bar < job.Timing().Bars(); ++bar) {
        // Ten milliseconds into the bar, so that rounding at the bar line cannot place the time in
        // the bar before.
        double seconds = job.Timing().BarStart(bar) + 0.01;
        // Comparing lanes 0 with 1, 1 with 2 and 2 with 3 proves a strict rise over all four, for
        // the player and the opponent alike.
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
    // Bars are counted from 0, so the last one is Bars() - 1.
    double endingBar = timing.BarStart(timing.Bars() - 1);
    // Holds pitch classes: key % 12 drops the octave, so keys 60, 64 and 67 give 0, 4 and 7, and
    // doubled notes fold into one. The small tolerance below keeps notes that start right on the
    // bar line despite rounding.
    std::set<int> endingPitches;
    for (const ScoreNote& note : score.notes)
        if (note.channel == Arranger::kPadChannel && note.start >= endingBar - 1e-6) endingPitches.insert(note.key % 12);
    EXPECT_EQ(endingPitches, (std::set<int>{0, 4, 7})); // C E G
    // Every beat before the ending has a drum hit.
    for (int beat = 0; beat < 4 * (timing.Bars() - 1); ++beat) {
        // Beats are counted from the start of the music with four to a bar: in a song of 40 bars,
        // beats 0 to 155 are checked and the last bar is left out.
        double seconds = beat * timing.BeatSeconds();
        bool hit = std::any_of(score.notes.begin(), score.notes.end(), [&](const ScoreNote& n) {
            return n.channel == Arranger::kDrumChannel && std::abs(n.start - seconds) < 0.001;
        });
        // EXPECT instead of ASSERT, so that one run lists every silent beat.
        EXPECT_TRUE(hit) << "beat " << beat;
    }
    EXPECT_DOUBLE_EQ(score.lengthSeconds, timing.MusicSeconds());
}

TEST_F(ArrangerTest, KeyOfTheSongTransposesEverything) {
    ASSERT_TRUE(folder_);
    SongJob job = Job("sunny-sidewalk");
    const Style& pop = *folder_->Styles().Find("pop");
    // The two arrangers differ only in the key, 0 against 2 semitones above C. With the same seed,
    // the melody's choices must be the same, so the shift has to be exactly 2.
    Arranger inC(job.Timing(), pop, 0, 1);
    Arranger inD(job.Timing(), pop, 2, 1);
    double seconds = job.Timing().BarStart(job.Timing().FirstNoteBar());
    EXPECT_EQ(inD.MelodyKey(seconds, 0, true), inC.MelodyKey(seconds, 0, true) + 2);
}

} // namespace
} // namespace content
