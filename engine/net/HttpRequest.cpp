#include "engine/net/HttpRequest.h"

#include "engine/core/Assert.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpTransfer.h"

namespace engine {

HttpRequest::HttpRequest() = default;
HttpRequest::HttpRequest(std::unique_ptr<HttpTransfer> transfer) : transfer_(std::move(transfer)) {}
HttpRequest::~HttpRequest() { Release(); }
HttpRequest::HttpRequest(HttpRequest&& other) noexcept = default;

HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
    if (this != &other) {
        // A defaulted move would destroy an unfinished transfer without cancelling it and trip the
        // assertion in ~HttpTransfer.
        Release();
        transfer_ = std::move(other.transfer_);
    }
    return *this;
}

HttpTransfer& HttpRequest::Transfer() const {
    BR_ASSERT(transfer_ != nullptr, "HttpRequest used while empty or released");
    return *transfer_;
}

const std::string& HttpRequest::Url() const { return Transfer().Url(); }
bool HttpRequest::IsDone() const { return Transfer().IsDone(); }
HttpResult HttpRequest::Result() const { return Transfer().Result(); }
float HttpRequest::Progress() const { return Transfer().Progress(); }
uint64_t HttpRequest::BytesReceived() const { return Transfer().BytesReceived(); }
long HttpRequest::Status() const { return Transfer().Status(); }
const std::string& HttpRequest::Error() const { return Transfer().Error(); }
const std::vector<uint8_t>& HttpRequest::Body() const { return Transfer().Body(); }

void HttpRequest::Cancel() {
    HttpTransfer& transfer = Transfer();
    if (transfer.IsDone()) return;
    // An unfinished transfer is always still in its client: a closing client ends its
    // transfers first. Its job may be mid-write on the network thread: Abort has that thread
    // drop it and removes the .part file at once.
    transfer.Client()->Remove(transfer);
    // Abort frees the curl easy handle, so the client has to let go of the transfer before this
    // call.
    transfer.Abort("cancelled");
}

void HttpRequest::Release() {
    if (transfer_ == nullptr) return;
    Cancel();
    transfer_.reset();
}

} // namespace engine
