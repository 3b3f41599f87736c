#pragma once
// Internal to engine/net: the state of one GET behind an HttpRequest handle: its curl easy
// handle, where the body goes (memory or a temporary file) and how it ended. Created by
// HttpClient::Get, advanced by the curl callbacks inside HttpClient::Poll, owned by the
// handle. Main thread only.

#include "engine/net/HttpRequest.h"
#include "engine/time/Clock.h"

#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class HttpClient;
struct HttpClientSettings;

class HttpTransfer {
public:
    HttpTransfer(HttpClient& client, std::string url, std::filesystem::path destinationFile);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // Creates the curl handle and, in file mode, the temporary file. False when the
    // transfer cannot start; it is then already finished as a NetworkError.
    bool Prepare(const HttpClientSettings& settings, std::string_view partSuffix);

    void* EasyHandle() const { return easy_; }  // CURL*
    HttpClient* Client() const { return client_; }
    void Detach() { client_ = nullptr; }

    // curl reported the end of the transfer with this CURLcode.
    void Complete(int curlCode);
    // Ends an unfinished transfer that curl no longer runs.
    void Abort(std::string why);

    const std::string& Url() const { return url_; }
    bool IsDone() const { return result_ != HttpResult::Pending; }
    HttpResult Result() const { return result_; }
    float Progress() const;
    uint64_t BytesReceived() const { return received_; }
    long Status() const { return status_; }
    const std::string& Error() const { return error_; }
    const std::vector<uint8_t>& Body() const { return body_; }

    // Called by curl's callbacks inside Poll. WriteBody returns the bytes taken (fewer ends
    // the transfer); CheckStalled is true once no byte came for the stall timeout.
    size_t WriteBody(const char* data, size_t size);
    bool CheckStalled();
    // Paused by WriteBody once the Poll's byte budget was spent; HttpClient resumes it.
    bool Paused() const { return paused_; }
    void Resume();

private:
    bool OpenPartFile(size_t bufferBytes, std::string_view partSuffix);
    bool CommitPartFile();
    void DiscardPartFile();
    void Fail(std::string why);  // NetworkError, logged
    void FailStorage(std::string why);  // StorageError, logged
    void Finish(HttpResult result, std::string error);
    void ReleaseEasyHandle();

    HttpClient* client_;
    std::string url_;
    std::filesystem::path destination_;  // empty: memory mode
    std::filesystem::path partPath_;
    std::FILE* partFile_ = nullptr;
    void* easy_ = nullptr;
    char curlError_[256] = {};

    HttpResult result_ = HttpResult::Pending;
    std::string error_;
    std::string failure_;  // set by a callback that ended the transfer: it explains curl's code
    bool storageFailed_ = false;  // failure_ is a write to the device that failed
    long status_ = 0;
    int64_t contentLength_ = -1;  // -1 until the headers said it
    uint64_t received_ = 0;
    std::vector<uint8_t> body_;

    // Stall watch on the client's deadline clock.
    Nanos stallTimeout_ = 0;
    Nanos lastByteAt_ = 0;
    uint64_t receivedAtLastCheck_ = 0;
    bool stalled_ = false;
    bool budgeted_ = false;  // counts against the Poll's byte budget (http and https)
    bool paused_ = false;
};

} // namespace engine
