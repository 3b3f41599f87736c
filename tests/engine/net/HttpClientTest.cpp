/*
 * Runs an HTTP client against local servers and checks what a request handle shows and which files
 * a streamed download leaves behind. A test starts a transfer with Get, then steps frames: Poll
 * takes in what the network thread received, and the manual clock moves on. AssetServer gives
 * complete answers, while ScriptedServer sends part of one and then holds, stalls, closes or
 * resets. The stall timeout is measured on the manual clock, and the steady clock bounds how long
 * a test waits for real sockets.
 */
#include "engine/net/HttpClient.h"

#include "engine/core/Log.h"
#include "engine/time/Clock.h"
#include "support/ScriptedServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::RefusingPort;
using test::ScriptedServer;

// Integer division rounds this down to 16,666,666 ns, so sixty frames are 40 ns short of a full
// second. The stall test depends on that.
constexpr Nanos kFrame = kNanosPerSecond / 60;

// Computes each byte from its index, so the same size gives the same body every time and no sample
// file is needed. Byte 1, for example, is 7919 >> 3 = 989, cut to 221 by the cast.
std::vector<uint8_t> PatternBytes(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>((i * 7919u) >> 3);
    return bytes;
}

std::string AsText(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Reads in binary so that no byte is changed. A file that cannot be opened gives an empty string
// rather than an error, so a missing file shows up as a failed comparison.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream is closed at the end of the statement, so the file is complete on return.
// The parent folder must already exist, and older content is replaced.
void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Names in a folder that are left-over temporary files of streamed bodies.
std::vector<std::string> PartFiles(const fs::path& folder) {
    std::vector<std::string> parts;
    // The search goes into subfolders because the usual destination lies two folders below the one
    // the tests pass in.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename().string().find(".part-") != std::string::npos)
            parts.push_back(entry.path().string());
    return parts;
}

// The asset server of the tests: cpp-httplib on 127.0.0.1 at a free port, plain or TLS.
class AssetServer {
public:
    AssetServer() : AssetServer(std::make_unique<httplib::Server>(), "http") {}
    // Takes the server from the caller so that a TLS one can be passed in, and the scheme has to
    // match it. The routes are registered before the thread starts serving.
    AssetServer(std::unique_ptr<httplib::Server> server, std::string scheme)
        : server_(std::move(server)), scheme_(std::move(scheme)) {
        // This handler runs on a server thread. It can read songBytes without a lock because the
        // member is const and was filled before the constructor's body began.
        server_->Get("/song.zip", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(AsText(songBytes), "application/zip");
        });
        server_->Get("/moved.zip",
                     [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/song.zip"); });
        // Redirects to itself, so the client can only finish by giving up on the chain.
        server_->Get("/loop.zip",
                     [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/loop.zip"); });
        // The client reads file addresses when Get is given one directly, but a server must not be
        // able to send it to a local file.
        server_->Get("/to-file.zip", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("file:///etc/hostname");
        });
        // The error answer carries a body on purpose: that text must reach neither the handle nor
        // the destination file.
        server_->Get("/broken.zip", [](const httplib::Request&, httplib::Response& response) {
            response.status = 500;
            response.set_content("server broke", "text/plain");
        });
        // One request per connection: a connection kept alive in the client's cache would hold
        // the server's stop() for its keep-alive timeout.
        server_->set_keep_alive_max_count(1);
        // Binding happens here rather than on the thread, so the port is known and Url() works as
        // soon as the constructor returns.
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // stop() before the accept loop runs would be lost; the socket already listens.
        while (!server_->is_running()) std::this_thread::yield();
    }
    ~AssetServer() {
        // Stopping makes the accept loop return, which lets join() finish. Destroying a thread
        // that was not joined would end the program.
        server_->stop();
        thread_.join();
    }

    std::string Url(const std::string& path) const { return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path; }

    // The 307,200 bytes that a successful download of /song.zip must reproduce. Tests compare
    // against them directly.
    const std::vector<uint8_t> songBytes = PatternBytes(300 * 1024);

private:
    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    int port_ = 0;
    std::thread thread_;
};

// Gives each test its own temporary folder, a manual clock and a client driven by that clock. Time
// moves only when a test steps a frame, so timeouts do not depend on how fast the machine is.
class HttpClientTest : public ::testing::Test {
protected:
    HttpClientTest() {
        // mkdtemp writes the chosen name over the six X characters, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/beatroad-net-XXXXXX";
        folder_ = mkdtemp(pattern);
    }
    // The locals of the test body, its handles and servers among them, are already gone at this
    // point. The client is a member and is destroyed after this body.
    ~HttpClientTest() override { fs::remove_all(folder_); }

    // One frame: the host polls the client, then real time moves on by `frame`.
    void Step(HttpClient& client, Nanos frame = kFrame) {
        client.Poll();
        clock_.Advance(frame);
    }

    // Steps frames until `done`, waiting for the network between frames. The bytes come from
    // a real socket, so the watchdog is real time.
    bool StepUntil(HttpClient& client, const std::function<bool()>& done, Nanos frame = kFrame) {
        auto deadline = std::chrono::steady_clock::now() + 20s;
        // The condition is checked before the first frame, so a request that is already done costs
        // no Step and does not move the clock.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Step(client, frame);
            // The condition is evaluated a second time to avoid waiting when the frame has just
            // finished the work. Callers' lambdas therefore run more than once per frame and must
            // allow for it. The short wait keeps the loop from spinning while the network is
            // quiet.
            if (!done()) client.WaitForActivity(10ms);
        }
        return true;
    }
    // Works for the fixture's own client only. Tests that build a client with other settings call
    // StepUntil with it.
    bool StepUntilDone(const HttpRequest& request) {
        return StepUntil(client_, [&] { return request.IsDone(); });
    }

    HttpRequestOptions ToFile(const fs::path& path) { return HttpRequestOptions{path}; }
    // The two folders in this path are not created by the fixture, so a streamed download has to
    // make them itself.
    fs::path Destination() const { return folder_ / "AssetBundles" / "Music" / "song.zip"; }

    // Declared before the client because the client's initializer uses it, and so also destroyed
    // after it.
    ManualClock clock_;
    HttpClient client_{clock_};
    fs::path folder_;
};

TEST_F(HttpClientTest, BodyArrivesWholeInMemoryAndFollowsRedirects) {
    AssetServer server;
    // The second address answers with a redirect to the first, so the status must be the final 200
    // and not the redirect's own.
    for (const char* path : {"/song.zip", "/moved.zip"}) {
        SCOPED_TRACE(path);
        HttpRequest request = client_.Get(server.Url(path));
        ASSERT_TRUE(StepUntilDone(request));
        EXPECT_EQ(request.Result(), HttpResult::Success) << request.Error();
        EXPECT_EQ(request.Status(), 200);
        EXPECT_EQ(request.Body(), server.songBytes);
        EXPECT_EQ(request.Progress(), 1.0f);
        EXPECT_EQ(request.Error(), "");
    }
}

TEST_F(HttpClientTest, StreamedBodyIsRenamedIntoPlaceWithNoTemporaryFileLeft) {
    AssetServer server;
    HttpRequest request = client_.Get(server.Url("/song.zip"), ToFile(Destination()));
    ASSERT_TRUE(StepUntilDone(request));
    ASSERT_EQ(request.Result(), HttpResult::Success) << request.Error();
    EXPECT_EQ(ReadFile(Destination()), AsText(server.songBytes));
    // A streamed body goes to the file alone and leaves the handle's body empty, while the byte
    // count still covers the whole download.
    EXPECT_TRUE(request.Body().empty());
    EXPECT_EQ(request.BytesReceived(), server.songBytes.size());
    EXPECT_EQ(PartFiles(folder_), std::vector<std::string>{});
}

TEST_F(HttpClientTest, StreamedBodyReplacesAnOlderFileOnlyOnSuccess) {
    AssetServer server;
    fs::create_directories(Destination().parent_path());
    WriteFile(Destination(), "old");
    HttpRequest failed = client_.Get(server.Url("/broken.zip"), ToFile(Destination()));
    ASSERT_TRUE(StepUntilDone(failed));
    // The failed answer had a body of its own, yet the older file is untouched.
    EXPECT_EQ(ReadFile(Destination()), "old");

    HttpRequest succeeded = client_.Get(server.Url("/song.zip"), ToFile(Destination()));
    ASSERT_TRUE(StepUntilDone(succeeded));
    EXPECT_EQ(ReadFile(Destination()), AsText(server.songBytes));
}

// The browser host flushes the page's files when a download lands: exactly the renamed
// file is reported, after it is in place, and a failed download reports nothing.
TEST_F(HttpClientTest, TheFileCommittedListenerHearsOfEachRenameOnly) {
    AssetServer server;
    std::vector<fs::path> committed;
    client_.SetFileCommittedListener([&](const fs::path& file) {
        EXPECT_TRUE(fs::exists(file));
        committed.push_back(file);
    });
    HttpRequest failed = client_.Get(server.Url("/broken.zip"), ToFile(Destination()));
    ASSERT_TRUE(StepUntilDone(failed));
    // A download kept in memory renames no file, so it must not reach the listener either.
    HttpRequest inMemory = client_.Get(server.Url("/song.zip"));
    ASSERT_TRUE(StepUntilDone(inMemory));
    EXPECT_EQ(committed, std::vector<fs::path>{});
    HttpRequest succeeded = client_.Get(server.Url("/song.zip"), ToFile(Destination()));
    ASSERT_TRUE(StepUntilDone(succeeded));
    EXPECT_EQ(committed, std::vector<fs::path>{Destination()});
}

TEST_F(HttpClientTest, FileAddressIsReadLikeADownload) {
    fs::path source = folder_ / "server" / "song.zip";
    fs::create_directories(source.parent_path());
    WriteFile(source, "file body");
    // The path is absolute and brings its own leading slash, so two slashes after the colon are
    // enough here.
    HttpRequest inMemory = client_.Get("file://" + source.string());
    HttpRequest toFile = client_.Get("file://" + source.string(), ToFile(Destination()));
    ASSERT_TRUE(StepUntil(client_, [&] { return inMemory.IsDone() && toFile.IsDone(); }));
    EXPECT_EQ(inMemory.Result(), HttpResult::Success) << inMemory.Error();
    EXPECT_EQ(AsText(inMemory.Body()), "file body");
    // No HTTP answer is involved in reading a file, so the status stays 0 even on success.
    EXPECT_EQ(inMemory.Status(), 0);
    EXPECT_EQ(toFile.Result(), HttpResult::Success) << toFile.Error();
    EXPECT_EQ(ReadFile(Destination()), "file body");
}

// Every way a transfer fails, in memory and streamed to a file: the result kind (whose fault
// it is) and status, no body, no file at the destination, no temporary file, and one log line.
struct FailureCase {
    // Besides labelling the case, the name selects the address and the server's behaviour in the
    // test below. A name with no branch there falls through to the scripted server, which promises
    // 1000 bytes, sends ten and closes.
    const char* name;
    HttpResult result;
    // Zero where no HTTP answer arrived. A transfer that broke after the head keeps the status it
    // had already received.
    long status;
};

// Pairs each failure with a flag for streaming to a file, so both kinds of body go through the
// same checks.
class HttpFailureTest : public HttpClientTest, public ::testing::WithParamInterface<std::tuple<FailureCase, bool>> {};

TEST_P(HttpFailureTest, EndsWithNoBodyAndNoFile) {
    const auto& [failure, streamed] = GetParam();
    std::string name = failure.name;
    AssetServer assets;
    RefusingPort refusing;
    std::string cut = "0123456789";
    // An orderly close after too few bytes counts as a bad answer, while a reset counts as a
    // network error. The two endings must therefore stay distinct.
    ScriptedServer::After ending =
        name == "reset mid-body" ? ScriptedServer::After::Reset : ScriptedServer::After::Close;
    // The huge length announces 2^50 bytes, although only the ten bytes of cut are ever sent. The
    // client must refuse it as an unusable answer.
    std::string head = name == "negative length" ? "HTTP/1.1 200 OK\r\nContent-Length: -5\r\nConnection: close\r\n\r\n"
                       : name == "huge length"   ? ScriptedServer::Head(1L << 50)
                                                 : ScriptedServer::Head(1000);
    ScriptedServer scripted({head, cut, ending, ""});
    std::string url = name == "404"                  ? assets.Url("/nothing-here.zip")
                      : name == "500"                ? assets.Url("/broken.zip")
                      : name == "redirect loop"      ? assets.Url("/loop.zip")
                      : name == "redirect to file"   ? assets.Url("/to-file.zip")
                      : name == "refused"            ? refusing.Url()
                      : name == "missing file"       ? "file://" + (folder_ / "nothing-here.zip").string()
                      : name == "unsupported scheme" ? "gopher://127.0.0.1/song.zip"
                                                     : scripted.Url();
    // Capturing starts before Get, so a failure logged during that call is counted too.
    LogCapture log;

    HttpRequest request = client_.Get(url, streamed ? ToFile(Destination()) : HttpRequestOptions{});
    ASSERT_TRUE(StepUntilDone(request));

    EXPECT_EQ(request.Result(), failure.result) << request.Error();
    EXPECT_EQ(request.Status(), failure.status);
    EXPECT_NE(request.Error(), "");
    EXPECT_TRUE(request.Body().empty());
    EXPECT_FALSE(fs::exists(Destination()));
    EXPECT_EQ(PartFiles(folder_), std::vector<std::string>{});
    // The count must be exactly one: a failure is neither silent nor reported twice.
    EXPECT_EQ(log.Count("net: GET " + url + " failed: "), 1);
    // A finished transfer no longer counts as active, even though its handle is still held here.
    EXPECT_EQ(client_.ActiveCount(), 0);
}

const FailureCase kFailures[] = {
    {"404", HttpResult::HttpError, 404},
    {"500", HttpResult::HttpError, 500},
    {"refused", HttpResult::NetworkError, 0},
    {"reset mid-body", HttpResult::NetworkError, 200},
    {"missing file", HttpResult::NetworkError, 0},
    {"unsupported scheme", HttpResult::NetworkError, 0},
    // The server's answer cannot be used: its fault, not the connection's.
    {"closed short of its length", HttpResult::BadResponse, 200},
    {"negative length", HttpResult::BadResponse, 200},
    {"huge length", HttpResult::BadResponse, 200},
    {"redirect loop", HttpResult::BadResponse, 302},
    {"redirect to file", HttpResult::BadResponse, 302},
};

// Test names in GoogleTest may hold only letters, digits and underscores, so spaces and hyphens
// are replaced: "reset mid-body" becomes reset_mid_body_streamed or reset_mid_body_in_memory.
INSTANTIATE_TEST_SUITE_P(Failures, HttpFailureTest,
                         ::testing::Combine(::testing::ValuesIn(kFailures), ::testing::Bool()), [](const auto& test) {
                             std::string name = std::get<0>(test.param).name;
                             for (char& c : name)
                                 if (c == ' ' || c == '-') c = '_';
                             return name + (std::get<1>(test.param) ? "_streamed" : "_in_memory");
                         });

// A server that stops sending (after part of the body, or before any answer) must not hold
// the transfer forever: it ends once no byte came for the stall timeout of the real clock.
class HttpStallTest : public HttpClientTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HttpStallTest, SilentServerEndsAsNetworkErrorAfterTheStallTimeout) {
    bool sendsPartOfTheBody = GetParam();
    // A client of its own with a one-second timeout, so that about sixty manual frames are enough
    // to reach it.
    HttpClient client(clock_, HttpClientSettings{.stallTimeoutSeconds = 1.0});
    ScriptedServer server({sendsPartOfTheBody ? ScriptedServer::Head(1000) : "", sendsPartOfTheBody ? "0123456789" : "",
                           ScriptedServer::After::Stall, ""});
    HttpRequest request = client.Get(server.Url(), ToFile(Destination()));
    // The deadline clock stands still while the server gets going, however long that takes
    // on a busy machine: the count below starts at the Get, or at the Poll that saw the bytes.
    ASSERT_TRUE(StepUntil(
        client, [&] { return sendsPartOfTheBody ? request.BytesReceived() == 10 : server.RequestReceived(); }, 0));

    // Polls 0 to 59 frames after the last byte: less than a second is not a stall.
    for (int frame = 0; frame < 60; ++frame) Step(client);
    EXPECT_FALSE(request.IsDone()) << request.Error();
    // The sixty frames polled up to 59 × 16,666,666 = 983,333,294 ns and left the clock at
    // 999,999,960 ns. The first Step here polls 40 ns short of the second, and the next one polls
    // at 1,016,666,626 ns, past it. That is why two are needed.
    Step(client);
    Step(client);

    ASSERT_TRUE(request.IsDone());
    EXPECT_EQ(request.Result(), HttpResult::NetworkError);
    EXPECT_NE(request.Error().find("stalled"), std::string::npos) << request.Error();
    EXPECT_EQ(PartFiles(folder_), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(Destination()));
}

INSTANTIATE_TEST_SUITE_P(Stalls, HttpStallTest, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "AfterPartOfTheBody" : "BeforeTheAnswer"; });

