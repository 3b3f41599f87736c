#pragma once
// Servers on 127.0.0.1 for the download tests.
//
// FolderServer serves a folder (the file-server tree) with cpp-httplib at a free port, counts
// the requests it answers, answers 500 below "/Android/Broken/", redirects every path below
// "/Android/Loop/" to itself (a redirect loop) and can hold the answer to one
// path until the test lets it go (to make transfers finish in a chosen order).
//
// FaultServer answers one connection with a head and part of a body, then resets the
// connection or stops sending (a stalled body), the faults a real server never makes on
// purpose. Refused connections need no server: ClosedPort binds a port and never listens.

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace test {

class FolderServer {
public:
    explicit FolderServer(const std::filesystem::path& folder);
    ~FolderServer();
    FolderServer(const FolderServer&) = delete;
    FolderServer& operator=(const FolderServer&) = delete;

    std::string Url(const std::string& path) const;
    int Requests() const { return requests_; }

    // The next request for `path` waits until Release.
    void Hold(const std::string& path);
    void Release();

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string held_;
    bool released_ = false;
};

} // namespace test
