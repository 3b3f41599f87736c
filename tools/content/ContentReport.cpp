/*
 * Measures the charts and music of a set of songs, prints the figures as a text table and lists
 * the rules they break. A report is built in one of three ways: from ready figures, from charts
 * generated on the spot, or from the chart and music files in a generated folder. Each way fills
 * the same per-song records, in which chart and music are optional, and Text and Problems only
 * read them. The flag withMusic_ decides whether those two go on to the music after the charts.
 * Comparisons between charts leave the tutorial out; the music rules include it.
 */
#include "tools/content/ContentReport.h"

#include "engine/core/Log.h"
#include "tools/content/ChartStats.h"
#include "tools/content/DecodedMusic.h"
#include "tools/content/JsonFile.h"
#include "tools/content/LoudnessMeter.h"
#include "tools/content/PlayRules.h"
#include "tools/content/PlayabilityCheck.h"
#include "tools/content/SongGroove.h"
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
    // One span per bar, neighbours not merged, so the meters below measure bar by bar and their
    // results are weighted by length.
    std::vector<std::pair<double, double>> spans;
    for (int bar = 0; bar < form.Bars(); ++bar)
        if (form.SectionOf(bar) == section) spans.push_back({timing.BarStart(bar), timing.BarStart(bar + 1)});
    return spans;
}

// Ungated loudness of several spans together, LUFS.
double SpansLoudness(const LoudnessMeter& meter, const std::vector<std::pair<double, double>>& spans) {
    // Loudness is logarithmic, so the spans are averaged as power and turned back at the end: two
    // equal spans at -10 and -20 LUFS give about -12.6, not -15. The 0.691 is the offset of the
    // LUFS formula and cancels out over the round trip.
    double power = 0.0, seconds = 0.0;
    for (const auto& [from, to] : spans) {
        const double lufs = meter.Span(from, to);
        // A silent span adds neither power nor time, so it does not pull the section down; if
        // nothing sounds, the result is kSilence.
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
        // A bar without a centroid is left out of the time as well, otherwise it would count as 0
        // Hz and darken the section.
        if (hz <= 0.0) continue;
        sum += hz * (to - from);
        seconds += to - from;
    }
    return seconds > 0.0 ? sum / seconds : 0.0;
}

// A chart that cannot be read or parsed comes back as nullopt; the song then stays in the report
// without chart figures, and Problems names it.
std::optional<Chart> ReadChart(const std::filesystem::path& path) {
    std::optional<nlohmann::json> root = JsonFile::Read(path.string(), "chart");
    if (!root) return std::nullopt;
    std::string error;
    std::optional<Chart> chart = Chart::FromJson(*root, error);
    if (!chart) Log::Error("content: report: {}: {}", path.string(), error);
    return chart;
}

} // namespace

// The section figures depend on `timing` matching the audio: the verse and chorus spans are cut
// from the recording purely by bar times. Loudness, true peak and band profile cover the whole
// recording.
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

// Works from the chart and its timing alone. musicHasSixteenths needs the song's groove, so the
// callers set it afterwards.
ContentReport::ChartFigures ContentReport::MeasureChart(const Chart& chart, const SongTiming& timing) {
    const ChartStats stats(chart, timing);
    ChartFigures figures;
    figures.verse = stats.PlayerNotesPerBar(Section::Verse);
    figures.chorus = stats.PlayerNotesPerBar(Section::Chorus);
    figures.breakdown = stats.PlayerNotesPerBar(Section::Breakdown);
    figures.lastChorus = stats.LastChorusPlayerNotesPerBar();
    figures.buildFirst = stats.PlayerNotesInBuildBar(0);
    figures.buildSecond = stats.PlayerNotesInBuildBar(1);
    figures.hasBuild = stats.HasBuild();
    // The array index is the numeric value of Section; Text reads the totals back by the same
    // cast, so the array needs a slot for every section and the order of the enum matters.
    for (size_t section = 0; section < figures.noteBars.size(); ++section)
        figures.noteBars[section] = stats.NotesInNoteBars(static_cast<Section>(section));
    figures.longestRest = stats.LongestPlayerRest();
    figures.playerNotesPerSecond = stats.PlayerNotesPerSecond();
    figures.notes = stats.Notes();
    figures.offEighth = stats.OffEighthNotes();
    figures.mostCommon = stats.MostCommonRhythm();
    figures.rhythms = stats.Rhythms();
    const std::vector<TimelineNote> timeline = chart.Timeline();
    // A Hard figure is a trap for a player who sees only as far ahead as Hard shows, while
    // Normal's foresight finds none. A single trap on Normal anywhere in the chart makes this
    // false, even if there are others that only Hard has.
    figures.hardFigure = PlayabilityCheck::FirstForesightTrap(timeline, PlayRules::kHardForesightSeconds).has_value() &&
                         !PlayabilityCheck::FirstForesightTrap(timeline, PlayRules::kNormalForesightSeconds);
    figures.arrowsWithoutEscape = PlayabilityCheck::ArrowsWithoutEscape(timeline);
    return figures;
}

