// beatroad-content: makes the game's generated content at build time (tools/CMakeLists.txt
// runs it once per song and once per sound, so the build can run them in parallel).
//   song      --source <song.json> --styles <styles.json> --soundfont <sf2> --lame <lame> --out <generated>
//   sound     --name <clip> --output <file.wav|file.mp3> --styles <styles.json> --soundfont <sf2> --lame <lame>
//   preview   --source <song.json> --styles <styles.json> --lame <lame> --out <generated>   (after song)
//   manifest  --songs <content/songs> --out <generated>
//   check     --songs <content/songs>   (charts, their rules and the mods, no audio; for content authors)
//   cover     --songs <content/songs> --looks <Stage Looks.json> --font <ttf> --name <nameJson> --out <generated>
//   report    --songs <content/songs> --generated <generated> [--output <file>]   (figures and rules of the built
//   charts and music)
#include "engine/core/Log.h"
#include "tools/content/ContentReport.h"
#include "tools/content/CoverArt.h"
#include "tools/content/FileOutput.h"
#include "tools/content/JsonFile.h"
#include "tools/content/Manifest.h"
#include "tools/content/Mp3Encoder.h"
#include "tools/content/PreviewClip.h"
#include "tools/content/SongFolder.h"
#include "tools/content/SongInfo.h"
#include "tools/content/SongJob.h"
#include "tools/content/SoundClips.h"
#include "tools/content/SynthRenderer.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <fstream>
#include <map>

