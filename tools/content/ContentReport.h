#pragma once
// The content report: figures of every built song's chart and music, measured from what the
// build wrote (the charts under Resources/Json, the MP3s decoded by the game's own decoder),
// read against each song's form. `beatroad-content report` prints it; the figures are the
// ones the chart and loudness rules speak of, so a content author sees where a song stands.
//
// Per song: player notes per bar in each section, the longest player rest, the most common bar
// rhythm, integrated loudness (LUFS) and true peak (dBTP), how much louder (dB) and brighter
// (spectral centroid) the choruses are than the verses. Across songs: notes per bar by
// section, the rhythm vocabulary, the closest pair of rhythm histograms, shared most common
// bars and the band-profile distances within and across styles.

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
    struct ChartFigures {
        double verse = 0, chorus = 0, breakdown = 0, build = 0, lastChorus = 0; // player notes per bar
        std::array<ChartStats::NoteBars, 6> noteBars{};                           // by SongForm::Section
        double longestRest = 0;       // s
        double playerNotesPerSecond = 0;
        int notes = 0, offEighth = 0;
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
    // missing or unreadable is logged and reported without those figures.
    static ContentReport Measure(const SongFolder& songs, const std::filesystem::path& generatedDir);

    // The report as text: a table per song, then the figures across songs.
    std::string Text() const;

    const std::vector<SongFigures>& Songs() const { return songs_; }
    const std::vector<LoopFigures>& Loops() const { return loops_; }

    // Music figures of decoded audio against the song's form (`timing` as played).
    static MusicFigures MeasureMusic(const AudioBuffer& audio, const SongTiming& timing);
    // Chart figures against the song's form.
    static ChartFigures MeasureChart(const Chart& chart, const SongTiming& timing);

private:
    std::vector<SongFigures> songs_;
    std::vector<LoopFigures> loops_;
};

} // namespace content
