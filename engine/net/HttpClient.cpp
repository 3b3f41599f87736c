/*
 * Keeps the list of running transfers and moves them along on the owner thread. Get prepares a
 * transfer and hands its job to the network; Poll copies in what the network shared, then lets
 * each transfer advance or finish. The list holds bare pointers, so a handle that goes away early
 * must take its transfer out through Remove.
 */
#include "engine/net/HttpClient.h"

#include "engine/core/Assert.h"
#include "engine/net/HttpTransfer.h"

#include <fmt/format.h>

#include <memory>

namespace engine {

HttpClient::HttpClient(const Clock& deadlineClock, HttpClientSettings settings)
    : clock_(deadlineClock), settings_(settings), partNames_(std::random_device{}()),
      owner_(std::this_thread::get_id()) {}

HttpClient::~HttpClient() {
    AssertOwnerThread();
    for (HttpTransfer* transfer : active_) {
        transfer->Abort("client closed");
        transfer->Detach();
    }
    active_.clear();
}

HttpRequest HttpClient::Get(const std::string& url, const HttpRequestOptions& options) {
    AssertOwnerThread();
    auto transfer = std::make_unique<HttpTransfer>(*this, url, options.destinationFile);
    if (transfer->Prepare(settings_, NewPartSuffix(), clock_.Now())) {
        network_.Start(transfer->Job());
        active_.push_back(transfer.get());
    }
    // Moving the unique_ptr leaves the transfer at the same address, so the pointer just stored in
    // active_ stays valid.
    return HttpRequest(std::move(transfer));
}

void HttpClient::Poll() {
    AssertOwnerThread();
    if (active_.empty()) return;
    // All transfers copy their shared state in one call; the slower work of Advance waits until
    // after it.
    network_.ReadShared([this] {
        for (HttpTransfer* transfer : active_) transfer->ReadShared();
    });
    const Nanos now = clock_.Now();
    // Advance returns true once a transfer is over, which drops it from the list; its handle still
    // owns it.
    std::erase_if(active_, [now](HttpTransfer* transfer) { return transfer->Advance(now); });
}

void HttpClient::WaitForActivity(std::chrono::milliseconds maxWait) {
    AssertOwnerThread();
    if (active_.empty()) return;
    network_.WaitForChange(maxWait);
}

void HttpClient::Remove(HttpTransfer& transfer) { std::erase(active_, &transfer); }

// Zero-padded to 16 hex digits, the full width of the 64-bit random number.
std::string HttpClient::NewPartSuffix() { return fmt::format("{:016x}", partNames_()); }

void HttpClient::AssertOwnerThread() const {
    BR_ASSERT(std::this_thread::get_id() == owner_, "HttpClient is used on the thread that created it only");
}

} // namespace engine
