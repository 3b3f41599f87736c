#pragma once
// A loopback HTTP server that answers its first connection with a scripted byte stream, for
// the faults a real server never makes on purpose: a body cut short by a close or a reset, a
// body that stops coming, a body held back until the test lets it go. Listens on 127.0.0.1
// at a free port; the serving thread ends with the object.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace test {

class ScriptedServer {
public:
    enum class After {
        Close,   // close the connection normally (FIN)
        Reset,   // abort the connection (RST)
        Stall,   // keep the connection open and send nothing more
        Hold,    // wait for ReleaseHeld, then send `rest` and close
        Trickle, // send `rest` one byte every kTrickleInterval of real time, then close
    };
    static constexpr std::chrono::milliseconds kTrickleInterval{100};

    struct Script {
        std::string head;      // status line and headers, ending in the blank line
        std::string firstPart; // body bytes sent at once after the head
        After after = After::Close;
        std::string rest; // body bytes sent after a Hold is released
    };

    explicit ScriptedServer(Script script);
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    std::string Url(const std::string& path = "/song.zip") const;
    // True once the request's headers were read (the client is now waiting on the answer).
    bool RequestReceived() const { return requestReceived_; }
    // True once everything before `after` was written to the socket.
    bool FirstPartSent() const { return firstPartSent_; }
    void ReleaseHeld();

    // "HTTP/1.1 200 OK" with a Content-Length, or without one when length < 0.
    static std::string Head(long length, const std::string& status = "200 OK");

private:
    void Serve();
    bool ReadRequest(int connection);
    static bool SendAll(int connection, const std::string& bytes);
    void WaitUntilReleasedOrStopped();
    void Trickle(int connection);

    Script script_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<int> connection_{-1};
    std::atomic<bool> requestReceived_{false};
    std::atomic<bool> firstPartSent_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool released_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

// A loopback port with a bound socket that never listens: connecting to it is refused, and
// nobody else can take the port while the object lives.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    std::string Url(const std::string& path = "/song.zip") const;

private:
    int socket_ = -1;
    int port_ = 0;
};

} // namespace test