TEST_F(HttpClientTest, ProgressFollowsTheContentLengthAndEndsAtOne) {
    std::string half(1000, 'a');
    // Half of the announced 2000 bytes come at once, and the rest waits for ReleaseHeld(), so the
    // test can look at a steady halfway state.
    ScriptedServer server({ScriptedServer::Head(2000), half, ScriptedServer::After::Hold, std::string(1000, 'b')});
    HttpRequest request = client_.Get(server.Url());
    EXPECT_EQ(request.Progress(), 0.0f);
    std::vector<float> seen;
    // Records the progress at every check, so the sorted test at the end covers the values seen on
    // the way and not just the last one.
    auto track = [&] {
        seen.push_back(request.Progress());
        return request.BytesReceived() == 1000;
    };
    ASSERT_TRUE(StepUntil(client_, track));
    // 1000 of 2000 bytes give exactly one half.
    EXPECT_FLOAT_EQ(request.Progress(), 0.5f);

    server.ReleaseHeld();
    ASSERT_TRUE(StepUntil(client_, [&] {
        seen.push_back(request.Progress());
        return request.IsDone();
    }));
    EXPECT_EQ(request.Result(), HttpResult::Success) << request.Error();
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 1.0f);
    EXPECT_EQ(AsText(request.Body()), half + std::string(1000, 'b'));
}

