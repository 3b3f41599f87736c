// The desktop's HttpNetwork: a thread of its own running curl's multi interface, and the
// curl side of HttpJob (its easy handle).
#include "engine/net/HttpNetwork.h"

#include "engine/core/Assert.h"
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

// Longest sleep of an idle thread in curl_multi_poll: curl shortens it to its own timers
// (connect deadline, retries), and Start, Cancel and the destructor wake it at once.
constexpr int kIdleWaitMs = 60'000;

CURL* Easy(const HttpJob& job) { return static_cast<CURL*>(job.Handle()); }

CURLM* NewMulti() {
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

size_t WriteTrampoline(char* data, size_t size, size_t count, void* self) {
    auto* job = static_cast<HttpJob*>(self);
    if (!job->KnowsContentLength()) {
        curl_off_t length = -1;
        curl_easy_getinfo(Easy(*job), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        job->SetContentLength(length);
    }
    return job->WriteBody(data, size * count);
}

// What curl's code for the end of a transfer says happened. An HTTP error status
// (CURLOPT_FAILONERROR) is a whole response, not a transport failure: its status tells.
TransferFault FaultOf(CURLcode code, CURL* easy) {
    switch (code) {
    case CURLE_OK:
    case CURLE_HTTP_RETURNED_ERROR: return TransferFault::None;
    case CURLE_WEIRD_SERVER_REPLY: return TransferFault::InvalidReply; // a negative Content-Length among others
    case CURLE_PARTIAL_FILE: return TransferFault::ShortBody;          // closed before its Content-Length
    case CURLE_FILESIZE_EXCEEDED: return TransferFault::BodyTooLarge;
    case CURLE_TOO_MANY_REDIRECTS: return TransferFault::RedirectLoop;
    case CURLE_UNSUPPORTED_PROTOCOL: {
        // Only http and https are followed (CURLOPT_REDIR_PROTOCOLS_STR): after a redirect,
        // another scheme is the server's doing; as the address asked for, it is ours.
        long redirects = 0;
        curl_easy_getinfo(easy, CURLINFO_REDIRECT_COUNT, &redirects);
        return redirects > 0 ? TransferFault::RedirectRefused : TransferFault::Connection;
    }
    default: return TransferFault::Connection;
    }
}

// Ends a job with curl's code for it.
void EndJob(HttpJob& job, CURLcode code) {
    long status = 0;
    curl_easy_getinfo(Easy(job), CURLINFO_RESPONSE_CODE, &status);
    const TransferFault fault = FaultOf(code, Easy(job));
    std::string why;
    if (fault != TransferFault::None) why = job.errorText[0] != '\0' ? job.errorText : curl_easy_strerror(code);
    job.End(status, fault, std::move(why));
}

} // namespace

bool HttpJob::Prepare(const std::string& url, const HttpClientSettings& settings) {
    CURL* easy = curl_easy_init();
    if (easy == nullptr) return false;
    handle_ = easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, settings.maxRedirects);
    // A status of 400 or more ends the transfer before any of the error page is written.
    curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, settings.connectTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, settings.receiveBufferBytes);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "beatroad");
    if (!settings.certificateAuthorityFile.empty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, settings.certificateAuthorityFile.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteTrampoline);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    return true;
}

void HttpJob::ReleaseHandle() { curl_easy_cleanup(static_cast<CURL*>(handle_)); }

struct HttpNetwork::State {
    State() : multi(NewMulti()), thread([this] { Run(); }) {}
    ~State() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        curl_multi_wakeup(multi);
        thread.join();
        curl_multi_cleanup(multi);
    }

    void Run();
    // With the mutex: takes the jobs started and cancelled since the last round. False once
    // the thread is to stop.
    bool TakeWork();
    void AddStarted();
    void DropCancelled();
    void EndCompleted();
    void PublishRound();
    void DropAll();

    CURLM* multi; // the network thread only, after construction

    std::mutex mutex;
    std::condition_variable changedSignal;
    // Guarded by mutex.
    std::vector<std::shared_ptr<HttpJob>> started; // handed over, not yet in the multi handle
    bool changed = false;                          // a job published something since the last ReadShared
    bool stopping = false;

    // The network thread only.
    std::vector<std::shared_ptr<HttpJob>> running;  // in the multi handle
    std::vector<std::shared_ptr<HttpJob>> adding;   // taken from started this round
    std::vector<std::shared_ptr<HttpJob>> dropping; // cancelled, to leave the multi handle
    std::vector<std::shared_ptr<HttpJob>> ended;    // ended this round, to publish

    std::thread thread; // last: starts once everything above exists
};

