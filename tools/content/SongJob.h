#pragma once
// Everything generated for one song source: the chart (checked against PlayRules), the music
// rendered from that chart, and the song's info for the manifest. Output paths below the
// generated folder:
//   Resources/Json/<nameJson>-easy.json   the chart (resource "Json/<nameJson>-easy")
//   songs/<nameJson>.mp3                  the music
//   songs/info/<nameJson>.json            measured music length and note count

#include "tools/content/Chart.h"
#include "tools/content/Mp3Encoder.h"
#include "tools/content/Score.h"
#include "tools/content/SongGroove.h"
#include "tools/content/SongSource.h"
#include "tools/content/SongTiming.h"
#include "tools/content/Style.h"
#include "tools/content/SynthRenderer.h"

#include <filesystem>
#include <string>
#include <vector>

namespace content {

class SongJob {
public:
    SongJob(SongSource source, const Style& style);

    const SongSource& Source() const { return source_; }
    SongTiming Timing() const;
    // The music the song is built on: its style's, with the song's own picks.
    SongGroove Groove() const;
    Chart MakeChart() const;
    // Every broken play rule of the chart, as charted and — for the tutorial — also as a new
    // player meets it (the early notes turned into player notes).
    std::vector<std::string> CheckChart(const Chart& chart, double musicSeconds) const;
    Score MakeScore(const Chart& chart) const;

    // Writes the chart, the music and the info; false (with logged reasons) on any failure,
    // an unplayable chart included.
    bool Run(const std::filesystem::path& generatedDir, SynthRenderer& synth, const Mp3Encoder& mp3) const;

    static std::filesystem::path ChartPath(const std::filesystem::path& generatedDir, const std::string& nameJson);
    static std::filesystem::path MusicPath(const std::filesystem::path& generatedDir, const std::string& nameJson);
    static std::filesystem::path InfoPath(const std::filesystem::path& generatedDir, const std::string& nameJson);

    // Share of early notes that the game's first run turns into player notes.
    static constexpr float kTutorialReversePercent = 0.5f;

private:
    SongSource source_;
    const Style& style_;
};

} // namespace content
