// Downloads in a headless run move on real time: the host steps simulated frames far faster
// than a slow server sends, and neither the stall deadline nor the frames may outrun it.
#include "engine/net/HttpClient.h"
#include "engine/platform/HeadlessHost.h"

#include "support/ScriptedServer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace engine {
namespace {

using test::ScriptedServer;

TEST(HeadlessDownloadTest, ASlowServerStillDeliversWhileFramesStepOn) {
    const std::string body = "0123456789"; // a byte every 100 ms: about a second in all
    ScriptedServer server(
        {ScriptedServer::Head(static_cast<long>(body.size())), "", ScriptedServer::After::Trickle, body});
    HeadlessHost host;
    HttpRequest request = host.GetEngine().Http().Get(server.Url());
    // 30 s of the default stall limit would pass in a blink of stepped frames.
    ASSERT_TRUE(host.StepUntil([&] { return request.IsDone(); }, 60 * 60)) << request.BytesReceived() << " bytes";
    EXPECT_EQ(request.Result(), HttpResult::Success) << request.Error();
    EXPECT_EQ(std::string(request.Body().begin(), request.Body().end()), body);
    EXPECT_GE(NanosToSeconds(host.RealNow()), 0.5) << "the frames waited for the network";
}

} // namespace
} // namespace engine
