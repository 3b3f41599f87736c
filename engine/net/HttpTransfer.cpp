#include "engine/net/HttpTransfer.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

// A Content-Length is only a promise of the server: reserve at most this much up front.
constexpr int64_t kMaxBodyReserveBytes = 64 * 1024 * 1024;

size_t WriteTrampoline(char* data, size_t size, size_t count, void* self) {
    return static_cast<HttpTransfer*>(self)->WriteBody(data, size * count);
}

int ProgressTrampoline(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // Non-zero makes curl end the transfer with CURLE_ABORTED_BY_CALLBACK.
    return static_cast<HttpTransfer*>(self)->CheckStalled() ? 1 : 0;
}

std::string ErrnoText() { return std::strerror(errno); }

} // namespace

HttpTransfer::HttpTransfer(HttpClient& client, std::string url, std::filesystem::path destinationFile)
    : client_(&client), url_(std::move(url)), destination_(std::move(destinationFile)) {}

HttpTransfer::~HttpTransfer() {
    BR_ASSERT(IsDone(), "an HttpTransfer is destroyed only after it ended");
    DiscardPartFile();
    ReleaseEasyHandle();
}

bool HttpTransfer::Prepare(const HttpClientSettings& settings, std::string_view partSuffix) {
    stallTimeout_ = SecondsToNanos(settings.stallTimeoutSeconds);
    lastByteAt_ = client_->DeadlineClock().Now();
    // curl pauses network transfers only; a file:// read ends within one Poll anyway.
    budgeted_ = url_.starts_with("http://") || url_.starts_with("https://");
    if (!destination_.empty() && !OpenPartFile(settings.fileBufferBytes, partSuffix)) return false;

    CURL* easy = curl_easy_init();
    if (easy == nullptr) {
        Fail("cannot create a curl handle");
        return false;
    }
    easy_ = easy;
    curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, curlError_);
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
    // curl's own low-speed limit averages over a window of several seconds, so a stall would
    // be noticed seconds late; the progress callback watches for it on our real clock instead.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, ProgressTrampoline);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    return true;
}

size_t HttpTransfer::WriteBody(const char* data, size_t size) {
    if (budgeted_ && client_ != nullptr && !client_->TakeBudget(size)) {
        paused_ = true;
        return CURL_WRITEFUNC_PAUSE;  // curl keeps the bytes and hands them over on resume
    }
    if (contentLength_ < 0) {
        curl_off_t length = -1;
        curl_easy_getinfo(static_cast<CURL*>(easy_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        contentLength_ = length < 0 ? 0 : length;
        if (partFile_ == nullptr && contentLength_ > 0)
            body_.reserve(static_cast<size_t>(std::min(contentLength_, kMaxBodyReserveBytes)));
    }
    if (partFile_ != nullptr) {
        if (std::fwrite(data, 1, size, partFile_) != size) {
            failure_ = "cannot write " + partPath_.string() + ": " + ErrnoText();
            storageFailed_ = true;
            return 0;  // curl ends the transfer with CURLE_WRITE_ERROR
        }
    } else {
        body_.insert(body_.end(), data, data + size);
    }
    received_ += size;
    return size;
}

void HttpTransfer::Resume() {
    paused_ = false;
    curl_easy_pause(static_cast<CURL*>(easy_), CURLPAUSE_CONT);
}

bool HttpTransfer::CheckStalled() {
    Nanos now = client_->DeadlineClock().Now();
    if (received_ != receivedAtLastCheck_) {
        receivedAtLastCheck_ = received_;
        lastByteAt_ = now;
        return false;
    }
    if (now - lastByteAt_ < stallTimeout_) return false;
    // The limit, not the reading: a poll that comes late under load must not change the text.
    failure_ = fmt::format("stalled: no data for {:.1f} s", NanosToSeconds(stallTimeout_));
    return true;
}

void HttpTransfer::Complete(int curlCode) {
    auto code = static_cast<CURLcode>(curlCode);
    curl_easy_getinfo(static_cast<CURL*>(easy_), CURLINFO_RESPONSE_CODE, &status_);
    bool httpStatusOk = status_ == 0 || (status_ >= 200 && status_ <= 299);  // 0: file://
    if (storageFailed_) {
        FailStorage(failure_);
    } else if (!failure_.empty()) {
        Fail(failure_);
    } else if (code == CURLE_HTTP_RETURNED_ERROR || (code == CURLE_OK && !httpStatusOk)) {
        Finish(HttpResult::HttpError, fmt::format("HTTP {}", status_));
        Log::Warning("net: GET {} failed: {}", url_, error_);
    } else if (code != CURLE_OK) {
        Fail(curlError_[0] != '\0' ? std::string(curlError_) : std::string(curl_easy_strerror(code)));
    } else if (CommitPartFile()) {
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
    return static_cast<float>(std::min(1.0, static_cast<double>(received_) / static_cast<double>(contentLength_)));
}

bool HttpTransfer::OpenPartFile(size_t bufferBytes, std::string_view partSuffix) {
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
    partFile_ = std::fopen(partPath_.c_str(), "wbx");
    if (partFile_ == nullptr) {
        std::string why = "cannot create " + partPath_.string() + ": " + ErrnoText();
        partPath_.clear();
        FailStorage(why);
        return false;
    }
    std::setvbuf(partFile_, nullptr, _IOFBF, bufferBytes);
    return true;
}

bool HttpTransfer::CommitPartFile() {
    if (partFile_ == nullptr) return true;  // memory mode
    int closed = std::fclose(partFile_);
    partFile_ = nullptr;
    if (closed != 0) {
        FailStorage("cannot write " + partPath_.string() + ": " + ErrnoText());
        return false;
    }
    std::error_code error;
    std::filesystem::rename(partPath_, destination_, error);
    if (error) {
        FailStorage("cannot rename " + partPath_.string() + " to " + destination_.string() + ": " + error.message());
        return false;
    }
    partPath_.clear();
    return true;
}

void HttpTransfer::DiscardPartFile() {
    if (partFile_ != nullptr) std::fclose(partFile_);
    partFile_ = nullptr;
    if (partPath_.empty()) return;
    std::error_code ignored;  // it may never have been written
    std::filesystem::remove(partPath_, ignored);
    partPath_.clear();
}

void HttpTransfer::Fail(std::string why) {
    Finish(HttpResult::NetworkError, std::move(why));
    Log::Warning("net: GET {} failed: {}", url_, error_);
}

void HttpTransfer::FailStorage(std::string why) {
    Finish(HttpResult::StorageError, std::move(why));
    Log::Warning("net: GET {} failed: {}", url_, error_);
}

void HttpTransfer::Finish(HttpResult result, std::string error) {
    result_ = result;
    error_ = std::move(error);
    if (result != HttpResult::Success) {
        DiscardPartFile();
        std::vector<uint8_t>().swap(body_);
    }
    ReleaseEasyHandle();
}

void HttpTransfer::ReleaseEasyHandle() {
    if (easy_ != nullptr) curl_easy_cleanup(static_cast<CURL*>(easy_));
    easy_ = nullptr;
}

} // namespace engine
