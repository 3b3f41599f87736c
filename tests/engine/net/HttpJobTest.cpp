// The part of a transfer every backend shares: what the job itself sees of a server's answer
// (a Content-Length that is no length or over the limit, a body that grows over the limit or
// ends short of its length), whatever the backend reports, so curl and fetch agree.
#include "engine/net/HttpJob.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace engine {
namespace {

constexpr uint64_t kLimit = 100; // bytes

TEST(HttpJobTest, TheJobJudgesTheAnswerTheSameForEveryBackend) {
    struct Case {
        const char* name;
        std::optional<int64_t> contentLength; // none: the headers gave none
        size_t bodyBytes;                     // offered in chunks of 10
        TransferFault backendSaw;
        TransferFault fault;
    };
    const Case cases[] = {
        {"a whole body", 50, 50, TransferFault::None, TransferFault::None},
        {"a whole body of no given length", std::nullopt, 50, TransferFault::None, TransferFault::None},
        {"a body ended short of its length", 50, 20, TransferFault::None, TransferFault::ShortBody},
        {"a length that is no length", -2, 0, TransferFault::None, TransferFault::InvalidReply},
        {"a length over the limit", 1'000'000, 30, TransferFault::None, TransferFault::BodyTooLarge},
        {"a body that grows over the limit", std::nullopt, 200, TransferFault::None, TransferFault::BodyTooLarge},
        {"over the limit, and the backend saw the write refused", 1'000'000, 30, TransferFault::Connection,
         TransferFault::BodyTooLarge},
        {"a connection that broke off", 50, 20, TransferFault::Connection, TransferFault::Connection},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpJob job(nullptr, "memory", kLimit);
        job.SetContentLength(c.contentLength.value_or(-1));
        const std::string chunk(10, 'x');
        size_t offered = 0;
        while (offered < c.bodyBytes && job.WriteBody(chunk.data(), chunk.size()) == chunk.size())
            offered += chunk.size();
        job.End(200, c.backendSaw, c.backendSaw == TransferFault::None ? "" : "the backend's words");
        job.PublishEnd();
        EXPECT_EQ(job.shared.fault, c.fault);
        EXPECT_EQ(job.shared.transportError.empty(), c.fault == TransferFault::None) << job.shared.transportError;
        EXPECT_LE(job.shared.received, kLimit) << "never more than the limit is kept";
    }
}

} // namespace
} // namespace engine