TEST_F(HttpClientTest, ProgressWithoutContentLengthStaysZeroUntilDone) {
    ScriptedServer server({ScriptedServer::Head(-1), "first", ScriptedServer::After::Hold, "-second"});
    HttpRequest request = client_.Get(server.Url());
    ASSERT_TRUE(StepUntil(client_, [&] { return request.BytesReceived() == 5; }));
    // Without a length there is no total to divide by, so five received bytes still show as 0. The
    // value jumps to 1 when the transfer succeeds.
    EXPECT_EQ(request.Progress(), 0.0f);
    server.ReleaseHeld();
    ASSERT_TRUE(StepUntilDone(request));
    EXPECT_EQ(request.Result(), HttpResult::Success) << request.Error();
    EXPECT_EQ(request.Progress(), 1.0f);
    EXPECT_EQ(AsText(request.Body()), "first-second");
}

// Two large bodies at once, one in memory and one streamed to a file: nothing is lost or
// reordered on the way from the network thread.
TEST_F(HttpClientTest, LargeBodiesArriveWholeSideBySide) {
    AssetServer server;
    HttpRequest inMemory = client_.Get(server.Url("/song.zip"));
    HttpRequest toFile = client_.Get(server.Url("/song.zip"), ToFile(Destination()));
    // Both transfers share one client and are polled together, so their chunks may arrive
    // interleaved.
    ASSERT_TRUE(StepUntil(client_, [&] { return inMemory.IsDone() && toFile.IsDone(); }));
    ASSERT_EQ(inMemory.Result(), HttpResult::Success) << inMemory.Error();
    ASSERT_EQ(toFile.Result(), HttpResult::Success) << toFile.Error();
    EXPECT_EQ(inMemory.Body(), server.songBytes);
    EXPECT_EQ(ReadFile(Destination()), AsText(server.songBytes));
}

