#pragma once
// What the download benchmarks share: a temporary folder whose "served" part is served over
// HTTP by cpp-httplib on 127.0.0.1 for the whole run, the bytes they serve, and the curl
// command-line tool fetching a file from it, as the yardstick.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace bench {

class FolderServer {
public:
    explicit FolderServer(const std::filesystem::path& root) {
        server_.set_mount_point("/", root.string());
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~FolderServer() {
        server_.stop();
        thread_.join();
    }
    FolderServer(const FolderServer&) = delete;
    FolderServer& operator=(const FolderServer&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// A fresh folder /tmp/beatroad-<name>-bench-XXXXXX, removed with everything in it at the end;
// `fill` writes the files of its "served" folder, which is then served until the end.
class BenchServer {
public:
    BenchServer(const std::string& name, const std::function<void(const std::filesystem::path& served)>& fill) {
        std::string pattern = "/tmp/beatroad-" + name + "-bench-XXXXXX";
        folder_ = mkdtemp(pattern.data());
        std::filesystem::create_directories(Served());
        fill(Served());
        server_ = std::make_unique<FolderServer>(Served());
    }
    ~BenchServer() {
        server_.reset();
        std::filesystem::remove_all(folder_);
    }
    BenchServer(const BenchServer&) = delete;
    BenchServer& operator=(const BenchServer&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }
    std::filesystem::path Served() const { return folder_ / "served"; }
    // The address of a path under the served folder ("/song.zip").
    std::string Url(const std::string& path) const { return server_->Url(path); }

private:
    std::filesystem::path folder_;
    std::unique_ptr<FolderServer> server_;
};

// Bytes that neither repeat soon nor compress, the same on every run.
inline std::vector<uint8_t> PatternBytes(size_t count) {
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>((i * 2654435761u) >> 11);
    return bytes;
}

// `curl -s -o` of url into output once per iteration. The wall time includes starting the
// process; the counter curl_total_ms is curl's own measure of the transfer.
inline void MeasureCurl(benchmark::State& state, const std::string& url, const std::filesystem::path& output,
                        int64_t bytes) {
    std::filesystem::create_directories(output.parent_path());
    const std::string timing = output.string() + ".time";
    const std::string command = "rm -f '" + output.string() + "'; curl -s -o '" + output.string() +
                                "' -w '%{time_total}' '" + url + "' > '" + timing + "'";
    double curlTotalMs = 0;
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("curl failed");
            break;
        }
        double seconds = 0;
        std::ifstream(timing) >> seconds;
        curlTotalMs += seconds * 1000.0;
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["curl_total_ms"] = curlTotalMs / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

} // namespace bench
