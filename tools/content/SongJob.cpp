/*
 * Makes one song from its source in a chain: the chart comes first, the score is arranged from the
 * chart's timeline, and the audio is rendered from that score, so notes and music share one time
 * grid. Run drives the chain and holds the chart against the length of the audio actually
 * rendered, which is why the check follows the render. The job's own state stays unchanged
 * throughout; timing and groove are worked out again on request from the same source and style.
 */
#include "tools/content/SongJob.h"

#include "engine/core/Log.h"
#include "tools/content/Arranger.h"
#include "tools/content/ChartGenerator.h"
#include "tools/content/FileOutput.h"
#include "tools/content/MasteredMusic.h"
#include "tools/content/PlayabilityCheck.h"
#include "tools/content/RhythmBook.h"
#include "tools/content/SongInfo.h"
#include "tools/content/TutorialChart.h"

namespace content {

using engine::Log;

// The style is kept by reference, so it must outlive the job; the source is owned.
SongJob::SongJob(SongSource source, const Style& style) : source_(std::move(source)), style_(style) {}

SongTiming SongJob::Timing() const {
    return SongTiming::ForSong(source_.bpm, source_.lengthSeconds, !source_.tutorial);
}

SongGroove SongJob::Groove() const {
    return SongGroove::Choose(style_, source_.seed, source_.groove, source_.bassline);
}

Chart SongJob::MakeChart() const {
    // The tutorial chart depends on the timing alone: style, groove, seed and figure have no
    // effect on its notes.
    if (source_.tutorial) return TutorialChart::Generate(Timing());
    return ChartGenerator(Timing(), style_, Groove(), source_.seed, RhythmBook::ParseFigure(source_.figure)).Generate();
}

std::vector<std::string> SongJob::CheckChart(const Chart& chart, double musicSeconds) const {
    std::vector<TimelineNote> timeline = chart.Timeline();
    std::vector<std::string> problems = PlayabilityCheck::Check(timeline, musicSeconds);
    if (source_.tutorial) {
        // This changes the local timeline, so the check of the chart as charted has to come before
        // it.
        Chart::ReverseEnemyHit(timeline, kTutorialReversePercent);
        for (std::string& problem : PlayabilityCheck::Check(timeline, musicSeconds))
            problems.push_back("first run: " + problem);
    }
    return problems;
}

Score SongJob::MakeScore(const Chart& chart) const {
    // The music follows the notes as charted, for the tutorial too; the turned notes exist only
    // inside CheckChart.
    return Arranger(Timing(), style_, Groove(), source_.keyPitch, source_.seed).Arrange(chart.Timeline());
}

bool SongJob::Run(const std::filesystem::path& generatedDir, SynthRenderer& synth, const Mp3Encoder& mp3) const {
    const std::string& name = source_.nameJson;
    Chart chart = MakeChart();
    std::optional<AudioBuffer> audio = synth.Render(MakeScore(chart));
    if (!audio) return false;
    audio->RemoveDcOffset();
    std::vector<std::string> problems = CheckChart(chart, audio->Seconds());
    // Every problem is logged before giving up, so one run shows all that is wrong with the chart.
    for (const std::string& problem : problems) Log::Error("content: song {}: unplayable chart: {}", name, problem);
    // Leaving here keeps an unplayable chart from replacing the song's chart, music or info file.
    if (!problems.empty()) return false;

    // The length is the one the chart was checked against, taken before mastering.
    SongInfo info{name, audio->Seconds(), chart.NoteCount()};
    if (!FileOutput::WriteText(ChartPath(generatedDir, name), chart.ToJson().dump())) return false;
    const MasteredMusic::Result music = MasteredMusic::Write(*audio, MusicPath(generatedDir, name), mp3);
    // The info comes last and only after the music was written, so a failed encoding does not
    // produce new info for the manifest.
    if (!music.written || !FileOutput::WriteText(InfoPath(generatedDir, name), info.ToJson().dump(2) + "\n"))
        return false;
    Log::Info("content: song {}: {} notes, {:.2f} s of music, {:.1f} LUFS, {:.1f} dBTP (limiter down to {:.1f} dB, {} "
              "encodings)",
              name, info.noteCount, info.musicSeconds, music.lufs, music.truePeak, music.deepestReduction,
              music.encodings);
    return true;
}

std::filesystem::path SongJob::ChartPath(const std::filesystem::path& generatedDir, const std::string& nameJson) {
    return generatedDir / "Resources" / "Json" / (nameJson + "-easy.json");
}

std::filesystem::path SongJob::MusicPath(const std::filesystem::path& generatedDir, const std::string& nameJson) {
    return generatedDir / "songs" / (nameJson + ".mp3");
}

std::filesystem::path SongJob::InfoPath(const std::filesystem::path& generatedDir, const std::string& nameJson) {
    return generatedDir / "songs" / "info" / (nameJson + ".json");
}

} // namespace content