// The network thread moves bytes whenever they come, but a handle only changes in Poll: a
// frame reads one consistent state, and the next Poll takes in everything that moved.
TEST_F(HttpClientTest, TheHandleChangesOnlyWhenPolled) {
    ScriptedServer server(
        {ScriptedServer::Head(2000), std::string(1000, 'a'), ScriptedServer::After::Hold, std::string(1000, 'b')});
    HttpRequest request = client_.Get(server.Url());
    ASSERT_TRUE(StepUntil(client_, [&] { return request.BytesReceived() == 1000; }));

    server.ReleaseHeld();
    client_.WaitForActivity(20s); // returns once the network thread has news
    // The network thread has reported something new by now, but no Poll has run since, so the old
    // count must still stand.
    EXPECT_EQ(request.BytesReceived(), 1000u);
    EXPECT_FLOAT_EQ(request.Progress(), 0.5f);
    EXPECT_FALSE(request.IsDone());

    Step(client_);
    // Greater than 1000 rather than equal to 2000, because the second half may arrive in several
    // pieces.
    EXPECT_GT(request.BytesReceived(), 1000u);
    ASSERT_TRUE(StepUntilDone(request));
    EXPECT_EQ(AsText(request.Body()), std::string(1000, 'a') + std::string(1000, 'b'));
}