namespace {

// Whether the song's music plays sixteenths (its bass line, kick or back beat off the eighths).
bool MusicHasSixteenths(const SongJob& job) {
    // The mask 0xAAAA keeps the odd bits, the sixteenths between the eighths: steps 0 and 4
    // (0x0011) give 0, steps 0 and 3 (0x0009) leave 0x0008. ChartStats counts notes off the eighth
    // grid by the same odd steps, so Problems can set the two against each other.
    const SongGroove groove = job.Groove();
    return ((groove.BassSteps() | groove.DrumSteps(36) | groove.BackbeatSteps() | groove.PulseSteps()) & 0xAAAAu) != 0;
}

} // namespace

// Takes figures measured elsewhere and does no measuring. With `withMusic` true, a song without
// music figures is reported as a problem.
ContentReport ContentReport::FromFigures(std::vector<SongFigures> songs, std::vector<LoopFigures> loops,
                                         bool withMusic) {
    ContentReport report;
    report.songs_ = std::move(songs);
    report.loops_ = std::move(loops);
    report.withMusic_ = withMusic;
    return report;
}

// Generates the charts in memory and reads no chart or music file, so the songs have no music
// figures.
ContentReport ContentReport::FromSources(const SongFolder& songs) {
    ContentReport report;
    for (const SongSource& source : songs.Songs()) {
        // The result of Find is dereferenced directly, so the style of each source has to exist in
        // the folder's styles; Measure relies on this too.
        const Style& style = *songs.Styles().Find(source.style);
        const SongJob job(source, style);
        SongFigures song{source.nameJson, source.style, source.bpm, source.tutorial, std::nullopt, std::nullopt};
        // The swung timing is the grid the notes are played on. Against the straight grid a
        // delayed off-beat could land on the neighbouring step and change the bar's rhythm.
        song.chart = MeasureChart(job.MakeChart(), job.Timing().Swung(style.swing, style.swingSixteenths));
        song.chart->musicHasSixteenths = MusicHasSixteenths(job);
        report.songs_.push_back(std::move(song));
    }
    return report;
}

// Chart and music are read independently, so a song with only one of the two files still gets the
// figures of that one.
ContentReport::SongFigures ContentReport::MeasureSong(const SongSource& source, const Style& style,
                                                      const std::filesystem::path& generatedDir) {
    const SongJob job(source, style);
    const SongTiming timing = job.Timing().Swung(style.swing, style.swingSixteenths);
    SongFigures song{source.nameJson, source.style, source.bpm, source.tutorial, std::nullopt, std::nullopt};
    if (std::optional<Chart> chart = ReadChart(SongJob::ChartPath(generatedDir, source.nameJson))) {
        song.chart = MeasureChart(*chart, timing);
        song.chart->musicHasSixteenths = MusicHasSixteenths(job);
    }
    if (std::optional<AudioBuffer> audio = DecodedMusic::Read(SongJob::MusicPath(generatedDir, source.nameJson)))
        song.music = MeasureMusic(*audio, timing);
    return song;
}

ContentReport ContentReport::Measure(const SongFolder& songs, const std::filesystem::path& generatedDir) {
    ContentReport report;
    // Set even if no music file can be read: that is what turns missing music into a problem
    // instead of a shorter report.
    report.withMusic_ = true;
    for (const SongSource& source : songs.Songs())
        report.songs_.push_back(MeasureSong(source, *songs.Styles().Find(source.style), generatedDir));
    for (const char* loop : {"bg", "win"}) {
        const std::optional<AudioBuffer> audio =
            DecodedMusic::Read(generatedDir / "Resources" / "Sounds" / (std::string(loop) + ".mp3"));
        // A loop that cannot be heard reads as silence, which breaks the loudness rule.
        report.loops_.push_back({loop, audio ? LoudnessMeter(*audio).Integrated() : LoudnessMeter::kSilence,
                                 audio ? TruePeak::Decibels(*audio) : TruePeak::kSilence});
    }
    return report;
}

