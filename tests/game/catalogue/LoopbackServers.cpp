#include "LoopbackServers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace test {
namespace {

// A TCP socket bound to 127.0.0.1 at a free port; the tests cannot run without one.
int BindLoopback(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        std::perror("test server: cannot bind 127.0.0.1");
        std::abort();
    }
    port = ntohs(address.sin_port);
    return fd;
}

bool SendAll(int connection, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

bool ReadRequestHead(int connection) {
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        request.append(buffer, static_cast<size_t>(n));
    }
    return true;
}

std::string Address(int port, const std::string& path) { return "http://127.0.0.1:" + std::to_string(port) + path; }

} // namespace

FolderServer::FolderServer(const std::filesystem::path& folder) {
    server_.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        ++requests_;
        {
            std::unique_lock lock(mutex_);
            if (!held_.empty() && request.path == held_) wake_.wait(lock, [this] { return released_; });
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

FaultServer::FaultServer(After after, size_t announced, size_t sent) : after_(after), announced_(announced), sent_(sent) {
    listener_ = BindLoopback(port_);
    if (::listen(listener_, 4) != 0) {
        std::perror("test server: listen");
        std::abort();
    }
    thread_ = std::thread([this] { Serve(); });
}

FaultServer::~FaultServer() {
    stopping_ = true;
    // Shutting the sockets down wakes the thread from accept or recv.
    ::shutdown(listener_, SHUT_RDWR);
    int connection = connection_.load();
    if (connection >= 0) ::shutdown(connection, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
}

std::string FaultServer::Url(const std::string& path) const { return Address(port_, path); }

void FaultServer::Serve() {
    int connection = ::accept(listener_, nullptr, nullptr);
    if (connection < 0) return;
    connection_ = connection;
    std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\nConnection: close\r\nContent-Length: " +
                       std::to_string(announced_) + "\r\n\r\n";
    if (ReadRequestHead(connection) && SendAll(connection, head + std::string(sent_, 'x'))) {
        partSent_ = true;
        if (after_ == After::Reset) {
            linger abortive{1, 0};  // close() now sends RST instead of FIN
            ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
        } else {
            // Stalled: hold the connection open, sending nothing, until the test ends.
            char byte;
            while (!stopping_ && ::recv(connection, &byte, 1, 0) > 0) {
            }
        }
    }
    connection_ = -1;
    ::close(connection);
}

ClosedPort::ClosedPort() { socket_ = BindLoopback(port_); }
ClosedPort::~ClosedPort() { ::close(socket_); }
std::string ClosedPort::Url(const std::string& path) const { return Address(port_, path); }

} // namespace test