// A cancel lands while the network thread is still writing a large body into the .part file:
// the file goes at once, and nothing of that transfer shows up later.
TEST_F(HttpClientTest, CancellingWhileTheBodyPoursInLeavesNoFile) {
    // The body is 4 MiB and the head announces twice that, with the second half held back, so the
    // transfer cannot finish before the cancel.
    const std::string pouring(4 * 1024 * 1024, 'x');
    ScriptedServer server(
        {ScriptedServer::Head(static_cast<long>(2 * pouring.size())), pouring, ScriptedServer::After::Hold, pouring});
    HttpRequest request = client_.Get(server.Url(), ToFile(Destination()));
    ASSERT_TRUE(StepUntil(client_, [&] { return request.BytesReceived() > 0; }));

    request.Cancel();
    EXPECT_EQ(request.Error(), "cancelled");
    // No Step runs between Cancel() and this check: the temporary file has to be gone when the
    // call returns.
    EXPECT_EQ(PartFiles(folder_), std::vector<std::string>{});
    server.ReleaseHeld();

    // A later transfer ends after the network thread dropped the cancelled one.
    AssetServer assets;
    HttpRequest later = client_.Get(assets.Url("/song.zip"), ToFile(folder_ / "later.zip"));
    ASSERT_TRUE(StepUntilDone(later));
    EXPECT_EQ(later.Result(), HttpResult::Success) << later.Error();
    EXPECT_EQ(PartFiles(folder_), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(Destination()));
}