// The pointers lead into songs_, so they hold only while the report lives and its songs are not
// changed. The songs returned have a chart, which the helpers below dereference without a check.
std::vector<const ContentReport::SongFigures*> ContentReport::ChartedSongs() const {
    std::vector<const SongFigures*> charted;
    for (const SongFigures& song : songs_)
        if (song.chart && !song.tutorial) charted.push_back(&song);
    return charted;
}

namespace {

// The closest pair found and its value: for rhythms a cosine, where higher is closer, for band
// profiles a distance in dB, where lower is closer.
struct Pair {
    double value = 0.0;
    std::string names;
};

// The closest pair of songs' rhythm histograms.
Pair ClosestRhythms(const std::vector<const ContentReport::SongFigures*>& songs, double* mean = nullptr) {
    // The value starts at 0 and only a higher cosine replaces it, so with fewer than two songs, or
    // none sharing a rhythm, the names stay empty.
    Pair worst;
    double sum = 0.0;
    int pairs = 0;
    for (size_t i = 0; i < songs.size(); ++i)
        for (size_t j = i + 1; j < songs.size(); ++j) {
            const double cosine = ChartStats::Cosine(songs[i]->chart->rhythms, songs[j]->chart->rhythms);
            sum += cosine;
            ++pairs;
            if (cosine > worst.value) worst = {cosine, songs[i]->name + " / " + songs[j]->name};
        }
    // The mean is taken over the pairs, not the songs: four songs make six pairs.
    if (mean) *mean = pairs > 0 ? sum / pairs : 0.0;
    return worst;
}

// Lists pairs rather than groups, so three songs with the same bar give three entries.
std::vector<std::string> SharedMostCommonBars(const std::vector<const ContentReport::SongFigures*>& songs) {
    std::vector<std::string> shared;
    for (size_t i = 0; i < songs.size(); ++i)
        for (size_t j = i + 1; j < songs.size(); ++j)
            if (songs[i]->chart->mostCommon == songs[j]->chart->mostCommon)
                shared.push_back(songs[i]->name + " / " + songs[j]->name + " (" +
                                 ChartStats::RhythmText(songs[i]->chart->mostCommon) + ")");
    return shared;
}

// Band-profile distances between songs of one style: the closest pair of each style.
std::map<std::string, Pair> ClosestBandProfiles(const std::vector<ContentReport::SongFigures>& songs) {
    std::map<std::string, Pair> closest;
    for (size_t i = 0; i < songs.size(); ++i)
        for (size_t j = i + 1; j < songs.size(); ++j) {
            const ContentReport::SongFigures &a = songs[i], &b = songs[j];
            if (!a.music || !b.music || a.style != b.style) continue;
            const double distance = SpectrumMeter::Distance(a.music->profile, b.music->profile);
            // The first pair of a style enters whatever its distance, and later ones replace it
            // only when closer. A style with a single measured song has no entry.
            auto [entry, fresh] = closest.try_emplace(a.style, Pair{distance, a.name + " / " + b.name});
            if (!fresh && distance < entry->second.value) entry->second = {distance, a.name + " / " + b.name};
        }
    return closest;
}

} // namespace

