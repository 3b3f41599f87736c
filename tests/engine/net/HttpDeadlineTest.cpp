// The stall deadline on the engine's monotonic clock: real elapsed time, whatever clock the
// frames run on.
#include "engine/net/HttpClient.h"
#include "engine/time/MonotonicClock.h"

#include "support/ScriptedServer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace engine {
namespace {

using test::ScriptedServer;

// Runs a real client against a scripted server that sends a head and five bytes of body, then
// falls silent, and checks that the request fails as a network error no sooner than the 0.3 s
// stall timeout.
TEST(HttpDeadlineTest, TheStallDeadlineIsRealElapsedTime) {
    MonotonicClock clock;
    HttpClient client(clock, HttpClientSettings{.stallTimeoutSeconds = 0.3});
    ScriptedServer server({ScriptedServer::Head(100), "first", ScriptedServer::After::Stall, ""});
    HttpRequest request = client.Get(server.Url());
    const Nanos start = clock.Now();
    // The 10 s bound makes a deadline that is not kept fail the assertion below instead of hanging
    // the test run.
    while (!request.IsDone() && clock.Now() - start < 10 * kNanosPerSecond) {
        client.WaitForActivity(std::chrono::milliseconds(50));
        client.Poll();
    }
    ASSERT_TRUE(request.IsDone());
    EXPECT_EQ(request.Result(), HttpResult::NetworkError);
    EXPECT_NE(request.Error().find("stalled: no data for 0.3 s"), std::string::npos) << request.Error();
    EXPECT_GE(clock.Now() - start, SecondsToNanos(0.3));
}

} // namespace
} // namespace engine
