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

// Why a transfer brought no usable response, in the terms every backend can tell apart: the
// backend names what it saw, HttpTransfer decides what it means (the player's connection or
// the server), so a desktop and a browser build give the same answer to the same fault.
enum class TransferFault {
    None,            // a whole response came, whatever its status
    Connection,      // no answer, or the connection broke: refused, unreachable, reset, TLS
    InvalidReply,    // no valid HTTP response, an invalid Content-Length among others
    BodyTooLarge,    // the announced or the received body is over the client's limit
    ShortBody,       // the server ended the body before its Content-Length
    RedirectLoop,    // more redirects than the client follows
    RedirectRefused, // a redirect to a scheme other than http or https
};

// What a job has to tell the main thread. Guarded by the network's lock.
struct HttpJobReport {
    uint64_t received = 0;      // body bytes written so far
    int64_t contentLength = -1; // -1 until the headers said it (0 when they did not)
    bool ended = false;         // the transfer is over; the fields below are final
    long status = 0;            // status of the last HTTP response; 0: none, or file://
    TransferFault fault = TransferFault::None;
    // What went wrong in words (the backend's own message, or the job's); empty when the
    // response came whole, whatever its status.
    std::string transportError;
    std::string storageError;  // the body could not be written to or closed on the device
    std::vector<uint8_t> body; // memory mode: the whole body, moved in at the end
};

class HttpJob {
public:
    // Takes the open .part file (null: memory mode); `partName` only names it in messages.
    // A body over `maxBodyBytes`, announced or received, ends the transfer.
    HttpJob(std::FILE* partFile, std::string partName, uint64_t maxBodyBytes);
    ~HttpJob();
    HttpJob(const HttpJob&) = delete;
    HttpJob& operator=(const HttpJob&) = delete;

    // Main thread, before the job is handed over: creates and sets up the backend's handle
    // (defined by the backend). False when it cannot.
    bool Prepare(const std::string& url, const HttpClientSettings& settings);
    void* Handle() const { return handle_; } // the backend's handle: a CURL*, or the fetch's number

    // Network side: the headers told the body's length (-1: they did not; any other negative:
    // they gave one that is no length). An invalid length, or one over the limit, makes the
    // job take no body (InvalidReply, BodyTooLarge).
    void SetContentLength(int64_t length);
    bool KnowsContentLength() const { return contentLength_ >= 0; }
    bool TakesBody() const { return ownFault_ == TransferFault::None; }
    // Network side: returns the bytes taken; fewer means the body cannot be kept (on the
    // device, or over the limit: the reason is in the report) and the transfer is to end.
    size_t WriteBody(const char* data, size_t size);
    // Network side: the body cannot be kept on this device (the browser's storage has no
    // room for it); the transfer is to end.
    void FailStorage(std::string why) { end_.storageError = std::move(why); }
    // Network side: the transfer is over with this response status and, when no complete
    // response came, what the backend saw and its message. A fault of the job's own (a body
    // over the limit) wins over the backend's; a body that ended short of its Content-Length
    // with no fault seen counts as ShortBody. Closes the file and releases the handle.
    void End(long status, TransferFault fault, std::string transportError);
    // Network side, lock held: copies what moved into `shared`; true when anything did.
    bool Publish();
    // Network side, lock held, after End: hands the end and the memory body over.
    void PublishEnd();
    // Network side: releases the handle and closes the file (idempotent).
    void Release();

    HttpJobReport shared;     // guarded by the network's lock
    bool cancelled = false;   // guarded by the network's lock: set by the main thread, the job is dropped
    char errorText[256] = {}; // the backend's message buffer (curl's CURLOPT_ERRORBUFFER)

private:
    void ReleaseHandle(); // defined by the backend

    // The network side only once handed over.
    std::FILE* partFile_;
    std::string partName_;
    void* handle_ = nullptr;
    uint64_t maxBodyBytes_;
    uint64_t received_ = 0;
    int64_t contentLength_ = -1;
    TransferFault ownFault_ = TransferFault::None; // seen by the job itself: over the limit
    std::string ownFaultText_;
    std::vector<uint8_t> body_;
    HttpJobReport end_; // filled by End, handed over by PublishEnd
};

} // namespace engine
