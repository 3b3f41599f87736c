#pragma once
// Internal to engine/net: what moves the bytes of every HttpClient transfer, one per client.
// On the desktop it is a thread of its own running curl's multi interface
// (native/HttpNetwork.cpp), so transfers go as fast as the network and the disk allow,
// whatever the frame rate; body writes (memory or the .part file) happen there too. In the
// browser it is the page's Fetch API (web/HttpNetwork.cpp): the browser moves the bytes and
// hands them over in callbacks that run on the main thread between frames.
//
// The main thread talks to it only through the members below. It hands jobs over (Start),
// drops them (Cancel), and reads what they published under the lock (ReadShared, once per
// HttpClient::Poll). The network side never calls into game code and never logs: the main
// thread turns the published reports into results, log lines and renames.

#include "engine/net/HttpJob.h"

#include <chrono>
#include <memory>

namespace engine {

class HttpNetwork {
public:
    HttpNetwork();
    // Stops the network side; every job still running is dropped (no result is published).
    ~HttpNetwork();
    HttpNetwork(const HttpNetwork&) = delete;
    HttpNetwork& operator=(const HttpNetwork&) = delete;

    // Main thread: the job starts moving at once; the network side owns its handle and file
    // from now.
    void Start(std::shared_ptr<HttpJob> job);
    // Main thread: the job is dropped as soon as the network side gets to it; nothing it does
    // after this is seen by anyone. Safe at any moment, also after the job ended.
    void Cancel(HttpJob& job);

    // Main thread: runs `read` with the lock held, so it may read HttpJob::shared of any
    // started job, and forgets the changes so far (WaitForChange waits for new ones).
    template <typename Read>
    void ReadShared(const Read& read) {
        BeginRead();
        read();
        EndRead();
    }

    // Main thread: blocks until a job published something new since the last ReadShared, or
    // until maxWait passed. In the browser nothing moves while the main thread waits: it
    // returns at once.
    void WaitForChange(std::chrono::milliseconds maxWait);

private:
    void BeginRead();
    void EndRead();

    struct State; // the backend's (native/ or web/HttpNetwork.cpp)
    std::unique_ptr<State> state_;
};

} // namespace engine
