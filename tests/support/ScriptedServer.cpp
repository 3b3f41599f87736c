/*
 * Plays one scripted HTTP exchange on a thread of its own. The constructor binds and listens
 * before it starts the thread, which accepts a single connection, reads the request up to its
 * blank line, sends the head and first part, and then acts on the script's `after`. The test
 * follows progress through atomic flags, while release and stop are plain flags under the mutex,
 * announced through the condition variable. The destructor stops the waits and the socket calls,
 * then joins the thread.
 */
#include "support/ScriptedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace test {
namespace {

// Binds a TCP socket to 127.0.0.1 at a free port; the test cannot run without one.
int BindLoopback(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; getsockname then reads back which port it chose.
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        std::perror("test server: cannot bind 127.0.0.1");
        std::abort();
    }
    port = ntohs(address.sin_port);
    return fd;
}

} // namespace

ScriptedServer::ScriptedServer(Script script) : script_(std::move(script)) {
    listener_ = BindLoopback(port_);
    // Once this succeeds a client can connect, even if the thread has not reached accept yet: the
    // connection waits in the queue.
    if (::listen(listener_, 4) != 0) {
        std::perror("test server: listen");
        std::abort();
    }
    thread_ = std::thread([this] { Serve(); });
}

ScriptedServer::~ScriptedServer() {
    {
        // Set under the mutex, so that a thread between testing its condition and going to sleep
        // cannot miss the wake-up.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Shutting the sockets down wakes a thread blocked in accept or recv.
    ::shutdown(listener_, SHUT_RDWR);
    int connection = connection_.load();
    if (connection >= 0) ::shutdown(connection, SHUT_RDWR);
    // The listener is closed only after the join, since the thread may still be using its
    // descriptor.
    thread_.join();
    ::close(listener_);
}

std::string ScriptedServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void ScriptedServer::ReleaseHeld() {
    {
        std::lock_guard lock(mutex_);
        released_ = true;
    }
    wake_.notify_all();
}

std::string ScriptedServer::Head(long length, const std::string& status) {
    std::string head = "HTTP/1.1 " + status + "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n";
    // Without a length the client can tell the end of the body only by the close of the
    // connection.
    if (length >= 0) head += "Content-Length: " + std::to_string(length) + "\r\n";
    return head + "\r\n";
}

void ScriptedServer::Serve() {
    int connection = ::accept(listener_, nullptr, nullptr);
    if (connection < 0) return; // stopped before anyone connected
    connection_ = connection;
    if (ReadRequest(connection) && SendAll(connection, script_.head + script_.firstPart)) {
        firstPartSent_ = true;
        switch (script_.after) {
        case After::Close: break;
        case After::Reset: {
            linger abortive{1, 0}; // close() now sends RST instead of FIN
            ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
            break;
        }
        case After::Stall: WaitUntilReleasedOrStopped(); break;
        case After::Hold:
            // Destruction ends this wait as well, and the rest is then still attempted.
            WaitUntilReleasedOrStopped();
            SendAll(connection, script_.rest);
            break;
        case After::Trickle: Trickle(connection); break;
        }
    }
    connection_ = -1;
    ::close(connection);
}

bool ScriptedServer::ReadRequest(int connection) {
    std::string request;
    char buffer[1024];
    // The blank line may be split between two reads, so the search covers all that has arrived so
    // far.
    while (request.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        request.append(buffer, static_cast<size_t>(n));
    }
    requestReceived_ = true;
    return true;
}

bool ScriptedServer::SendAll(int connection, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a connection the client has closed into an error return;
        // SIGPIPE would end the test process. A send may also take only part of the bytes, hence
        // the loop.
        ssize_t n = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

void ScriptedServer::WaitUntilReleasedOrStopped() {
    std::unique_lock lock(mutex_);
    // A release that came before the wait lets it through at once, as released_ is never reset.
    wake_.wait(lock, [this] { return released_ || stopping_; });
}

void ScriptedServer::Trickle(int connection) {
    for (char byte : script_.rest) {
        std::unique_lock lock(mutex_);
        // The wait doubles as the pause between bytes: a timeout returns false and the next byte
        // goes out, so ten bytes take about a second. ReleaseHeld does not shorten it.
        if (wake_.wait_for(lock, kTrickleInterval, [this] { return stopping_; })) return;
        // Unlocked before sending, so a blocked send cannot keep the destructor from taking the
        // mutex.
        lock.unlock();
        if (!SendAll(connection, std::string(1, byte))) return;
    }
}

RefusingPort::RefusingPort() { socket_ = BindLoopback(port_); }
RefusingPort::~RefusingPort() { ::close(socket_); }

std::string RefusingPort::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

} // namespace test
