#pragma once
// HTTP(S) and file:// GET downloads advanced once per frame without blocking the frame.
// One client (one curl multi handle) serves the whole game; the host installs it as a
// service and calls Poll() once per frame. Several requests run at the same time and finish
// in any order.
//
// Main thread only: the client and its HttpRequest handles are used on the thread that
// created the client (Get and Poll assert it). No worker thread is involved; every byte is
// moved inside Poll.
//
// Stall detection runs on the clock handed in: the engine hands it a MonotonicClock, so the
// deadline is real elapsed time whatever clock the frames run on (a headless host steps
// simulated time much faster than the network moves); tests hand in a manual clock. A
// transfer that receives no byte for `stallTimeoutSeconds` of that clock ends as a
// NetworkError, so no transfer waits forever. The connect deadline is curl's own (real time).

#include "engine/core/Service.h"
#include "engine/net/HttpRequest.h"
#include "engine/time/Clock.h"

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace engine {

struct HttpClientSettings {
    double stallTimeoutSeconds = 30.0;  // seconds of the client's clock without a received byte before giving up
    long connectTimeoutSeconds = 30;    // curl's own clock: DNS, TCP and TLS set-up
    long maxRedirects = 5;              // http(s) redirects followed; never to file://
    // curl's receive buffer. One Poll reads at most 100 of them per transfer, so this bounds
    // the bytes a frame moves: 16 KiB gives at most 1.6 MB, about 1 ms of copying and writing
    // on loopback (bench/net_bench.cpp); 64 KiB lets a frame take 3-4 ms.
    long receiveBufferBytes = 16 * 1024;
    size_t fileBufferBytes = 256 * 1024;  // stdio buffer of a streamed body: bytes per write(2)
    // Body bytes all transfers together take in one Poll; the rest waits in curl's buffer
    // (the transfer pauses itself from its write callback, the next Poll resumes it), so a
    // fast connection cannot take more than about 0.5 ms of a frame (bench/net_bench.cpp).
    size_t pollByteBudget = 512 * 1024;
    // PEM file of the certificate authorities to trust for https:// (a private asset server);
    // empty: the system's store. Certificates are always verified.
    std::string certificateAuthorityFile = {};
};

class HttpClient {
public:
    // `deadlineClock` must outlive the client.
    explicit HttpClient(const Clock& deadlineClock, HttpClientSettings settings = {});
    // Every unfinished request ends as a NetworkError "client closed"; handles stay readable.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a GET; the transfer begins moving on the next Poll. A request that cannot even
    // start (its temporary file cannot be created) is returned already finished.
    HttpRequest Get(const std::string& url, const HttpRequestOptions& options = {});

    // Once per frame: moves whatever the sockets have ready and finishes completed requests.
    // Never waits on the network.
    void Poll();

    // Blocks until a socket of a running request is ready or maxWait passed. For tools, tests
    // and benchmarks that drive transfers outside a frame loop; never call it in a frame.
    void WaitForActivity(std::chrono::milliseconds maxWait);

    int ActiveCount() const { return static_cast<int>(active_.size()); }
    const HttpClientSettings& Settings() const { return settings_; }
    // Transfers started after this use the new settings (tests shorten the stall limit).
    void SetSettings(const HttpClientSettings& settings) { settings_ = settings; }
    const Clock& DeadlineClock() const { return clock_; }

private:
    friend class HttpRequest;
    friend class HttpTransfer;
    // True when `bytes` more fit this Poll's budget (the first write of a Poll always does,
    // so every transfer moves); they are then counted.
    bool TakeBudget(size_t bytes);
    void ResumePaused();
    void Remove(HttpTransfer& transfer);
    void FinishCompleted();
    std::string NewPartSuffix();
    void AssertOwnerThread() const;

    const Clock& clock_;
    HttpClientSettings settings_;
    void* multi_;                         // CURLM*
    std::vector<HttpTransfer*> active_;   // owned by their HttpRequest handles
    size_t polledBytes_ = 0;              // body bytes taken in the current Poll
    std::mt19937_64 partNames_;
    std::thread::id owner_;
};

inline HttpClient& Http() { return Service<HttpClient>::Get(); }

} // namespace engine