TEST_F(HttpClientTest, TransfersRunTogetherAndFinishInAnyOrder) {
    AssetServer assets;
    ScriptedServer held({ScriptedServer::Head(10), "01234", ScriptedServer::After::Hold, "56789"});
    fs::path source = folder_ / "local.zip";
    WriteFile(source, "local");

    // The transfer started first is the one held open, so the other three can only finish if they
    // do not queue behind it.
    HttpRequest first = client_.Get(held.Url());
    HttpRequest second = client_.Get(assets.Url("/song.zip"), ToFile(folder_ / "second.zip"));
    HttpRequest third = client_.Get(assets.Url("/nothing-here.zip"));
    HttpRequest fourth = client_.Get("file://" + source.string());
    // No Poll has run yet, so a transfer counts as active from the moment Get returns.
    EXPECT_EQ(client_.ActiveCount(), 4);

    ASSERT_TRUE(StepUntil(client_, [&] { return second.IsDone() && third.IsDone() && fourth.IsDone(); }));
    EXPECT_FALSE(first.IsDone());
    EXPECT_EQ(second.Result(), HttpResult::Success) << second.Error();
    EXPECT_EQ(ReadFile(folder_ / "second.zip"), AsText(assets.songBytes));
    EXPECT_EQ(third.Status(), 404);
    EXPECT_EQ(AsText(fourth.Body()), "local");

    held.ReleaseHeld();
    ASSERT_TRUE(StepUntilDone(first));
    EXPECT_EQ(AsText(first.Body()), "0123456789");
    EXPECT_EQ(client_.ActiveCount(), 0);
}