namespace {

using engine::Log;
using namespace content;

// The song's style from the style book, or nothing with the reason logged.
const Style* StyleOf(const SongSource& source, const StyleBook& styles, const std::string& sourcePath,
                     const std::string& stylesPath) {
    const Style* style = styles.Find(source.style);
    // The message names both files, because the mistake can be in either: a wrong style name in
    // the song or a missing entry in the style book.
    if (!style) Log::Error("content: {}: there is no style \"{}\" in {}", sourcePath, source.style, stylesPath);
    return style;
}

// Returns the process exit code, as the other Run functions do: 0 when the output was made, 1
// otherwise. Cheap checks of the source and its style come first, so bad input ends the run before
// the soundfont and the encoder are touched.
int RunSong(const std::string& sourcePath, const std::string& stylesPath, const std::string& soundfont,
            const std::string& lame, const std::string& out) {
    std::optional<SongSource> source = SongSource::Load(sourcePath);
    std::optional<StyleBook> styles = StyleBook::Load(stylesPath);
    // Tested only after both loads, so a bad song file does not keep the styles file from being
    // tried.
    if (!source || !styles) return 1;
    const Style* style = StyleOf(*source, *styles, sourcePath, stylesPath);
    if (!style) return 1;
    // An empty string means that the song and its style fit together.
    if (std::string problem = source->StyleProblem(*style); !problem.empty()) {
        Log::Error("content: {}: {}", sourcePath, problem);
        return 1;
    }
    SynthRenderer synth(soundfont);
    // The temporary encoder lives until the end of this full expression, so it is there for the
    // whole of Run.
    return SongJob(*source, *style).Run(out, synth, Mp3Encoder(lame)) ? 0 : 1;
}

// Needs no song source: the clip is picked by name, and the whole style book is handed on instead
// of one style.
int RunSound(const std::string& name, const std::string& output, const std::string& stylesPath,
             const std::string& soundfont, const std::string& lame) {
    std::optional<StyleBook> styles = StyleBook::Load(stylesPath);
    if (!styles) return 1;
    SynthRenderer synth(soundfont);
    return SoundClips::Write(name, output, *styles, synth, Mp3Encoder(lame)) ? 0 : 1;
}

// Takes no soundfont, since nothing is synthesised here. The song and style are loaded again only
// to work out the timing from which the stretch is chosen; the clip itself is then made from what
// the song command left under the same output folder.
int RunPreview(const std::string& sourcePath, const std::string& stylesPath, const std::string& lame,
               const std::string& out) {
    std::optional<SongSource> source = SongSource::Load(sourcePath);
    std::optional<StyleBook> styles = StyleBook::Load(stylesPath);
    if (!source || !styles) return 1;
    const Style* style = StyleOf(*source, *styles, sourcePath, stylesPath);
    if (!style) return 1;
    const PreviewClip::Stretch stretch = PreviewClip::Choose(source->nameJson, SongJob(*source, *style).Timing());
    return PreviewClip::Write(out, stretch, lame) ? 0 : 1;
}

std::optional<PreviewClip::Stretch> ReadPreview(const std::filesystem::path& path) {
    std::ifstream in(path);
    // With exceptions switched off, a missing or malformed file parses to a discarded value
    // instead of throwing, and FromJson decides what becomes of it. Unlike ReadInfo, nothing is
    // logged here; the caller just leaves the song out of its map.
    return PreviewClip::Stretch::FromJson(nlohmann::json::parse(in, nullptr, false));
}

// Parses without exceptions, so a missing file, broken JSON and JSON that FromJson does not accept
// can all end in the same logged message and an empty result.
std::optional<SongInfo> ReadInfo(const std::filesystem::path& path) {
    std::ifstream in(path);
    nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    std::optional<SongInfo> info = SongInfo::FromJson(root);
    if (!info) Log::Error("content: cannot read song info {}", path.string());
    return info;
}

// Gathers what the earlier song and preview runs left in the output folder, keyed by nameJson, and
// joins it with the sources. It must therefore run after them.
int RunManifest(const std::string& songsDir, const std::string& out) {
    std::optional<SongFolder> folder = SongFolder::Load(songsDir);
    if (!folder) return 1;
    std::map<std::string, SongInfo> infos;
    std::map<std::string, PreviewClip::Stretch> previews;
    for (const SongSource& song : folder->Songs()) {
        // An unreadable info does not stop the loop, so one run logs every song that has this
        // trouble.
        if (std::optional<SongInfo> info = ReadInfo(SongJob::InfoPath(out, song.nameJson)))
            infos[song.nameJson] = *info;
        // The tutorial's preview is not looked up, so its absence from the map is normal.
        if (song.tutorial) continue;
        if (std::optional<PreviewClip::Stretch> preview = ReadPreview(PreviewClip::StretchPath(out, song.nameJson)))
            previews[song.nameJson] = *preview;
    }
    std::vector<std::string> problems;
    // Build reports through the last argument. One problem is enough to keep the manifest from
    // being written, so a manifest already there stays as it was.
    nlohmann::json manifest = Manifest::Build(folder->Mods(), folder->Songs(), infos, previews, problems);
    for (const std::string& problem : problems) Log::Error("content: manifest: {}", problem);
    if (!problems.empty()) return 1;
    return FileOutput::WriteText(std::filesystem::path(out) / "songs" / "manifest.json", manifest.dump(2) + "\n") ? 0
                                                                                                                  : 1;
}

// Finds the song by name, then derives the two things that set its cover apart: the palette, from
// its pack, and the variant, from its place among songs of the same style.
int RunCover(const std::string& songsDir, const std::string& looksPath, const std::string& font,
             const std::string& name, const std::string& out) {
    std::optional<SongFolder> folder = SongFolder::Load(songsDir);
    std::optional<nlohmann::json> looks = JsonFile::Read(looksPath, "stage looks");
    std::optional<TitleType> type = TitleType::Load(font);
    if (!folder || !looks || !type) return 1;
    // The iterator is kept as the end of the variant count below, which relies on Songs() giving
    // the same container at each call.
    const auto song = std::find_if(folder->Songs().begin(), folder->Songs().end(),
                                   [&](const SongSource& source) { return source.nameJson == name; });
    if (song == folder->Songs().end()) {
        Log::Error("content: there is no song \"{}\" in {}", name, songsDir);
        return 1;
    }
    // The cover wears the colours of the first pack that lists the song (the tutorial, in none,
    // the default look's).
    std::string pack;
    // The loop has no break; the test for an empty pack keeps the first match. If the second and
    // fourth packs both list the song, the second one's name stays. A song in no pack leaves the
    // name empty.
    for (const Mod& mod : folder->Mods().Mods())
        if (pack.empty() && std::find(mod.songs.begin(), mod.songs.end(), name) != mod.songs.end()) pack = mod.nameMod;
    std::optional<CoverArt::Palette> palette = CoverArt::Palette::FromLooks(*looks, pack);
    if (!palette) {
        Log::Error("content: {}: no colours for the pack \"{}\" or the default look", looksPath, pack);
        return 1;
    }
    int variant = 0; // the song's place among the songs of its style, in file-name order
    // The comparison adds 1 or 0, and the walk stops before the song itself. With styles A, B, A,
    // A, the last song gets variant 2 and the B song 0. Adding a song earlier in the order with
    // the same style shifts the variants after it, and so can change their covers.
    for (auto other = folder->Songs().begin(); other != song; ++other) variant += other->style == song->style;
    return FileOutput::WriteText(CoverArt::CoverPath(out, name), CoverArt::Svg(*song, variant, *palette, *type)) ? 0
                                                                                                                 : 1;
}

// Prints the report (or writes it to `output`) and logs its broken rules; 1 when a rule is
// broken or the report cannot be written.
int PrintReport(const ContentReport& report, const std::string& output = {}) {
    if (output.empty())
        fmt::print("{}", report.Text());
    else if (!FileOutput::WriteText(output, report.Text()))
        return 1;
    // The rules are looked at after the report is out, so a report with broken rules can still be
    // read. If the file could not be written, the function has already returned and the rules are
    // not logged.
    const std::vector<std::string> problems = report.Problems();
    for (const std::string& problem : problems) Log::Error("content: rule: {}", problem);
    if (!problems.empty()) Log::Error("content: {} broken content rules", problems.size());
    return problems.empty() ? 0 : 1;
}

// Builds each chart in memory and prints one line per song, then the report on the sources. It
// goes on after a bad song, so one run shows the state of the whole folder.
int RunCheck(const std::string& songsDir) {
    std::optional<SongFolder> folder = SongFolder::Load(songsDir);
    if (!folder) return 1;
    // Counts songs with problems, not the problems themselves.
    int failed = 0;
    for (const SongSource& song : folder->Songs()) {
        SongJob job(song, *folder->Styles().Find(song.style));
        Chart chart = job.MakeChart();
        // The length comes from the timing, as there is no audio to measure in this command.
        double seconds = job.Timing().MusicSeconds();
        std::vector<std::string> problems = job.CheckChart(chart, seconds);
        // Fixed widths keep the columns aligned: a name padded to 22, then for example 41 notes as
        // " 41" and 93.46 seconds as "  93.5".
        fmt::print("{:<22} {:>3} notes {:>6.1f} s  {}\n", song.nameJson, chart.NoteCount(), seconds,
                   problems.empty() ? "ok" : "UNPLAYABLE");
        for (const std::string& problem : problems) fmt::print("    {}\n", problem);
        if (!problems.empty()) ++failed;
    }
    fmt::print("\n");
    // PrintReport stands on the left of the && on purpose: the other way round, a failed song
    // would short-circuit it and the report would not be printed. The exit code is 0 only when
    // both the charts and the rules pass.
    return PrintReport(ContentReport::FromSources(*folder)) == 0 && failed == 0 ? 0 : 1;
}

int RunReport(const std::string& songsDir, const std::string& generated, const std::string& output) {
    std::optional<SongFolder> folder = SongFolder::Load(songsDir);
    if (!folder) return 1;
    // Measures the built files, where RunCheck works from the sources alone. An empty output means
    // print.
    return PrintReport(ContentReport::Measure(*folder, generated), output);
}

} // namespace

