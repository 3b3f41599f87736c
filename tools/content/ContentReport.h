#pragma once
// The content report and its rules: figures of every song's chart and music, read against
// each song's form, and the rules the content is held to. `beatroad-content report` measures
// what the build wrote (the charts under Resources/Json, the MP3s decoded by the game's own
// decoder) and fails on a broken rule; `beatroad-content check` does the chart part from the
// sources alone, without audio, for content authors.
//
// Chart rules, for every song but the tutorial (the gentle first run, which stays as it is):
//   - a chorus carries at least kChorusOverVerse times the player notes per bar of a verse, a
//     breakdown fewer than a verse, a build's second bar more than its first, and the last
//     chorus is the densest section;
//   - outside intro and breakdowns the player never waits longer than kMaxPlayerRestSeconds;
//   - no two songs' rhythm histograms are closer than kMaxRhythmCosine, no two songs share
//     their most common bar;
//   - a song from kSixteenthRuleBpm on whose music has sixteenths plays some;
//   - at least kMinHardSongs songs carry a Hard figure (a trap for Hard's foresight only).
// Music rules, for every song and music loop: integrated loudness kTargetLufs within
// kToleranceLu, true peak at most kMaxTruePeakDbtp; for every song, choruses at least
// kChorusLouderDb louder and brighter (spectral centroid) than verses; every two songs of
// one style at least kMinBandDistanceDb apart in band profile.

#include "tools/content/AudioBuffer.h"
#include "tools/content/Chart.h"
#include "tools/content/ChartStats.h"
#include "tools/content/SongFolder.h"
#include "tools/content/SongTiming.h"
#include "tools/content/SpectrumMeter.h"

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace content {

class ContentReport {
public:
    static constexpr double kChorusOverVerse = 1.3;
    static constexpr double kMaxRhythmCosine = 0.75;
    static constexpr double kSixteenthRuleBpm = 120.0;
    static constexpr int kMinHardSongs = 3;
    static constexpr double kTargetLufs = -16.0;
    static constexpr double kToleranceLu = 1.0;
    static constexpr double kMaxTruePeakDbtp = -1.0;
    static constexpr double kChorusLouderDb = 2.5;
    static constexpr double kMinBandDistanceDb = 1.5;

    struct ChartFigures {
        double verse = 0, chorus = 0, breakdown = 0, lastChorus = 0; // player notes per bar
        double buildFirst = 0, buildSecond = 0;                      // player notes per build bar
        bool hasBuild = false;
        std::array<ChartStats::NoteBars, 6> noteBars{}; // by SongForm::Section
        double longestRest = 0;                         // s
        double playerNotesPerSecond = 0;
        int notes = 0, offEighth = 0;
        bool musicHasSixteenths = false;
        bool hardFigure = false; // caught on Hard's foresight, never on Normal's
        int arrowsWithoutEscape = 0;
        unsigned mostCommon = 0;
        std::map<unsigned, int> rhythms;
    };
    struct MusicFigures {
        double lufs = 0, truePeak = 0;
        double chorusOverVerseDb = 0;
        double verseCentroidHz = 0, chorusCentroidHz = 0;
        std::array<double, SpectrumMeter::kBands> profile{};
    };
    struct SongFigures {
        std::string name, style;
        double bpm = 0;
        bool tutorial = false;
        std::optional<ChartFigures> chart;
        std::optional<MusicFigures> music;
    };
    struct LoopFigures {
        std::string name;
        double lufs = 0, truePeak = 0;
    };

    // Measures every song of `songs` from the generated folder; a song whose chart or music is
    // missing or unreadable is logged and counts as a broken rule.
    static ContentReport Measure(const SongFolder& songs, const std::filesystem::path& generatedDir);
    // One song's chart and music as the build wrote them under `generatedDir`; a file that is
    // missing or unreadable is logged and leaves its figures out.
    static SongFigures MeasureSong(const SongSource& source, const Style& style,
                                   const std::filesystem::path& generatedDir);
    // The chart figures of charts made from the sources, without audio.
    static ContentReport FromSources(const SongFolder& songs);
    // A report of figures measured elsewhere (`withMusic`: the music rules apply too).
    static ContentReport FromFigures(std::vector<SongFigures> songs, std::vector<LoopFigures> loops, bool withMusic);

    // The report as text: a table per song, then the figures across songs.
    std::string Text() const;
    // Every broken rule, one line each; empty when the content keeps them all.
    std::vector<std::string> Problems() const;

    const std::vector<SongFigures>& Songs() const { return songs_; }
    const std::vector<LoopFigures>& Loops() const { return loops_; }

    // Music figures of decoded audio against the song's form (`timing` as played).
    static MusicFigures MeasureMusic(const AudioBuffer& audio, const SongTiming& timing);
    // Chart figures against the song's form.
    static ChartFigures MeasureChart(const Chart& chart, const SongTiming& timing);

private:
    std::vector<const SongFigures*> ChartedSongs() const; // with a chart, the tutorial left out

    std::vector<SongFigures> songs_;
    std::vector<LoopFigures> loops_;
    bool withMusic_ = false;
};

} // namespace content
