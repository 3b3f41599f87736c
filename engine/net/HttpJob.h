#pragma once
// Internal to engine/net: the moving side of one GET: the backend's handle of the transfer
// and where the body goes (the open .part file, or a memory buffer).
//
// Made on the main thread by HttpTransfer::Prepare, then handed to the HttpNetwork; from
// then on only the network side touches the handle, the file and the body. On the desktop
// that is curl's thread (native/HttpNetwork.cpp); in the browser it is the fetch callbacks,
// which run on the main thread between frames (web/HttpNetwork.cpp). What the main thread
// reads is `shared`, which the network side fills from its own fields (Publish, PublishEnd)
// under the network's lock; the main thread reads it under the same lock inside
// HttpClient::Poll, so nothing a handle shows changes between two polls.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace engine {

struct HttpClientSettings;

// What a job has to tell the main thread. Guarded by the network's lock.
struct HttpJobReport {
    uint64_t received = 0;        // body bytes written so far
    int64_t contentLength = -1;   // -1 until the headers said it (0 when they did not)
    bool ended = false;           // the transfer is over; the fields below are final
    long status = 0;              // status of the last HTTP response; 0: none, or file://
    // Why no complete response came (refused, reset, a broken-off body): the backend's own
    // message; empty when the response came whole, whatever its status.
    std::string transportError;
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

    // Main thread, before the job is handed over: creates and sets up the backend's handle
    // (defined by the backend). False when it cannot.
    bool Prepare(const std::string& url, const HttpClientSettings& settings);
    void* Handle() const { return handle_; }  // the backend's handle: a CURL*, or the fetch's number

    // Network side: the headers told the body's length (negative: they did not).
    void SetContentLength(int64_t length);
    bool KnowsContentLength() const { return contentLength_ >= 0; }
    // Network side: returns the bytes taken; fewer means the body cannot be kept (the
    // reason is in the report) and the transfer is to end.
    size_t WriteBody(const char* data, size_t size);
    // Network side: the body cannot be kept on this device (the browser's storage has no
    // room for it); the transfer is to end.
    void FailStorage(std::string why) { end_.storageError = std::move(why); }
    // Network side: the transfer is over with this response status and, when no complete
    // response came, the backend's reason. Closes the file and releases the handle.
    void End(long status, std::string transportError);
    // Network side, lock held: copies what moved into `shared`; true when anything did.
    bool Publish();
    // Network side, lock held, after End: hands the end and the memory body over.
    void PublishEnd();
    // Network side: releases the handle and closes the file (idempotent).
    void Release();

    HttpJobReport shared;    // guarded by the network's lock
    bool cancelled = false;  // guarded by the network's lock: set by the main thread, the job is dropped
    char errorText[256] = {};  // the backend's message buffer (curl's CURLOPT_ERRORBUFFER)

private:
    void ReleaseHandle();  // defined by the backend

    // The network side only once handed over.
    std::FILE* partFile_;
    std::string partName_;
    void* handle_ = nullptr;
    uint64_t received_ = 0;
    int64_t contentLength_ = -1;
    std::vector<uint8_t> body_;
    HttpJobReport end_;  // filled by End, handed over by PublishEnd
};

} // namespace engine
