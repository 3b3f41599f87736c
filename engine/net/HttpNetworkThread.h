#pragma once
// Internal to engine/net: the thread that moves the bytes of every HttpClient transfer. It
// owns the curl multi handle and runs curl_multi_perform / curl_multi_poll, so transfers go
// as fast as the network and the disk allow, whatever the frame rate; body writes (memory or
// the .part file) happen here too.
//
// The main thread talks to it only through the members below. It hands jobs over (Start),
// drops them (Cancel), and reads what they published under the mutex (ReadShared, once per
// HttpClient::Poll). The network thread never calls into game code and never logs: the main
// thread turns the published reports into results, log lines and renames.

#include "engine/net/HttpJob.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class HttpNetworkThread {
public:
    HttpNetworkThread();
    // Stops and joins the thread; every job still running is dropped (no result is published).
    ~HttpNetworkThread();
    HttpNetworkThread(const HttpNetworkThread&) = delete;
    HttpNetworkThread& operator=(const HttpNetworkThread&) = delete;

    // Main thread: the job starts moving at once; the thread owns its handle and file from now.
    void Start(std::shared_ptr<HttpJob> job);
    // Main thread: the job is dropped as soon as the thread gets to it; nothing it does after
    // this is seen by anyone. Safe at any moment, also after the job ended.
    void Cancel(HttpJob& job);

    // Main thread: runs `read` with the mutex held, so it may read HttpJob::shared of any
    // started job, and forgets the changes so far (WaitForChange waits for new ones).
    template <typename Read>
    void ReadShared(const Read& read) {
        std::lock_guard lock(mutex_);
        changed_ = false;
        read();
    }

    // Main thread: blocks until a job published something new since the last ReadShared, or
    // until maxWait passed.
    void WaitForChange(std::chrono::milliseconds maxWait);

private:
    void Run();
    // With the mutex: takes the jobs started and cancelled since the last round. False once
    // the thread is to stop.
    bool TakeWork();
    void AddStarted();
    void DropCancelled();
    void EndCompleted();
    void PublishRound();
    void DropAll();

    void* multi_;  // CURLM*; the network thread only, after construction

    std::mutex mutex_;
    std::condition_variable changedSignal_;
    // Guarded by mutex_.
    std::vector<std::shared_ptr<HttpJob>> started_;  // handed over, not yet in the multi handle
    bool changed_ = false;                           // a job published something since the last ReadShared
    bool stopping_ = false;

    // The network thread only.
    std::vector<std::shared_ptr<HttpJob>> running_;  // in the multi handle
    std::vector<std::shared_ptr<HttpJob>> adding_;   // taken from started_ this round
    std::vector<std::shared_ptr<HttpJob>> dropping_; // cancelled, to leave the multi handle
    std::vector<std::shared_ptr<HttpJob>> ended_;    // ended this round, to publish

    std::thread thread_;  // last: starts once everything above exists
};

} // namespace engine
