#include "engine/net/HttpTransfer.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

// Whose fault a failed transfer is: only a connection that never answered or broke off is the
// player's (their network); an answer that cannot be used is the server's.
HttpResult ResultOf(TransferFault fault) {
    return fault == TransferFault::Connection ? HttpResult::NetworkError : HttpResult::BadResponse;
}

} // namespace

HttpTransfer::HttpTransfer(HttpClient& client, std::string url, std::filesystem::path destinationFile)
    : client_(&client), url_(std::move(url)), destination_(std::move(destinationFile)) {}

HttpTransfer::~HttpTransfer() { BR_ASSERT(IsDone(), "an HttpTransfer is destroyed only after it ended"); }

bool HttpTransfer::Prepare(const HttpClientSettings& settings, std::string_view partSuffix, Nanos now) {
    stallTimeout_ = SecondsToNanos(settings.stallTimeoutSeconds);
    lastMovedAt_ = now;
    std::FILE* partFile = nullptr;
    if (!destination_.empty() && !OpenPartFile(partFile, settings.fileBufferBytes, partSuffix)) return false;
    job_ = std::make_shared<HttpJob>(partFile, partPath_.string(), settings.maxBodyBytes);
    if (!job_->Prepare(url_, settings)) {
        job_.reset(); // never started: nothing to cancel
        Fail("cannot start the transfer");
        return false;
    }
    return true;
}

void HttpTransfer::ReadShared() {
    if (job_->shared.ended) end_ = std::move(job_->shared);
    const HttpJobReport& report = end_.ended ? end_ : job_->shared;
    received_ = report.received;
    contentLength_ = report.contentLength;
}

bool HttpTransfer::Advance(Nanos now) {
    if (end_.ended) {
        Complete();
        return true;
    }
    if (received_ != receivedAtLastCheck_) {
        receivedAtLastCheck_ = received_;
        lastMovedAt_ = now;
        return false;
    }
    if (now - lastMovedAt_ < stallTimeout_) return false;
    // The limit, not the reading: a poll that comes late under load must not change the text.
    Fail(fmt::format("stalled: no data for {:.1f} s", NanosToSeconds(stallTimeout_)));
    return true;
}

void HttpTransfer::Complete() {
    status_ = end_.status;
    bool httpStatusOk = status_ == 0 || (status_ >= 200 && status_ <= 299); // 0: file://
    if (!end_.storageError.empty()) {
        FailStorage(end_.storageError);
    } else if (end_.fault != TransferFault::None) {
        FailWith(ResultOf(end_.fault), end_.transportError);
    } else if (!httpStatusOk) {
        FailWith(HttpResult::HttpError, fmt::format("HTTP {}", status_));
    } else if (CommitPartFile()) {
        body_ = std::move(end_.body);
        Finish(HttpResult::Success, {});
    }
}

void HttpTransfer::Abort(std::string why) {
    BR_ASSERT(!IsDone(), "only an unfinished transfer can be aborted");
    Finish(HttpResult::NetworkError, std::move(why));
}

float HttpTransfer::Progress() const {
    if (result_ == HttpResult::Success) return 1.0f;
    if (contentLength_ <= 0) return 0.0f;
    // 300 of 1200 bytes give 0.25; the cap holds the value at 1 if more arrives than was
    // announced.
    return static_cast<float>(std::min(1.0, static_cast<double>(received_) / static_cast<double>(contentLength_)));
}

bool HttpTransfer::OpenPartFile(std::FILE*& file, size_t bufferBytes, std::string_view partSuffix) {
    std::error_code error;
    if (destination_.has_parent_path()) std::filesystem::create_directories(destination_.parent_path(), error);
    if (error) {
        FailStorage("cannot create folder " + destination_.parent_path().string() + ": " + error.message());
        return false;
    }
    partPath_ = destination_;
    partPath_ += ".part-";
    partPath_ += partSuffix;
    // "x": never write into a file someone else made at that name.
    file = std::fopen(partPath_.c_str(), "wbx");
    if (file == nullptr) {
        std::string why = "cannot create " + partPath_.string() + ": " + std::strerror(errno);
        partPath_.clear();
        FailStorage(why);
        return false;
    }
    std::setvbuf(file, nullptr, _IOFBF, bufferBytes);
    return true;
}

// The job closed the file when it ended; only the rename is left.
bool HttpTransfer::CommitPartFile() {
    if (partPath_.empty()) return true; // memory mode
    std::error_code error;
    std::filesystem::rename(partPath_, destination_, error);
    if (error) {
        FailStorage("cannot rename " + partPath_.string() + " to " + destination_.string() + ": " + error.message());
        return false;
    }
    partPath_.clear();
    if (client_) client_->NotifyFileCommitted(destination_);
    return true;
}

// The job may still be writing into the file until the network side drops it: on this
// platform an open file can be unlinked, and its bytes then go nowhere.
void HttpTransfer::DiscardPartFile() {
    if (partPath_.empty()) return;
    std::error_code ignored; // it may never have been written
    std::filesystem::remove(partPath_, ignored);
    partPath_.clear();
}

void HttpTransfer::Fail(std::string why) { FailWith(HttpResult::NetworkError, std::move(why)); }

void HttpTransfer::FailStorage(std::string why) { FailWith(HttpResult::StorageError, std::move(why)); }

void HttpTransfer::FailWith(HttpResult result, std::string why) {
    Finish(result, std::move(why));
    Log::Warning("net: GET {} failed: {}", url_, error_);
}

void HttpTransfer::Finish(HttpResult result, std::string error) {
    result_ = result;
    error_ = std::move(error);
    if (job_ != nullptr && !end_.ended) {
        BR_ASSERT(client_ != nullptr, "an unfinished transfer is always still in its client");
        client_->CancelJob(*job_);
    }
    job_.reset();
    end_ = {};
    if (result != HttpResult::Success) {
        DiscardPartFile();
        std::vector<uint8_t>().swap(body_);
    }
}

} // namespace engine