// Declares the subcommands, lets CLI11 fill the variables, then hands them to the one Run function
// that was asked for.
int main(int argc, char** argv) {
    CLI::App app{"beatroad-content: generates the songs, charts and sounds of beatroad"};
    // Exactly one subcommand must be given; the dispatch at the end depends on this.
    app.require_subcommand(1);
    // Options of different subcommands write to the same variables, which works because only one
    // subcommand is parsed per run. Those not given stay empty, except lame, which falls back to
    // the plain program name.
    std::string source, styles, soundfont, lame = "lame", out, name, output, songs;

    CLI::App* song = app.add_subcommand("song", "Chart, music and info of one song");
    song->add_option("--source", source, "song source file")->required();
    song->add_option("--styles", styles, "styles.json")->required();
    song->add_option("--soundfont", soundfont, "General MIDI soundfont (.sf2)")->required();
    song->add_option("--lame", lame, "lame executable");
    song->add_option("--out", out, "generated folder")->required();

    CLI::App* sound = app.add_subcommand("sound", "One sound clip");
    sound->add_option("--name", name, "clip name")->required();
    sound->add_option("--output", output, "output file, .wav or .mp3")->required();
    sound->add_option("--styles", styles, "styles.json")->required();
    sound->add_option("--soundfont", soundfont, "General MIDI soundfont (.sf2)")->required();
    sound->add_option("--lame", lame, "lame executable");

    CLI::App* preview = app.add_subcommand("preview", "The song menu's preview clip of one song, from its built music");
    preview->add_option("--source", source, "song source file")->required();
    preview->add_option("--styles", styles, "styles.json")->required();
    preview->add_option("--lame", lame, "lame executable");
    preview->add_option("--out", out, "generated folder")->required();

    CLI::App* manifest = app.add_subcommand("manifest", "The song manifest from the sources and generated infos");
    manifest->add_option("--songs", songs, "song source folder")->required();
    manifest->add_option("--out", out, "generated folder")->required();

    CLI::App* check = app.add_subcommand("check", "Check every song's chart and the mods, without audio");
    check->add_option("--songs", songs, "song source folder")->required();

    std::string looks, font;
    CLI::App* cover = app.add_subcommand("cover", "The cover of one song, an SVG");
    cover->add_option("--songs", songs, "song source folder")->required();
    cover->add_option("--looks", looks, "the stage looks (content/Resources/Stage Looks.json)")->required();
    cover->add_option("--font", font, "TrueType font of the title")->required();
    cover->add_option("--name", name, "the song's nameJson")->required();
    cover->add_option("--out", out, "generated folder")->required();

    CLI::App* report = app.add_subcommand("report", "Figures of the built charts and music of every song");
    report->add_option("--songs", songs, "song source folder")->required();
    // Bound to the same variable as --out elsewhere, though here the folder is read.
    report->add_option("--generated", out, "generated folder of a build")->required();
    // Optional: left empty, it makes PrintReport print to the console.
    report->add_option("--output", output, "write the report to this file instead of printing it");

    // The macro returns from main on a parse error and also after --help, so the lines below see
    // only complete arguments.
    CLI11_PARSE(app, argc, argv);
    if (song->parsed()) return RunSong(source, styles, soundfont, lame, out);
    if (sound->parsed()) return RunSound(name, output, styles, soundfont, lame);
    if (preview->parsed()) return RunPreview(source, styles, lame, out);
    if (manifest->parsed()) return RunManifest(songs, out);
    if (report->parsed()) return RunReport(songs, out, output);
    if (cover->parsed()) return RunCover(songs, looks, font, name, out);
    // Only check is left at this point. A new subcommand needs its own test above, or it would run
    // the check with an empty songs folder.
    return RunCheck(songs);
}