std::string ContentReport::Text() const {
    std::string out;
    auto line = [&](const std::string& text) { out += text + "\n"; };

    line("Charts: player notes per bar by section (build: its first and second bar), the longest player rest");
    line("outside intro and breakdowns (s), player notes per second, notes off the eighth grid, whether the");
    line("chart has a Hard figure, the most common bar (x = a note on that sixteenth)");
    line(fmt::format("{:<20} {:>4} {:>5} {:>6} {:>5} {:>9} {:>5} {:>5} {:>4} {:>4} {:>4} {:>4}  {}", "song", "bpm",
                     "verse", "chorus", "break", "build", "last", "ch/vs", "rest", "n/s", "off8", "hard",
                     "most common bar"));
    for (const SongFigures& song : songs_) {
        if (!song.chart) continue;
        const ChartFigures& c = *song.chart;
        // The widths repeat those of the heading above and must change with them: the build
        // column's 9 is 4 + slash + 4 here, and the 4 of off8 is three digits and the percent
        // sign.
        line(fmt::format(
            "{:<20} {:>4.0f} {:>5.2f} {:>6.2f} {:>5.2f} {:>4.1f}/{:<4.1f} {:>5.2f} {:>5.2f} {:>4.1f} {:>4.2f} {:>3.0f}% "
            "{:>4}  {}",
            song.name, song.bpm, c.verse, c.chorus, c.breakdown, c.buildFirst, c.buildSecond, c.lastChorus,
            c.verse > 0 ? c.chorus / c.verse : 0.0, c.longestRest, c.playerNotesPerSecond,
            c.notes > 0 ? 100.0 * c.offEighth / c.notes : 0.0, c.hardFigure ? "yes" : "",
            ChartStats::RhythmText(c.mostCommon)));
    }

    // Across the songs (the tutorial stays out: it is the gentle first run, not a song's figure).
    const std::vector<const SongFigures*> charted = ChartedSongs();
    // Indexed by the value of Section, like noteBars. They are doubles so that the division
    // further down is not a whole-number one.
    std::array<double, 6> notes{}, bars{};
    std::map<unsigned, int> all;
    int totalBars = 0, totalNotes = 0, offEighth = 0, hard = 0;
    for (const SongFigures* song : charted) {
        // The histograms hold only bars with notes, so totalBars leaves the empty bars out.
        for (const auto& [rhythm, count] : song->chart->rhythms) {
            all[rhythm] += count;
            totalBars += count;
        }
        totalNotes += song->chart->notes;
        offEighth += song->chart->offEighth;
        hard += song->chart->hardFigure;
        for (size_t s = 0; s < 6; ++s) {
            notes[s] += song->chart->noteBars[s].notes;
            bars[s] += song->chart->noteBars[s].bars;
        }
    }
    line("the tutorial is held to no chart rule (its long rests included): it is the gentle first run, as it was");
    line("");
    std::string sections = "notes per bar with notes, over every song but the tutorial:";
    // Notes and bars are summed over the songs before dividing, so a long song weighs more: 10
    // notes in 2 bars and 10 in 5 give 20 / 7 = 2.86, not the 3.5 of averaging 5 and 2.
    for (Section s : {Section::Verse, Section::Chorus, Section::Breakdown, Section::Build})
        if (bars[static_cast<size_t>(s)] > 0)
            sections += fmt::format(" {} {:.2f}", SongForm::Name(s),
                                    notes[static_cast<size_t>(s)] / bars[static_cast<size_t>(s)]);
    line(sections);
    std::vector<int> counts;
    for (const auto& entry : all) counts.push_back(entry.second);
    // Sorting through reverse iterators puts the largest count first: 3, 9, 5 becomes 9, 5, 3. The
    // sum below then takes the first twelve, or fewer when there are not that many rhythms.
    std::sort(counts.rbegin(), counts.rend());
    const int top12 = std::accumulate(counts.begin(), counts.begin() + std::min<size_t>(12, counts.size()), 0);
    line(fmt::format(
        "{} notes, {} off the eighth grid; {} distinct bar rhythms over {} bars, the 12 most common cover {:.0f} %",
        totalNotes, offEighth, all.size(), totalBars, totalBars > 0 ? 100.0 * top12 / totalBars : 0.0));
    double mean = 0.0;
    const Pair closest = ClosestRhythms(charted, &mean);
    line(fmt::format("rhythm-histogram cosine: highest {:.2f} ({}), mean {:.2f}", closest.value, closest.names, mean));
    const std::vector<std::string> shared = SharedMostCommonBars(charted);
    line(fmt::format("pairs of songs sharing their most common bar: {}{}", shared.size(),
                     shared.empty() ? "" : " (first: " + shared.front() + ")"));
    line(fmt::format("songs with a Hard figure: {}", hard));
    // A report of charts only ends here; what follows needs figures from decoded audio.
    if (!withMusic_) return out;

    line("");
    line(
        "Music: integrated loudness (LUFS), true peak (dBTP), chorus minus verse (dB), spectral centroid of verse and chorus (Hz)");
    line(fmt::format("{:<20} {:<10} {:>7} {:>6} {:>7} {:>7} {:>7}", "song", "style", "LUFS", "dBTP", "ch-vs", "verse",
                     "chorus"));
    // Start values beyond any real loudness, so the first song with music sets both. The menu
    // loops are printed but do not widen the range.
    double loudest = -1e9, quietest = 1e9;
    for (const SongFigures& song : songs_) {
        if (!song.music) continue;
        const MusicFigures& m = *song.music;
        line(fmt::format("{:<20} {:<10} {:>7.1f} {:>6.1f} {:>+7.1f} {:>7.0f} {:>7.0f}", song.name, song.style, m.lufs,
                         m.truePeak, m.chorusOverVerseDb, m.verseCentroidHz, m.chorusCentroidHz));
        loudest = std::max(loudest, m.lufs);
        quietest = std::min(quietest, m.lufs);
    }
    for (const LoopFigures& loop : loops_)
        line(fmt::format("{:<20} {:<10} {:>7.1f} {:>6.1f}", loop.name + " (loop)", "", loop.lufs, loop.truePeak));
    line(fmt::format("songs from {:.1f} to {:.1f} LUFS ({:.1f} dB apart)", quietest, loudest, loudest - quietest));

    double within = 0.0, across = 0.0;
    int withinPairs = 0, acrossPairs = 0;
    for (size_t i = 0; i < songs_.size(); ++i)
        for (size_t j = i + 1; j < songs_.size(); ++j) {
            const SongFigures &a = songs_[i], &b = songs_[j];
            // The tutorial is left out of these averages, though the closest pair of each style
            // below does include it.
            if (!a.music || !b.music || a.tutorial || b.tutorial) continue;
            const double distance = SpectrumMeter::Distance(a.music->profile, b.music->profile);
            (a.style == b.style ? within : across) += distance;
            // The same test picks the sum and its counter, so each average is divided by its own
            // pairs: two songs of one style and one of another give one pair within and two
            // across.
            ++(a.style == b.style ? withinPairs : acrossPairs);
        }
    line(fmt::format("band-profile distance: within a style {:.1f} dB on average, across styles {:.1f} dB",
                     withinPairs > 0 ? within / withinPairs : 0.0, acrossPairs > 0 ? across / acrossPairs : 0.0));
    std::string styles = "  closest pair of each style:";
    for (const auto& [style, pair] : ClosestBandProfiles(songs_))
        styles += fmt::format(" {} {:.1f} ({}),", style, pair.value, pair.names);
    // Each entry ends in a comma, so the last character is cut.
    line(styles.substr(0, styles.size() - 1));
    return out;
}