TEST_F(HttpClientTest, ReleasingAnUnfinishedRequestCancelsItAndRemovesItsFile) {
    // Ten bytes are announced but only five are sent, which keeps the request unfinished for as
    // long as the test needs.
    ScriptedServer server({ScriptedServer::Head(10), "01234", ScriptedServer::After::Hold, "56789"});
    HttpRequest request = client_.Get(server.Url(), ToFile(Destination()));
    ASSERT_TRUE(StepUntil(client_, [&] { return request.BytesReceived() == 5; }));
    // This shows that a temporary file exists while the transfer runs. Without it, the later check
    // for none would prove nothing.
    EXPECT_EQ(PartFiles(folder_).size(), 1u);

    request.Cancel();
    EXPECT_EQ(request.Result(), HttpResult::NetworkError);
    EXPECT_EQ(request.Error(), "cancelled");
    EXPECT_EQ(client_.ActiveCount(), 0);
    EXPECT_EQ(PartFiles(folder_), std::vector<std::string>{});

    HttpRequest dropped = client_.Get(server.Url(), ToFile(folder_ / "dropped.zip"));
    // Overwriting the only handle gives up the request, which must cancel the transfer just as an
    // explicit Cancel() does.
    dropped = HttpRequest();
    EXPECT_EQ(client_.ActiveCount(), 0);
    EXPECT_EQ(PartFiles(folder_), std::vector<std::string>{});
    // One more Poll runs after both requests were dropped, so late news from the network thread
    // about them has to be tolerated.
    Step(client_);
}

TEST_F(HttpClientTest, ClosingTheClientEndsItsUnfinishedRequests) {
    ScriptedServer server({ScriptedServer::Head(10), "01234", ScriptedServer::After::Hold, "56789"});
    // Declared outside the block so that the handle outlives the client that made it.
    HttpRequest request;
    {
        HttpClient client(clock_);
        request = client.Get(server.Url(), ToFile(Destination()));
        ASSERT_TRUE(StepUntil(client, [&] { return request.BytesReceived() == 5; }));
    }
    // The client's destructor ends the request and removes its file. The handle can still be read
    // afterwards and tells why the transfer ended.
    EXPECT_EQ(request.Result(), HttpResult::NetworkError);
    EXPECT_EQ(request.Error(), "client closed");
    EXPECT_EQ(PartFiles(folder_), std::vector<std::string>{});
    // Releasing has to work with the client already gone, and it leaves the handle invalid.
    request.Release();
    EXPECT_FALSE(request.IsValid());
}

// https:// with certificate verification: a server whose certificate nobody trusts is
// refused; trusting its certificate authority lets the same download through.
TEST_F(HttpClientTest, HttpsVerifiesTheServerCertificate) {
    fs::path key = folder_ / "server.key", certificate = folder_ / "server.pem";
    // The certificate signs itself. It names the loopback address as a subject alternative name,
    // because the client connects by IP address and checks the certificate against it.
    std::string makeCertificate = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
                                  " -addext subjectAltName=IP:127.0.0.1 -keyout " +
                                  key.string() + " -out " + certificate.string() + " 2>/dev/null";
    // This is fatal because the TLS server below needs both the key and the certificate that the
    // command writes.
    ASSERT_EQ(std::system(makeCertificate.c_str()), 0) << "openssl (from ca-certificates) is needed";
    AssetServer server(std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str()), "https");

    HttpRequest untrusted = client_.Get(server.Url("/song.zip"));
    ASSERT_TRUE(StepUntilDone(untrusted));
    EXPECT_EQ(untrusted.Result(), HttpResult::NetworkError);
    EXPECT_NE(untrusted.Error().find("certificate"), std::string::npos) << untrusted.Error();

    // A self-signed certificate is its own authority, so handing the client that same file is
    // enough for it to accept the server.
    HttpClient trusting(clock_, HttpClientSettings{.certificateAuthorityFile = certificate.string()});
    HttpRequest trusted = trusting.Get(server.Url("/song.zip"), ToFile(Destination()));
    ASSERT_TRUE(StepUntil(trusting, [&] { return trusted.IsDone(); }));
    EXPECT_EQ(trusted.Result(), HttpResult::Success) << trusted.Error();
    EXPECT_EQ(ReadFile(Destination()), AsText(server.songBytes));
}

} // namespace
} // namespace engine
