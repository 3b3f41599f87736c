// Download of a 20 MB file from a loopback HTTP server, streamed to a file through
// HttpClient driven frame by frame, against the curl command-line tool fetching the same
// file. Reports throughput (bytes_per_second) and, for HttpClient, the longest single Poll()
// (longest_poll_ms): the time a download can take out of one frame.
//
// Between frames the client loop either waits for news from the network thread for up to
// 1 ms (as a frame loop that sleeps or waits for vsync) or polls again at once (busy).
#include "support/LoopbackDownloads.h"

#include "engine/net/HttpClient.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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

constexpr size_t kFileBytes = 20 * 1024 * 1024;

// A folder with the generated file.
bench::BenchServer& Server() {
    static bench::BenchServer server("net", [](const fs::path& served) {
        const std::vector<uint8_t> bytes = bench::PatternBytes(kFileBytes);
        std::ofstream(served / "song.zip", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    });
    return server;
}

std::string Url(const bench::BenchServer& server) { return server.Url("/song.zip"); }
fs::path Download(const bench::BenchServer& server) { return server.Folder() / "downloaded.zip"; }

double Milliseconds(SteadyClock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Args: curl receive buffer in KiB, 1 = wait up to 1 ms between frames / 0 = busy loop.
void BM_HttpClientFrames(benchmark::State& state) {
    bench::BenchServer& server = Server();
    engine::ManualClock realClock;
    engine::HttpClientSettings settings;
    settings.receiveBufferBytes = state.range(0) * 1024;
    bool waitBetweenFrames = state.range(1) != 0;
    engine::HttpClient client(realClock, settings);
    double longestPollMs = 0, totalPollMs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        // A cache file is downloaded only when missing: replacing (unlinking) an old 20 MB
        // file would add its own cost to the last frame.
        state.PauseTiming();
        fs::remove(Download(server));
        state.ResumeTiming();
        engine::HttpRequest request = client.Get(Url(server), {Download(server)});
        auto frameStart = SteadyClock::now();
        while (!request.IsDone()) {
            auto pollStart = SteadyClock::now();
            client.Poll();
            auto pollEnd = SteadyClock::now();
            double pollMs = Milliseconds(pollEnd - pollStart);
            longestPollMs = std::max(longestPollMs, pollMs);
            totalPollMs += pollMs;
            ++frames;
            if (waitBetweenFrames && !request.IsDone()) client.WaitForActivity(std::chrono::milliseconds(1));
            // The host advances its real clock once per frame.
            auto now = SteadyClock::now();
            realClock.Advance(std::chrono::duration_cast<std::chrono::nanoseconds>(now - frameStart).count());
            frameStart = now;
        }
        if (request.Result() != engine::HttpResult::Success || request.BytesReceived() != kFileBytes) {
            state.SkipWithError(("download failed: " + request.Error()).c_str());
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
    state.counters["longest_poll_ms"] = longestPollMs;
    state.counters["mean_poll_ms"] = frames ? totalPollMs / static_cast<double>(frames) : 0;
    state.counters["frames_per_download"] =
        static_cast<double>(frames) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_HttpClientFrames)
    ->ArgNames({"buffer_kib", "wait"})
    ->ArgsProduct({{16, 64, 128}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The curl command-line tool on the same file: the wall time includes starting the process;
// curl_total_ms is curl's own measure of the transfer.
void BM_CurlCommandLine(benchmark::State& state) {
    bench::BenchServer& server = Server();
    bench::MeasureCurl(state, Url(server), Download(server).string() + ".curl", static_cast<int64_t>(kFileBytes));
}
BENCHMARK(BM_CurlCommandLine)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