// One text for each broken rule, and an empty list when none is. The rules are checked
// independently, so one song can appear several times.
std::vector<std::string> ContentReport::Problems() const {
    std::vector<std::string> problems;
    auto problem = [&](const std::string& text) { problems.push_back(text); };
    for (const SongFigures& song : songs_) {
        // Without a chart the rest of this loop is skipped, the check for missing music too. If
        // the song does have music, the loudness rules further down still apply to it.
        if (!song.chart) {
            problem(song.name + ": no chart to measure");
            continue;
        }
        if (withMusic_ && !song.music) problem(song.name + ": no music to measure");
        // Comes after the checks for missing figures, so the tutorial must have its chart and
        // music but is spared the chart rules.
        if (song.tutorial) continue;
        const ChartFigures& c = *song.chart;
        // The factor also gives the percentage in the message: at a factor of 1.25, a verse of 4
        // notes per bar asks for a chorus of 5, and the text says 25 % more.
        if (c.chorus < kChorusOverVerse * c.verse)
            problem(fmt::format(
                "{}: a chorus has {:.2f} player notes per bar, a verse {:.2f}: a chorus needs {:.0f} % more", song.name,
                c.chorus, c.verse, 100.0 * (kChorusOverVerse - 1.0)));
        if (c.breakdown >= c.verse)
            problem(fmt::format("{}: a breakdown has {:.2f} player notes per bar, not fewer than a verse's {:.2f}",
                                song.name, c.breakdown, c.verse));
        // A song without a build has 0 for both bars, which would read as a build that does not
        // rise; hasBuild prevents that.
        if (c.hasBuild && c.buildSecond <= c.buildFirst)
            problem(fmt::format("{}: a build does not rise ({:.1f} then {:.1f} player notes)", song.name, c.buildFirst,
                                c.buildSecond));
        // The two build bars are averaged to make a figure per bar like the others: 4 then 8
        // counts as 6. The last chorus may tie with the densest section but not fall below it.
        const double densest = std::max({c.verse, c.chorus, c.breakdown, (c.buildFirst + c.buildSecond) / 2});
        if (c.lastChorus < densest)
            problem(fmt::format("{}: the last chorus ({:.2f} player notes per bar) is not the densest section ({:.2f})",
                                song.name, c.lastChorus, densest));
        if (c.longestRest > PlayRules::kMaxPlayerRestSeconds)
            problem(
                fmt::format("{}: the player waits {:.1f} s for a note outside intro and breakdowns (at most {:.0f} s)",
                            song.name, c.longestRest, PlayRules::kMaxPlayerRestSeconds));
        // Applies only when the tempo reaches the limit and the groove itself has off-eighth
        // steps; a single such note in the chart satisfies it.
        if (song.bpm >= kSixteenthRuleBpm && c.musicHasSixteenths && c.offEighth == 0)
            problem(fmt::format("{}: {:.0f} bpm and its music plays sixteenths, its chart none", song.name, song.bpm));
    }
    const std::vector<const SongFigures*> charted = ChartedSongs();
    for (size_t i = 0; i < charted.size(); ++i)
        for (size_t j = i + 1; j < charted.size(); ++j) {
            const double cosine = ChartStats::Cosine(charted[i]->chart->rhythms, charted[j]->chart->rhythms);
            if (cosine > kMaxRhythmCosine)
                problem(fmt::format("{} / {}: rhythm histograms {:.2f} alike (at most {:.2f})", charted[i]->name,
                                    charted[j]->name, cosine, kMaxRhythmCosine));
        }
    for (const std::string& pair : SharedMostCommonBars(charted)) problem(pair + ": the same most common bar");
    const int hard = static_cast<int>(
        std::count_if(charted.begin(), charted.end(), [](const SongFigures* song) { return song->chart->hardFigure; }));
    if (hard < kMinHardSongs)
        problem(fmt::format("{} songs carry a Hard figure, at least {} must", hard, kMinHardSongs));
    if (!withMusic_) return problems;

    // Used for songs and loops alike, so both are held to the same limits. Loudness may miss the
    // target in either direction, while true peak has only an upper limit; a sound can break both
    // rules.
    auto loudness = [&](const std::string& name, double lufs, double truePeak) {
        if (std::abs(lufs - kTargetLufs) > kToleranceLu)
            problem(
                fmt::format("{}: {:.1f} LUFS (wanted {:.0f} within {:.0f} LU)", name, lufs, kTargetLufs, kToleranceLu));
        if (truePeak > kMaxTruePeakDbtp)
            problem(fmt::format("{}: true peak {:.1f} dBTP (at most {:.0f})", name, truePeak, kMaxTruePeakDbtp));
    };
    for (const SongFigures& song : songs_) {
        if (!song.music) continue;
        const MusicFigures& m = *song.music;
        loudness(song.name, m.lufs, m.truePeak);
        // A chorus exactly at the limit passes here, whereas the brightness rule below wants it
        // strictly higher than the verse.
        if (m.chorusOverVerseDb < kChorusLouderDb)
            problem(fmt::format("{}: choruses {:+.1f} dB over verses (at least {:+.1f})", song.name,
                                m.chorusOverVerseDb, kChorusLouderDb));
        if (m.chorusCentroidHz <= m.verseCentroidHz)
            problem(fmt::format("{}: choruses no brighter than verses ({:.0f} Hz against {:.0f} Hz)", song.name,
                                m.chorusCentroidHz, m.verseCentroidHz));
    }
    for (const LoopFigures& loop : loops_) loudness(loop.name, loop.lufs, loop.truePeak);
    for (size_t i = 0; i < songs_.size(); ++i)
        for (size_t j = i + 1; j < songs_.size(); ++j) {
            const SongFigures &a = songs_[i], &b = songs_[j];
            // Only songs of one style are compared, and the tutorial counts among them. Songs of
            // different styles may have profiles as close as they like.
            if (!a.music || !b.music || a.style != b.style) continue;
            const double distance = SpectrumMeter::Distance(a.music->profile, b.music->profile);
            if (distance < kMinBandDistanceDb)
                problem(fmt::format("{} / {}: band profiles {:.1f} dB apart (at least {:.1f} within a style)", a.name,
                                    b.name, distance, kMinBandDistanceDb));
        }
    return problems;
}

} // namespace content
