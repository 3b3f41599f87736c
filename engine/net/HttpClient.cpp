#include "engine/net/HttpClient.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/net/HttpTransfer.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace engine {
namespace {

CURLM* Multi(void* multi) { return static_cast<CURLM*>(multi); }

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
        BR_ASSERT(code == CURLE_OK, "curl_global_init failed");
    });
}

} // namespace

HttpClient::HttpClient(const Clock& deadlineClock, HttpClientSettings settings)
    : clock_(deadlineClock), settings_(settings), multi_(nullptr), partNames_(std::random_device{}()),
      owner_(std::this_thread::get_id()) {
    InitCurlOnce();
    multi_ = curl_multi_init();
    BR_ASSERT(multi_ != nullptr, "curl_multi_init failed");
}

HttpClient::~HttpClient() {
    AssertOwnerThread();
    for (HttpTransfer* transfer : active_) {
        curl_multi_remove_handle(Multi(multi_), static_cast<CURL*>(transfer->EasyHandle()));
        transfer->Detach();
        transfer->Abort("client closed");
    }
    active_.clear();
    curl_multi_cleanup(Multi(multi_));
}

HttpRequest HttpClient::Get(const std::string& url, const HttpRequestOptions& options) {
    AssertOwnerThread();
    auto transfer = std::make_unique<HttpTransfer>(*this, url, options.destinationFile);
    if (transfer->Prepare(settings_, NewPartSuffix())) {
        CURLMcode code = curl_multi_add_handle(Multi(multi_), static_cast<CURL*>(transfer->EasyHandle()));
        if (code == CURLM_OK) {
            active_.push_back(transfer.get());
        } else {
            Log::Error("net: cannot start GET {}: {}", url, curl_multi_strerror(code));
            transfer->Abort(curl_multi_strerror(code));
        }
    }
    return HttpRequest(std::move(transfer));
}

void HttpClient::Poll() {
    AssertOwnerThread();
    if (active_.empty()) return;
    polledBytes_ = 0;
    ResumePaused();
    int running = 0;
    CURLMcode code = curl_multi_perform(Multi(multi_), &running);
    if (code != CURLM_OK) Log::Error("net: curl_multi_perform: {}", curl_multi_strerror(code));
    FinishCompleted();
}

bool HttpClient::TakeBudget(size_t bytes) {
    if (polledBytes_ > 0 && polledBytes_ + bytes > settings_.pollByteBudget) return false;
    polledBytes_ += bytes;
    return true;
}

// A resumed transfer may hand over what curl kept for it at once, inside curl_easy_pause.
void HttpClient::ResumePaused() {
    for (HttpTransfer* transfer : active_)
        if (transfer->Paused()) transfer->Resume();
}

void HttpClient::WaitForActivity(std::chrono::milliseconds maxWait) {
    AssertOwnerThread();
    if (active_.empty()) return;
    curl_multi_poll(Multi(multi_), nullptr, 0, static_cast<int>(maxWait.count()), nullptr);
}

void HttpClient::FinishCompleted() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        // The message dies with the removal of its handle: copy what we need first.
        CURL* easy = message->easy_handle;
        CURLcode code = message->data.result;
        HttpTransfer* transfer = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
        BR_ASSERT(transfer != nullptr, "a curl handle without its transfer");
        Remove(*transfer);
        transfer->Complete(code);
    }
}

void HttpClient::Remove(HttpTransfer& transfer) {
    curl_multi_remove_handle(Multi(multi_), static_cast<CURL*>(transfer.EasyHandle()));
    std::erase(active_, &transfer);
}

std::string HttpClient::NewPartSuffix() { return fmt::format("{:016x}", partNames_()); }

void HttpClient::AssertOwnerThread() const {
    BR_ASSERT(std::this_thread::get_id() == owner_, "HttpClient is used on the thread that created it only");
}

} // namespace engine
