// beatroad-tool simulate of the longest built-in song with the catch bot: wall time against
// the song's length (the factor faster than real time; target at least 100). The whole run
// counts: start-up, the menu, loading, the level, the result popup and back.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// An empty name with zero seconds means that no song was found; the benchmark checks the name
// before it runs anything.
struct Song {
    std::string name;
    double seconds = 0;
};

Song LongestBuiltInSong() {
    std::ifstream in(std::string(BEATROAD_GENERATED_DIR) + "/songs/manifest.json");
    // With exceptions turned off, a missing or malformed manifest gives a discarded value instead
    // of a throw. That value is not an object, so the caller gets the empty Song.
    nlohmann::json manifest = nlohmann::json::parse(in, nullptr, false);
    Song longest;
    if (!manifest.is_object()) return longest;
    // A manifest without "songs" yields a null here, which iterates as empty. The comparison below
    // is strict, so of two equally long songs the first is kept, and a song without a positive
    // length is never chosen.
    for (const auto& song : manifest["songs"])
        if (song.value("builtIn", false) && song.value("musicSeconds", 0.0) > longest.seconds)
            longest = {song.value("nameSong", ""), song.value("musicSeconds", 0.0)};
    return longest;
}

void BM_SimulateLongestBuiltInSong(benchmark::State& state) {
    const Song song = LongestBuiltInSong();
    if (song.name.empty()) {
        state.SkipWithError("no song manifest; build the content first");
        return;
    }
    const std::string data = (std::filesystem::temp_directory_path() / "beatroad-simulate-bench").string();
    const std::string tool = BEATROAD_TOOL_PATH;
    std::system(("rm -rf '" + data + "' && '" + tool + "' store --data '" + data + "' set-int TutorialKey 1").c_str());
    const std::string command = "'" + tool + "' simulate --data '" + data + "' --song '" + song.name +
                                "' --difficulty easy --bot catch > /dev/null";
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) state.SkipWithError("simulate failed");
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetLabel(song.name);
    state.counters["songSeconds"] = song.seconds;
    state.counters["timesRealTime"] =
        benchmark::Counter(song.seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulateLongestBuiltInSong)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
