#include "engine/net/HttpJob.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// A Content-Length is only a promise of the server: reserve at most this much up front.
constexpr int64_t kMaxBodyReserveBytes = 64 * 1024 * 1024;

} // namespace

HttpJob::HttpJob(std::FILE* partFile, std::string partName) : partFile_(partFile), partName_(std::move(partName)) {}

HttpJob::~HttpJob() { Release(); }

void HttpJob::SetContentLength(int64_t length) {
    contentLength_ = length < 0 ? 0 : length;
    if (partFile_ == nullptr && contentLength_ > 0)
        body_.reserve(static_cast<size_t>(std::min(contentLength_, kMaxBodyReserveBytes)));
}

size_t HttpJob::WriteBody(const char* data, size_t size) {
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

void HttpJob::End(long status, std::string transportError) {
    end_.status = status;
    end_.transportError = std::move(transportError);
    if (partFile_ != nullptr) {
        // The last buffered bytes reach the device here: a full disk may only show now.
        int closed = std::fclose(partFile_);
        partFile_ = nullptr;
        const bool responseOk = end_.transportError.empty() && (status == 0 || (status >= 200 && status <= 299));
        if (closed != 0 && responseOk && end_.storageError.empty())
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
    if (handle_ != nullptr) ReleaseHandle();
    handle_ = nullptr;
    if (partFile_ != nullptr) std::fclose(partFile_);
    partFile_ = nullptr;
}

} // namespace engine
