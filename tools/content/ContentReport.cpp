#include "tools/content/ContentReport.h"

#include "engine/core/Log.h"
#include "tools/content/ChartStats.h"
#include "tools/content/DecodedMusic.h"
#include "tools/content/JsonFile.h"
#include "tools/content/LoudnessMeter.h"
#include "tools/content/SongJob.h"
#include "tools/content/TruePeak.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>

namespace content {
namespace {

using engine::Log;
using Section = SongForm::Section;

// Bars of one kind of section as spans of seconds.
std::vector<std::pair<double, double>> SpansOf(const SongForm& form, const SongTiming& timing, Section section) {
    std::vector<std::pair<double, double>> spans;
    for (int bar = 0; bar < form.Bars(); ++bar)
        if (form.SectionOf(bar) == section) spans.push_back({timing.BarStart(bar), timing.BarStart(bar + 1)});
    return spans;
}

// Ungated loudness of several spans together, LUFS.
double SpansLoudness(const LoudnessMeter& meter, const std::vector<std::pair<double, double>>& spans) {
    double power = 0.0, seconds = 0.0;
    for (const auto& [from, to] : spans) {
        const double lufs = meter.Span(from, to);
        if (lufs <= LoudnessMeter::kSilence) continue;
        power += std::pow(10.0, (lufs + 0.691) / 10.0) * (to - from);
        seconds += to - from;
    }
    return seconds > 0.0 ? -0.691 + 10.0 * std::log10(power / seconds) : LoudnessMeter::kSilence;
}

double SpansCentroid(const SpectrumMeter& meter, const std::vector<std::pair<double, double>>& spans) {
    // Each span weighs by its length; the centroid of a section is the mean over its bars.
    double sum = 0.0, seconds = 0.0;
    for (const auto& [from, to] : spans) {
        const double hz = meter.Centroid(from, to);
        if (hz <= 0.0) continue;
        sum += hz * (to - from);
        seconds += to - from;
    }
    return seconds > 0.0 ? sum / seconds : 0.0;
}

std::optional<Chart> ReadChart(const std::filesystem::path& path) {
    std::optional<nlohmann::json> root = JsonFile::Read(path.string(), "chart");
    if (!root) return std::nullopt;
    std::string error;
    std::optional<Chart> chart = Chart::FromJson(*root, error);
    if (!chart) Log::Error("content: report: {}: {}", path.string(), error);
    return chart;
}

} // namespace

ContentReport::MusicFigures ContentReport::MeasureMusic(const AudioBuffer& audio, const SongTiming& timing) {
    const SongForm form(timing);
    const LoudnessMeter loudness(audio);
    const SpectrumMeter spectrum(audio);
    MusicFigures figures;
    figures.lufs = loudness.Integrated();
    figures.truePeak = TruePeak::Decibels(audio);
    const auto verse = SpansOf(form, timing, Section::Verse);
    const auto chorus = SpansOf(form, timing, Section::Chorus);
    figures.chorusOverVerseDb = SpansLoudness(loudness, chorus) - SpansLoudness(loudness, verse);
    figures.verseCentroidHz = SpansCentroid(spectrum, verse);
    figures.chorusCentroidHz = SpansCentroid(spectrum, chorus);
    figures.profile = spectrum.BandProfile(0.0, audio.Seconds());
    return figures;
}

ContentReport::ChartFigures ContentReport::MeasureChart(const Chart& chart, const SongTiming& timing) {
    const ChartStats stats(chart, timing);
    ChartFigures figures;
    figures.verse = stats.PlayerNotesPerBar(Section::Verse);
    figures.chorus = stats.PlayerNotesPerBar(Section::Chorus);
    figures.breakdown = stats.PlayerNotesPerBar(Section::Breakdown);
    figures.build = stats.PlayerNotesPerBar(Section::Build);
    figures.lastChorus = stats.LastChorusPlayerNotesPerBar();
    for (size_t section = 0; section < figures.noteBars.size(); ++section)
        figures.noteBars[section] = stats.NotesInNoteBars(static_cast<Section>(section));
    figures.longestRest = stats.LongestPlayerRest();
    figures.playerNotesPerSecond = stats.PlayerNotesPerSecond();
    figures.notes = stats.Notes();
    figures.offEighth = stats.OffEighthNotes();
    figures.mostCommon = stats.MostCommonRhythm();
    figures.rhythms = stats.Rhythms();
    return figures;
}

ContentReport ContentReport::Measure(const SongFolder& songs, const std::filesystem::path& generatedDir) {
    ContentReport report;
    for (const SongSource& source : songs.Songs()) {
        const Style& style = *songs.Styles().Find(source.style);
        const SongJob job(source, style);
        const SongTiming timing = job.Timing().Swung(style.swing, style.swingSixteenths);
        SongFigures song{source.nameJson, source.style, source.bpm, source.tutorial, std::nullopt, std::nullopt};
        if (std::optional<Chart> chart = ReadChart(SongJob::ChartPath(generatedDir, source.nameJson)))
            song.chart = MeasureChart(*chart, timing);
        if (std::optional<AudioBuffer> audio = DecodedMusic::Read(SongJob::MusicPath(generatedDir, source.nameJson)))
            song.music = MeasureMusic(*audio, timing);
        report.songs_.push_back(std::move(song));
    }
    for (const char* loop : {"bg", "win"}) {
        if (std::optional<AudioBuffer> audio = DecodedMusic::Read(generatedDir / "Resources" / "Sounds" / (std::string(loop) + ".mp3"))) {
            const LoudnessMeter meter(*audio);
            report.loops_.push_back({loop, meter.Integrated(), TruePeak::Decibels(*audio)});
        }
    }
    return report;
}

std::string ContentReport::Text() const {
    std::string out;
    auto line = [&](const std::string& text) { out += text + "\n"; };

    line("Charts: player notes per bar by section, the longest player rest outside intro and breakdowns (s),");
    line("player notes per second, notes off the eighth grid, the most common bar (x = a note on that sixteenth)");
    line(fmt::format("{:<20} {:>4} {:>6} {:>6} {:>6} {:>6} {:>6} {:>6} {:>5} {:>5} {:>5}  {}", "song", "bpm", "verse",
                     "chorus", "break", "build", "last", "ch/vs", "rest", "n/s", "off8", "most common bar"));
    std::vector<const SongFigures*> charted;
    for (const SongFigures& song : songs_) {
        if (!song.chart) continue;
        const ChartFigures& c = *song.chart;
        line(fmt::format("{:<20} {:>4.0f} {:>6.2f} {:>6.2f} {:>6.2f} {:>6.2f} {:>6.2f} {:>6.2f} {:>5.1f} {:>5.2f} {:>4.0f}%  {}",
                         song.name, song.bpm, c.verse, c.chorus, c.breakdown, c.build, c.lastChorus,
                         c.verse > 0 ? c.chorus / c.verse : 0.0, c.longestRest, c.playerNotesPerSecond,
                         c.notes > 0 ? 100.0 * c.offEighth / c.notes : 0.0, ChartStats::RhythmText(c.mostCommon)));
        if (!song.tutorial) charted.push_back(&song);
    }

    // Across the songs (the tutorial stays out: it is the gentle first run, not a song's figure).
    std::array<double, 6> notes{}, bars{};
    std::map<unsigned, int> all;
    int totalBars = 0, totalNotes = 0, offEighth = 0;
    for (const SongFigures* song : charted) {
        for (const auto& [rhythm, count] : song->chart->rhythms) {
            all[rhythm] += count;
            totalBars += count;
        }
        totalNotes += song->chart->notes;
        offEighth += song->chart->offEighth;
        for (size_t s = 0; s < 6; ++s) {
            notes[s] += song->chart->noteBars[s].notes;
            bars[s] += song->chart->noteBars[s].bars;
        }
    }
    line("");
    std::string sections = "notes per bar with notes, over every song:";
    for (Section s : {Section::Verse, Section::Chorus, Section::Breakdown, Section::Build})
        if (bars[static_cast<size_t>(s)] > 0)
            sections += fmt::format(" {} {:.2f}", SongForm::Name(s), notes[static_cast<size_t>(s)] / bars[static_cast<size_t>(s)]);
    line(sections);
    std::vector<int> counts;
    for (const auto& entry : all) counts.push_back(entry.second);
    std::sort(counts.rbegin(), counts.rend());
    const int top12 = std::accumulate(counts.begin(), counts.begin() + std::min<size_t>(12, counts.size()), 0);
    line(fmt::format("{} notes, {} off the eighth grid; {} distinct bar rhythms over {} bars, the 12 most common cover {:.0f} %",
                     totalNotes, offEighth, all.size(), totalBars, totalBars > 0 ? 100.0 * top12 / totalBars : 0.0));
    double worst = 0.0, sum = 0.0;
    int pairs = 0;
    std::string worstPair;
    std::vector<std::string> shared;
    for (size_t i = 0; i < charted.size(); ++i) {
        for (size_t j = i + 1; j < charted.size(); ++j) {
            const double cosine = ChartStats::Cosine(charted[i]->chart->rhythms, charted[j]->chart->rhythms);
            sum += cosine;
            ++pairs;
            if (cosine > worst) {
                worst = cosine;
                worstPair = charted[i]->name + " / " + charted[j]->name;
            }
            if (charted[i]->chart->mostCommon == charted[j]->chart->mostCommon) shared.push_back(charted[i]->name + " / " + charted[j]->name);
        }
    }
    line(fmt::format("rhythm-histogram cosine: highest {:.2f} ({}), mean {:.2f}", worst, worstPair, pairs > 0 ? sum / pairs : 0.0));
    line(fmt::format("pairs of songs sharing their most common bar: {}{}", shared.size(),
                     shared.empty() ? "" : " (first: " + shared.front() + ")"));

    line("");
    line("Music: integrated loudness (LUFS), true peak (dBTP), chorus minus verse (dB), spectral centroid of verse and chorus (Hz)");
    line(fmt::format("{:<20} {:<10} {:>7} {:>6} {:>7} {:>7} {:>7}", "song", "style", "LUFS", "dBTP", "ch-vs", "verse", "chorus"));
    double loudest = -1e9, quietest = 1e9;
    for (const SongFigures& song : songs_) {
        if (!song.music) continue;
        const MusicFigures& m = *song.music;
        line(fmt::format("{:<20} {:<10} {:>7.1f} {:>6.1f} {:>+7.1f} {:>7.0f} {:>7.0f}", song.name, song.style, m.lufs, m.truePeak,
                         m.chorusOverVerseDb, m.verseCentroidHz, m.chorusCentroidHz));
        loudest = std::max(loudest, m.lufs);
        quietest = std::min(quietest, m.lufs);
    }
    for (const LoopFigures& loop : loops_)
        line(fmt::format("{:<20} {:<10} {:>7.1f} {:>6.1f}", loop.name + " (loop)", "", loop.lufs, loop.truePeak));
    line(fmt::format("songs from {:.1f} to {:.1f} LUFS ({:.1f} dB apart)", quietest, loudest, loudest - quietest));

    // Band-profile distances: within each style and across styles.
    double within = 0.0, across = 0.0;
    int withinPairs = 0, acrossPairs = 0;
    double closest = 1e9;
    std::string closestPair;
    std::map<std::string, std::pair<double, int>> perStyle;
    for (size_t i = 0; i < songs_.size(); ++i) {
        for (size_t j = i + 1; j < songs_.size(); ++j) {
            const SongFigures &a = songs_[i], &b = songs_[j];
            if (!a.music || !b.music || a.tutorial || b.tutorial) continue;
            const double distance = SpectrumMeter::Distance(a.music->profile, b.music->profile);
            if (a.style == b.style) {
                within += distance;
                ++withinPairs;
                perStyle[a.style].first += distance;
                ++perStyle[a.style].second;
                if (distance < closest) {
                    closest = distance;
                    closestPair = a.name + " / " + b.name;
                }
            } else {
                across += distance;
                ++acrossPairs;
            }
        }
    }
    line(fmt::format("band-profile distance: within a style {:.1f} dB on average (closest {:.1f} dB, {}), across styles {:.1f} dB",
                     withinPairs > 0 ? within / withinPairs : 0.0, closest, closestPair,
                     acrossPairs > 0 ? across / acrossPairs : 0.0));
    std::string styles = "  by style:";
    for (const auto& [style, entry] : perStyle) styles += fmt::format(" {} {:.1f}", style, entry.first / entry.second);
    line(styles);
    return out;
}

} // namespace content
