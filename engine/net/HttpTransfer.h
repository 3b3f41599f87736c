#pragma once
// Internal to engine/net: the main thread's side of one GET behind an HttpRequest handle:
// what the handle reads (progress, result, error, body), the stall watch, and the .part file's
// name (the main thread renames it into place or removes it). The bytes themselves are moved
// by its HttpJob on the network side (HttpNetwork.h); HttpClient::Poll copies the job's report in with
// ReadShared and then finishes or stall-checks the transfer. Created by HttpClient::Get,
// owned by the handle. Main thread only.

#include "engine/net/HttpJob.h"
#include "engine/net/HttpRequest.h"
#include "engine/time/Clock.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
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

    // Makes the job (its network handle and, in file mode, the temporary file). False when the
    // transfer cannot start; it is then already finished. `now` is the deadline clock's time.
    bool Prepare(const HttpClientSettings& settings, std::string_view partSuffix, Nanos now);
    const std::shared_ptr<HttpJob>& Job() const { return job_; }

    HttpClient* Client() const { return client_; }
    void Detach() { client_ = nullptr; }

    // Inside Poll, with the network.s lock held: takes in what the job published.
    void ReadShared();
    // Inside Poll, after ReadShared: finishes the transfer once its job ended; otherwise
    // checks the stall deadline at `now` and ends it as a NetworkError once it passed (the
    // client then cancels the job). True when the transfer finished.
    bool Advance(Nanos now);
    // Ends an unfinished transfer whose job was cancelled.
    void Abort(std::string why);

    const std::string& Url() const { return url_; }
    bool IsDone() const { return result_ != HttpResult::Pending; }
    HttpResult Result() const { return result_; }
    float Progress() const;
    uint64_t BytesReceived() const { return received_; }
    long Status() const { return status_; }
    const std::string& Error() const { return error_; }
    const std::vector<uint8_t>& Body() const { return body_; }

private:
    bool OpenPartFile(std::FILE*& file, size_t bufferBytes, std::string_view partSuffix);
    void Complete();
    bool CommitPartFile();
    void DiscardPartFile();
    void Fail(std::string why);                        // NetworkError, logged
    void FailStorage(std::string why);                 // StorageError, logged
    void FailWith(HttpResult result, std::string why); // logged
    void Finish(HttpResult result, std::string error);

    HttpClient* client_;
    std::string url_;
    std::filesystem::path destination_; // empty: memory mode
    std::filesystem::path partPath_;    // the job writes it; the main thread renames or removes it
    std::shared_ptr<HttpJob> job_;      // shared with the network side until the transfer finished

    HttpResult result_ = HttpResult::Pending;
    std::string error_;
    long status_ = 0;
    int64_t contentLength_ = -1;
    uint64_t received_ = 0;
    std::vector<uint8_t> body_;
    HttpJobReport end_; // the job's final report, once it ended

    // Stall watch on the client's deadline clock: the time of the Poll that last saw the byte
    // count move (or of the Get).
    Nanos stallTimeout_ = 0;
    Nanos lastMovedAt_ = 0;
    uint64_t receivedAtLastCheck_ = 0;
};

} // namespace engine
