#include "engine/net/HttpJob.h"

#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// A Content-Length is only a promise of the server: reserve at most this much up front.
constexpr int64_t kMaxBodyReserveBytes = 64 * 1024 * 1024;

size_t WriteTrampoline(char* data, size_t size, size_t count, void* self) {
    return static_cast<HttpJob*>(self)->WriteBody(data, size * count);
}

} // namespace

HttpJob::HttpJob(std::FILE* partFile, std::string partName) : partFile_(partFile), partName_(std::move(partName)) {}

HttpJob::~HttpJob() { Release(); }

bool HttpJob::Prepare(const std::string& url, const HttpClientSettings& settings) {
    CURL* easy = curl_easy_init();
    if (easy == nullptr) return false;
    easy_ = easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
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
    return true;
}

size_t HttpJob::WriteBody(const char* data, size_t size) {
    if (contentLength_ < 0) {
        curl_off_t length = -1;
        curl_easy_getinfo(static_cast<CURL*>(easy_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        contentLength_ = length < 0 ? 0 : length;
        if (partFile_ == nullptr && contentLength_ > 0)
            body_.reserve(static_cast<size_t>(std::min(contentLength_, kMaxBodyReserveBytes)));
    }
    if (partFile_ != nullptr) {
        if (std::fwrite(data, 1, size, partFile_) != size) {
            end_.storageError = "cannot write " + partName_ + ": " + std::strerror(errno);
            return 0;
        }
    } else {
        body_.insert(body_.end(), data, data + size);
    }
    received_ += size;
    return size;
}

void HttpJob::End(int curlCode) {
    auto code = static_cast<CURLcode>(curlCode);
    end_.curlCode = curlCode;
    curl_easy_getinfo(static_cast<CURL*>(easy_), CURLINFO_RESPONSE_CODE, &end_.status);
    if (code != CURLE_OK) end_.curlError = curlError_[0] != '\0' ? curlError_ : curl_easy_strerror(code);
    if (partFile_ != nullptr) {
        // The last buffered bytes reach the device here: a full disk may only show now.
        int closed = std::fclose(partFile_);
        partFile_ = nullptr;
        if (closed != 0 && code == CURLE_OK && end_.storageError.empty())
            end_.storageError = "cannot write " + partName_ + ": " + std::strerror(errno);
    }
    end_.received = received_;
    end_.contentLength = contentLength_;
    end_.body = std::move(body_);
    end_.ended = true;
    Release();
}

bool HttpJob::Publish() {
    if (shared.received == received_ && shared.contentLength == contentLength_) return false;
    shared.received = received_;
    shared.contentLength = contentLength_;
    return true;
}

void HttpJob::PublishEnd() { shared = std::move(end_); }

void HttpJob::Release() {
    if (easy_ != nullptr) curl_easy_cleanup(static_cast<CURL*>(easy_));
    easy_ = nullptr;
    if (partFile_ != nullptr) std::fclose(partFile_);
    partFile_ = nullptr;
}

} // namespace engine
