// The SQLite store on a real file in TMPDIR: committed single-key writes per second (each
// SetInt is its own commit, as in the game) and reads per second, for keys read before
// (served from memory) and for a first read (one SELECT on the file). Wall time, since a
// commit waits on the file system. Target: at least 10,000 committed writes per second.
#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fresh store file in its own temporary folder, removed afterwards.
class BenchStore {
public:
    BenchStore() {
        std::string pattern = (fs::temp_directory_path() / "beatroad-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        folder_ = pattern;
        store_ = std::make_unique<engine::SqliteStore>(File());
    }
    ~BenchStore() {
        store_.reset();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

    fs::path File() const { return engine::SqliteStore::PathIn(folder_); }
    engine::SqliteStore& Store() { return *store_; }
    // A new store on the same file: nothing read yet, so every first read reaches the file.
    void Reopen() {
        store_.reset();
        store_ = std::make_unique<engine::SqliteStore>(File());
    }

private:
    fs::path folder_;
    std::unique_ptr<engine::SqliteStore> store_;
};

std::vector<std::string> Keys(int count) {
    std::vector<std::string> keys;
    keys.reserve(count);
    for (int i = 0; i < count; ++i) keys.push_back("ScoreKey_Song " + std::to_string(i));
    return keys;
}

void BM_SetIntDistinctKeys(benchmark::State& state) {
    BenchStore bench;
    std::vector<std::string> keys = Keys(200'000);
    size_t next = 0;
    for (auto _ : state) {
        bench.Store().SetInt(keys[next % keys.size()], static_cast<int32_t>(next));
        ++next;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntDistinctKeys)->UseRealTime();

void BM_SetIntRepeatedKey(benchmark::State& state) {
    BenchStore bench;
    int32_t value = 0;
    // A new value each time, so every call is a real commit.
    for (auto _ : state) bench.Store().SetInt("DiamondKey", ++value);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntRepeatedKey)->UseRealTime();

void BM_GetIntKeyReadBefore(benchmark::State& state) {
    BenchStore bench;
    bench.Store().SetInt("DiamondKey", 250);
    for (auto _ : state) benchmark::DoNotOptimize(bench.Store().GetInt("DiamondKey"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetIntKeyReadBefore);

void BM_GetIntFirstRead(benchmark::State& state) {
    BenchStore bench;
    std::vector<std::string> keys = Keys(20'000);
    for (size_t i = 0; i < keys.size(); ++i) bench.Store().SetInt(keys[i], static_cast<int32_t>(i));
    bench.Reopen();
    size_t next = 0;
    for (auto _ : state) {
        if (next == keys.size()) {
            state.PauseTiming();
            bench.Reopen();
            next = 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(bench.Store().GetInt(keys[next++]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetIntFirstRead)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    engine::Log::SetMinimumEchoLevel(engine::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
