/*
 * Runs an HTTP server on its own thread and passes requests through one handler that counts them,
 * may hold them, and answers the loop and broken paths itself before the mounted folder gets a
 * turn. The test's thread and the server's threads share held_ and released_ under mutex_.
 */
#include "LoopbackServers.h"

namespace test {
namespace {

std::string Address(int port, const std::string& path) { return "http://127.0.0.1:" + std::to_string(port) + path; }

} // namespace

FolderServer::FolderServer(const std::filesystem::path& folder) {
    server_.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        ++requests_;
        {
            std::unique_lock lock(mutex_);
            // The path stays in held_ after Release; later requests for it pass because released_
            // is then true.
            if (!held_.empty() && request.path == held_) wake_.wait(lock, [this] { return released_; });
        }
        if (request.path.rfind("/Android/Loop/", 0) == 0) {
            response.set_redirect(request.path);
            return httplib::Server::HandlerResponse::Handled;
        }
        if (request.path.rfind("/Android/Broken/", 0) == 0) {
            response.status = 500;
            response.set_content("server broke", "text/plain");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server_.set_mount_point("/", folder.string());
    // One request per connection, so stop() never waits on a kept-alive connection.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
}

FolderServer::~FolderServer() {
    // A handler still waiting on a held path would keep the server's thread from ending, and join
    // would never return.
    Release();
    server_.stop();
    thread_.join();
}

std::string FolderServer::Url(const std::string& path) const { return Address(port_, path); }

void FolderServer::Hold(const std::string& path) {
    std::lock_guard lock(mutex_);
    held_ = path;
    released_ = false;
}

void FolderServer::Release() {
    {
        std::lock_guard lock(mutex_);
        released_ = true;
    }
    wake_.notify_all();
}

} // namespace test
