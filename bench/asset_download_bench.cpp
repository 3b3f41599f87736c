// Download of a 20 MB asset archive from a loopback HTTP server through the game's own path
// (AssetPath::Download -> AssetBundleManager's transfer routine -> HttpClient streaming to a
// temporary file beside the cache file), driven frame by frame by the headless host, against
// the curl command-line tool fetching the same file.
//
// Reports throughput (bytes_per_second) and, for the game's path, the longest frame
// (longest_frame_ms: one HeadlessHost::Step, which is everything the download costs a frame:
// the poll that takes in what the network thread moved, the routine, its progress line and
// callbacks, the final rename; but also the host's own wait of up to one frame for news from
// the network, so a headless run never outruns the server). Between frames the loop waits for
// the network for up to 1 ms more, as a frame loop that waits for vsync gives the network
// time. It never steps again at once: the headless host's
// clock moves 1/60 s per frame whatever the wall clock does, so a busy loop would run through
// the HTTP client's 30 s stall timeout in a few milliseconds and end the transfer.
#include "support/LoopbackDownloads.h"

#include "game/catalogue/AssetPath.h"

#include "engine/assets/AssetArchiveWriter.h"
#include "engine/assets/Settings.h"
#include "engine/assets/WritableFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/HeadlessHost.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

constexpr size_t kMusicBytes = 20 * 1000 * 1000;

// The file-server tree with one 20 MB music archive.
bench::BenchServer& Server() {
    static bench::BenchServer server("asset", [](const fs::path& served) {
        engine::AssetArchiveWriter writer;
        writer.Add("bench.mp3", bench::PatternBytes(kMusicBytes), engine::AssetArchiveWriter::Compression::Store);
        writer.Write(served / "Android" / "Music" / "bench");
    });
    return server;
}

std::string Base(const bench::BenchServer& server) { return server.Url("/Android/"); }
int64_t ArchiveBytes(const bench::BenchServer& server) {
    return static_cast<int64_t>(fs::file_size(server.Served() / "Android" / "Music" / "bench"));
}
fs::path DataFolder(const bench::BenchServer& server) { return server.Folder() / "data"; }

double Milliseconds(SteadyClock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

void BM_AssetPathDownloadFrames(benchmark::State& state) {
    bench::BenchServer& server = Server();
    engine::Log::SetEcho(false); // the progress line of every frame would measure the terminal
    engine::HeadlessHost host;
    engine::WritableFolder folder(DataFolder(server));
    engine::ServiceScope<engine::WritableFolder> folderScope(folder);
    engine::Settings settings;
    game::AssetPath::SetRemoteBase(settings, Base(server));
    engine::ServiceScope<engine::Settings> settingsScope(settings);
    game::AssetPath record{false, "Music", "", "bench"};
    fs::path cache = *record.CacheFile();

    double longestFrameMs = 0, totalFrameMs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        // Only a missing archive is downloaded.
        state.PauseTiming();
        fs::remove(cache);
        state.ResumeTiming();
        int completions = 0;
        bool inCache = false;
        record.Download(
            [&](bool result) {
                ++completions;
                inCache = result;
            },
            nullptr);
        while (completions == 0) {
            auto start = SteadyClock::now();
            host.Step();
            double frameMs = Milliseconds(SteadyClock::now() - start);
            longestFrameMs = std::max(longestFrameMs, frameMs);
            totalFrameMs += frameMs;
            ++frames;
            if (completions == 0) engine::Http().WaitForActivity(std::chrono::milliseconds(1));
        }
        if (!inCache || static_cast<int64_t>(fs::file_size(cache)) != ArchiveBytes(server)) {
            state.SkipWithError("download failed");
            break;
        }
    }
    engine::Log::SetEcho(true);
    state.SetBytesProcessed(state.iterations() * ArchiveBytes(server));
    state.counters["longest_frame_ms"] = longestFrameMs;
    state.counters["mean_frame_ms"] = frames ? totalFrameMs / static_cast<double>(frames) : 0;
    state.counters["frames_per_download"] =
        static_cast<double>(frames) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_AssetPathDownloadFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

// The curl command-line tool on the same file.
void BM_CurlCommandLine(benchmark::State& state) {
    bench::BenchServer& server = Server();
    bench::MeasureCurl(state, Base(server) + "Music/bench", DataFolder(server) / "curl.out", ArchiveBytes(server));
}
BENCHMARK(BM_CurlCommandLine)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