HttpNetwork::HttpNetwork() : state_(std::make_unique<State>()) {}

HttpNetwork::~HttpNetwork() = default;

void HttpNetwork::Start(std::shared_ptr<HttpJob> job) {
    {
        std::lock_guard lock(state_->mutex);
        state_->started.push_back(std::move(job));
    }
    curl_multi_wakeup(state_->multi);
}

void HttpNetwork::Cancel(HttpJob& job) {
    {
        std::lock_guard lock(state_->mutex);
        job.cancelled = true;
    }
    curl_multi_wakeup(state_->multi);
}

void HttpNetwork::BeginRead() {
    state_->mutex.lock();
    state_->changed = false;
}

void HttpNetwork::EndRead() { state_->mutex.unlock(); }

void HttpNetwork::WaitForChange(std::chrono::milliseconds maxWait) {
    std::unique_lock lock(state_->mutex);
    state_->changedSignal.wait_for(lock, maxWait, [this] { return state_->changed; });
}

// One round: take the main thread's requests, move whatever the sockets have, hand the news
// over, then sleep until a socket is ready, a curl timer is due or the main thread wakes us.
void HttpNetwork::State::Run() {
    while (TakeWork()) {
        AddStarted();
        DropCancelled();
        int runningCount = 0;
        CheckMulti(curl_multi_perform(multi, &runningCount));
        EndCompleted();
        PublishRound();
        CheckMulti(curl_multi_poll(multi, nullptr, 0, kIdleWaitMs, nullptr));
    }
    DropAll();
}

bool HttpNetwork::State::TakeWork() {
    std::lock_guard lock(mutex);
    if (stopping) return false;
    adding.swap(started);
    for (const auto* jobs : {&running, &adding})
        for (const std::shared_ptr<HttpJob>& job : *jobs)
            if (job->cancelled) dropping.push_back(job);
    return true;
}

void HttpNetwork::State::AddStarted() {
    for (std::shared_ptr<HttpJob>& job : adding) {
        if (curl_multi_add_handle(multi, Easy(*job)) == CURLM_OK) {
            running.push_back(std::move(job));
        } else {
            EndJob(*job, CURLE_FAILED_INIT);
            ended.push_back(std::move(job));
        }
    }
    adding.clear();
}

void HttpNetwork::State::DropCancelled() {
    for (const std::shared_ptr<HttpJob>& job : dropping) {
        if (job->Handle() != nullptr) curl_multi_remove_handle(multi, Easy(*job));
        job->Release();
        Forget(running, job.get());
    }
    dropping.clear();
}

void HttpNetwork::State::EndCompleted() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message dies with the removal of its handle: copy what we need first.
        CURL* easy = message->easy_handle;
        CURLcode code = message->data.result;
        HttpJob* job = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &job);
        BR_ASSERT(job != nullptr, "a curl handle without its job");
        curl_multi_remove_handle(multi, easy);
        EndJob(*job, code);
        auto at = std::find_if(running.begin(), running.end(), [job](const auto& each) { return each.get() == job; });
        BR_ASSERT(at != running.end(), "an ended curl handle that was not running");
        ended.push_back(std::move(*at));
        running.erase(at);
    }
}

void HttpNetwork::State::PublishRound() {
    bool anyChange = !ended.empty();
    {
        std::lock_guard lock(mutex);
        for (const std::shared_ptr<HttpJob>& job : running) anyChange = job->Publish() || anyChange;
        for (const std::shared_ptr<HttpJob>& job : ended) job->PublishEnd();
        changed = changed || anyChange;
    }
    ended.clear();
    if (anyChange) changedSignal.notify_all();
}

void HttpNetwork::State::DropAll() {
    for (const std::shared_ptr<HttpJob>& job : running) {
        curl_multi_remove_handle(multi, Easy(*job));
        job->Release();
    }
    running.clear();
    std::lock_guard lock(mutex);
    for (const std::shared_ptr<HttpJob>& job : started) job->Release();
    started.clear();
}

} // namespace engine
