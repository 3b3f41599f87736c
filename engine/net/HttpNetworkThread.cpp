#include "engine/net/HttpNetworkThread.h"

#include "engine/core/Assert.h"

#include <curl/curl.h>

#include <algorithm>

namespace engine {
namespace {

// Longest sleep of an idle thread in curl_multi_poll: curl shortens it to its own timers
// (connect deadline, retries), and Start, Cancel and the destructor wake it at once.
constexpr int kIdleWaitMs = 60'000;

CURLM* Multi(void* multi) { return static_cast<CURLM*>(multi); }

void* NewMulti() {
    static std::once_flag once;
    std::call_once(once, [] {
        CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
        BR_ASSERT(code == CURLE_OK, "curl_global_init failed");
    });
    CURLM* multi = curl_multi_init();
    BR_ASSERT(multi != nullptr, "curl_multi_init failed");
    return multi;
}

// The multi calls fail only on a handle that is not theirs or on running out of memory;
// network and file errors end single transfers instead.
void CheckMulti(CURLMcode code) { BR_ASSERT(code == CURLM_OK, curl_multi_strerror(code)); }

void Forget(std::vector<std::shared_ptr<HttpJob>>& jobs, const HttpJob* job) {
    std::erase_if(jobs, [job](const std::shared_ptr<HttpJob>& each) { return each.get() == job; });
}

} // namespace

HttpNetworkThread::HttpNetworkThread() : multi_(NewMulti()), thread_([this] { Run(); }) {}

HttpNetworkThread::~HttpNetworkThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    curl_multi_wakeup(Multi(multi_));
    thread_.join();
    curl_multi_cleanup(Multi(multi_));
}

void HttpNetworkThread::Start(std::shared_ptr<HttpJob> job) {
    {
        std::lock_guard lock(mutex_);
        started_.push_back(std::move(job));
    }
    curl_multi_wakeup(Multi(multi_));
}

void HttpNetworkThread::Cancel(HttpJob& job) {
    {
        std::lock_guard lock(mutex_);
        job.cancelled = true;
    }
    curl_multi_wakeup(Multi(multi_));
}

void HttpNetworkThread::WaitForChange(std::chrono::milliseconds maxWait) {
    std::unique_lock lock(mutex_);
    changedSignal_.wait_for(lock, maxWait, [this] { return changed_; });
}

// One round: take the main thread's requests, move whatever the sockets have, hand the news
// over, then sleep until a socket is ready, a curl timer is due or the main thread wakes us.
void HttpNetworkThread::Run() {
    while (TakeWork()) {
        AddStarted();
        DropCancelled();
        int running = 0;
        CheckMulti(curl_multi_perform(Multi(multi_), &running));
        EndCompleted();
        PublishRound();
        CheckMulti(curl_multi_poll(Multi(multi_), nullptr, 0, kIdleWaitMs, nullptr));
    }
    DropAll();
}

bool HttpNetworkThread::TakeWork() {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    adding_.swap(started_);
    for (const auto* jobs : {&running_, &adding_})
        for (const std::shared_ptr<HttpJob>& job : *jobs)
            if (job->cancelled) dropping_.push_back(job);
    return true;
}

void HttpNetworkThread::AddStarted() {
    for (std::shared_ptr<HttpJob>& job : adding_) {
        if (curl_multi_add_handle(Multi(multi_), static_cast<CURL*>(job->EasyHandle())) == CURLM_OK) {
            running_.push_back(std::move(job));
        } else {
            job->End(CURLE_FAILED_INIT);
            ended_.push_back(std::move(job));
        }
    }
    adding_.clear();
}

void HttpNetworkThread::DropCancelled() {
    for (const std::shared_ptr<HttpJob>& job : dropping_) {
        if (job->EasyHandle() != nullptr) curl_multi_remove_handle(Multi(multi_), static_cast<CURL*>(job->EasyHandle()));
        job->Release();
        Forget(running_, job.get());
    }
    dropping_.clear();
}

void HttpNetworkThread::EndCompleted() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message dies with the removal of its handle: copy what we need first.
        CURL* easy = message->easy_handle;
        CURLcode code = message->data.result;
        HttpJob* job = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &job);
        BR_ASSERT(job != nullptr, "a curl handle without its job");
        curl_multi_remove_handle(Multi(multi_), easy);
        job->End(code);
        auto at = std::find_if(running_.begin(), running_.end(), [job](const auto& each) { return each.get() == job; });
        BR_ASSERT(at != running_.end(), "an ended curl handle that was not running");
        ended_.push_back(std::move(*at));
        running_.erase(at);
    }
}

void HttpNetworkThread::PublishRound() {
    bool changed = !ended_.empty();
    {
        std::lock_guard lock(mutex_);
        for (const std::shared_ptr<HttpJob>& job : running_) changed = job->Publish() || changed;
        for (const std::shared_ptr<HttpJob>& job : ended_) job->PublishEnd();
        changed_ = changed_ || changed;
    }
    ended_.clear();
    if (changed) changedSignal_.notify_all();
}

void HttpNetworkThread::DropAll() {
    for (const std::shared_ptr<HttpJob>& job : running_) {
        curl_multi_remove_handle(Multi(multi_), static_cast<CURL*>(job->EasyHandle()));
        job->Release();
    }
    running_.clear();
    std::lock_guard lock(mutex_);
    for (const std::shared_ptr<HttpJob>& job : started_) job->Release();
    started_.clear();
}

} // namespace engine
