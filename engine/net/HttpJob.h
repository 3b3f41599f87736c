#pragma once
// Internal to engine/net: the network thread's side of one GET: its curl easy handle and
// where the body goes (the open .part file, or a memory buffer).
//
// Made on the main thread by HttpTransfer::Prepare, then handed to the HttpNetworkThread;
// from then on only the network thread touches the easy handle, the file and the body, inside
// curl_multi_perform. What the main thread may read is `shared`, which the network thread
// fills from its own fields while it holds its mutex (Publish, PublishEnd); the main thread
// reads it under the same mutex inside HttpClient::Poll.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace engine {

struct HttpClientSettings;

// What a job has to tell the main thread. Guarded by the network thread's mutex.
struct HttpJobReport {
    uint64_t received = 0;        // body bytes written so far
    int64_t contentLength = -1;   // -1 until the headers said it (0 when they did not)
    bool ended = false;           // the transfer left curl; the fields below are final
    int curlCode = 0;             // CURLcode of the end
    long status = 0;              // status of the last HTTP response; 0: none, or file://
    std::string curlError;        // curl's message when curlCode is not CURLE_OK
    std::string storageError;     // the body could not be written to or closed on the device
    std::vector<uint8_t> body;    // memory mode: the whole body, moved in at the end
};

class HttpJob {
public:
    // Takes the open .part file (null: memory mode); `partName` only names it in messages.
    HttpJob(std::FILE* partFile, std::string partName);
    ~HttpJob();
    HttpJob(const HttpJob&) = delete;
    HttpJob& operator=(const HttpJob&) = delete;

    // Main thread, before the job is handed over: creates and sets up the easy handle.
    bool Prepare(const std::string& url, const HttpClientSettings& settings);
    void* EasyHandle() const { return easy_; }  // CURL*

    // Network thread, inside curl_multi_perform: returns the bytes taken (fewer ends the
    // transfer with CURLE_WRITE_ERROR).
    size_t WriteBody(const char* data, size_t size);
    // Network thread: curl ended the transfer with this CURLcode and the handle left the
    // multi handle. Closes the file and releases the easy handle.
    void End(int curlCode);
    // Network thread, mutex held: copies what moved into `shared`; true when anything did.
    bool Publish();
    // Network thread, mutex held, after End: hands the end and the memory body over.
    void PublishEnd();
    // Network thread: releases the easy handle and closes the file (idempotent).
    void Release();

    HttpJobReport shared;    // guarded by the network thread's mutex
    bool cancelled = false;  // guarded by the network thread's mutex: set by the main thread, the job is dropped

private:
    // Network thread only once handed over.
    std::FILE* partFile_;
    std::string partName_;
    void* easy_ = nullptr;
    char curlError_[256] = {};
    uint64_t received_ = 0;
    int64_t contentLength_ = -1;
    std::vector<uint8_t> body_;
    HttpJobReport end_;  // filled by End, handed over by PublishEnd
};

} // namespace engine
