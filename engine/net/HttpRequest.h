#pragma once
// A handle on one GET of an http://, https:// or file:// address, started by HttpClient::Get.
// The bytes move on the client's network side (a thread of curl's, or the browser's fetch); the handle takes in their
// progress and the result inside HttpClient::Poll, once per frame on the main thread. Between two polls nothing in the
// handle changes, so every reader in one frame sees the same progress and result.
//
// Releasing the handle (destroying it, assigning over it or calling Release) before the
// transfer finished cancels it: it leaves the client at once and its temporary file is
// removed. Move-only; main thread only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class HttpTransfer;

enum class HttpResult {
    Pending,      // not finished yet
    NetworkError, // no answer, or the connection broke: refused, reset, stalled, cancelled, missing file
    HttpError,    // the server answered with a status outside 200..299
    // The server's answer cannot be used: no valid HTTP response (an invalid Content-Length),
    // a body over the client's limit or short of its Content-Length, a redirect loop, or a
    // redirect to a scheme other than http or https.
    BadResponse,
    StorageError, // the body could not be kept on this device: folder, file or disk full
    Success,
};

struct HttpRequestOptions {
    // Empty: the body is kept in memory (HttpRequest::Body). Otherwise it is streamed to a
    // temporary file beside this path ("<path>.part-<random>") and renamed onto the path only
    // when the transfer succeeds; a file already at the path is left alone on failure.
    // Missing parent folders are created. Use this for anything large: a memory body is held
    // whole in memory.
    std::filesystem::path destinationFile;
};

class HttpRequest {
public:
    HttpRequest(); // an empty handle
    ~HttpRequest();
    HttpRequest(HttpRequest&& other) noexcept;
    HttpRequest& operator=(HttpRequest&& other) noexcept;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // False for an empty or released handle; every other accessor needs a valid handle.
    bool IsValid() const { return transfer_ != nullptr; }

    const std::string& Url() const;
    bool IsDone() const;
    HttpResult Result() const;
    // 0..1: bytes received / Content-Length; 0 while the length is unknown; 1 once succeeded.
    float Progress() const;
    uint64_t BytesReceived() const;
    // Status of the last HTTP response; 0 when there was none (refused, file://).
    long Status() const;
    // Why the request failed ("HTTP 404", curl's message, "cancelled"); empty otherwise.
    const std::string& Error() const;
    // Memory mode: the whole body once succeeded; empty otherwise and in file mode.
    const std::vector<uint8_t>& Body() const;

    // Ends an unfinished transfer as a NetworkError "cancelled"; no file is left behind.
    void Cancel();
    // Cancels when unfinished and empties the handle.
    void Release();

private:
    friend class HttpClient;
    explicit HttpRequest(std::unique_ptr<HttpTransfer> transfer);
    HttpTransfer& Transfer() const;

    std::unique_ptr<HttpTransfer> transfer_;
};

} // namespace engine
