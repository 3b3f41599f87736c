#pragma once
// HTTP(S) and file:// GET downloads that never hold up a frame. One client serves the whole
// game; the host installs it as a service and calls Poll() once per frame. Several requests
// run at the same time and finish in any order.
//
// Threads: the client and its HttpRequest handles are used on the thread that created the
// client (the main thread; Get and Poll assert it). Behind it the HttpNetwork moves the
// bytes and writes the bodies: on the desktop a network thread of its own running curl, in
// the browser the page's Fetch API; a transfer moves as fast as the network and the disk
// allow, not one slice per frame. Poll only takes in what that thread
// published: bytes received, the end and its result; it renames a finished .part file into
// place and logs failures. Nothing in a handle changes between two polls, and no game code
// ever runs on the network thread.
//
// Stall detection runs in Poll on the clock handed in: the engine hands it a MonotonicClock,
// so the deadline is real elapsed time whatever clock the frames run on (a headless host
// steps simulated time much faster than the network moves); tests hand in a manual clock. A
// transfer whose byte count, as seen by Poll, did not move for `stallTimeoutSeconds` of that
// clock ends as a NetworkError, so no transfer waits forever. The connect deadline is curl's
// own (real time).

#include "engine/core/Service.h"
#include "engine/net/HttpNetwork.h"
#include "engine/net/HttpRequest.h"
#include "engine/time/Clock.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace engine {

struct HttpClientSettings {
    double stallTimeoutSeconds = 30.0; // seconds of the client's clock without a received byte before giving up
    long connectTimeoutSeconds = 30;   // curl's own clock: DNS, TCP and TLS set-up
    long maxRedirects = 5;             // http(s) redirects followed; never to file://
    // The largest body taken, bytes: a Content-Length or a body over it is the server's fault
    // (BadResponse), and never fills the device.
    uint64_t maxBodyBytes = 1ull << 30;
    // curl's receive buffer on the network thread: the most bytes one body write takes. On
    // loopback 128 KiB keeps up with the curl tool; 64 KiB is about 5% slower, 16 KiB about
    // 20% (bench/net_bench.cpp).
    long receiveBufferBytes = 128 * 1024;
    size_t fileBufferBytes = 256 * 1024; // stdio buffer of a streamed body: bytes per write(2)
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

    // Starts a GET; the network thread takes it up at once. A request that cannot even start
    // (its temporary file cannot be created) is returned already finished.
    HttpRequest Get(const std::string& url, const HttpRequestOptions& options = {});

    // Once per frame: takes in what the network thread moved, finishes ended requests and
    // ends stalled ones. Never waits on the network; its cost does not grow with the bytes.
    void Poll();

    // Blocks until the network thread moved something for a running request since the last
    // Poll, or maxWait passed. For hosts that wait up to a frame for the network (headless
    // runs), tools, tests and benchmarks; never call it inside a frame.
    void WaitForActivity(std::chrono::milliseconds maxWait);

    int ActiveCount() const { return static_cast<int>(active_.size()); }
    const HttpClientSettings& Settings() const { return settings_; }
    // Transfers started after this use the new settings (tests shorten the stall limit).
    void SetSettings(const HttpClientSettings& settings) { settings_ = settings; }

    // Called on the main thread, inside Poll, after a download was renamed onto its
    // destination file (the browser host flushes the page's files to its storage then).
    using FileCommittedListener = std::function<void(const std::filesystem::path& file)>;
    void SetFileCommittedListener(FileCommittedListener listener) { fileCommitted_ = std::move(listener); }

private:
    friend class HttpRequest;
    friend class HttpTransfer;
    void Remove(HttpTransfer& transfer);
    void CancelJob(HttpJob& job) { network_.Cancel(job); }
    void NotifyFileCommitted(const std::filesystem::path& file) {
        if (fileCommitted_) fileCommitted_(file);
    }
    std::string NewPartSuffix();
    void AssertOwnerThread() const;

    const Clock& clock_;
    HttpClientSettings settings_;
    std::vector<HttpTransfer*> active_; // owned by their HttpRequest handles
    std::mt19937_64 partNames_;
    std::thread::id owner_;
    FileCommittedListener fileCommitted_;
    HttpNetwork network_; // last: stopped before the rest goes
};

inline HttpClient& Http() { return Service<HttpClient>::Get(); }

} // namespace engine
