/*
 * Takes in the body of one transfer, to a file or to memory, and keeps the outcome in private
 * fields until the network side publishes it. SetContentLength and WriteBody record faults the job
 * sees itself, End merges them with the backend's verdict into `end_`, and PublishEnd moves that
 * into `shared`, so it has to follow End.
 */
#include "engine/net/HttpJob.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// A Content-Length is only a promise of the server: reserve at most this much up front.
constexpr int64_t kMaxBodyReserveBytes = 64 * 1024 * 1024;

} // namespace

HttpJob::HttpJob(std::FILE* partFile, std::string partName, uint64_t maxBodyBytes)
    : partFile_(partFile), partName_(std::move(partName)), maxBodyBytes_(maxBodyBytes) {}

HttpJob::~HttpJob() { Release(); }

void HttpJob::SetContentLength(int64_t length) {
    // -1 is stored as 0 too: KnowsContentLength then turns true, and End skips its short-body
    // check, which needs a length above 0.
    contentLength_ = length < 0 ? 0 : length;
    if (length < -1) {
        ownFault_ = TransferFault::InvalidReply;
        ownFaultText_ = "the server's Content-Length is no length";
        return;
    }
    if (static_cast<uint64_t>(contentLength_) > maxBodyBytes_) {
        ownFault_ = TransferFault::BodyTooLarge;
        ownFaultText_ =
            fmt::format("the server announced {} bytes, over the limit of {}", contentLength_, maxBodyBytes_);
        return;
    }
    if (partFile_ == nullptr && contentLength_ > 0)
        body_.reserve(static_cast<size_t>(std::min(contentLength_, kMaxBodyReserveBytes)));
}

size_t HttpJob::WriteBody(const char* data, size_t size) {
    if (!TakesBody()) return 0;
    // Checked before anything is stored, so a chunk is refused whole: with a limit of 100 and 90
    // received, 10 more bytes fit, but 20 are refused and `received_` stays 90.
    if (received_ + size > maxBodyBytes_) {
        ownFault_ = TransferFault::BodyTooLarge;
        ownFaultText_ = fmt::format("the body grew over the limit of {} bytes", maxBodyBytes_);
        return 0;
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

void HttpJob::End(long status, TransferFault fault, std::string transportError) {
    end_.status = status;
    end_.fault = fault;
    end_.transportError = std::move(transportError);
    const bool statusOk = status == 0 || (status >= 200 && status <= 299);
    // The job's own fault goes first because it names the cause; what the backend saw may only be
    // the refused write.
    if (ownFault_ != TransferFault::None) {
        end_.fault = ownFault_;
        end_.transportError = ownFaultText_;
    } else if (fault == TransferFault::None && statusOk && contentLength_ > 0 &&
               received_ < static_cast<uint64_t>(contentLength_)) {
        end_.fault = TransferFault::ShortBody;
        end_.transportError = fmt::format("the body ended after {} of its {} bytes", received_, contentLength_);
    }
    if (partFile_ != nullptr) {
        // The last buffered bytes reach the device here: a full disk may only show now.
        int closed = std::fclose(partFile_);
        // fclose ends the stream even when it fails, so Release below must not close it again.
        partFile_ = nullptr;
        const bool responseOk = end_.fault == TransferFault::None && statusOk;
        // HttpTransfer::Complete looks at storageError first, so a close error set after a 404
        // would hide the 404.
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
    // False lets the caller skip waking waiters when neither number moved.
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
