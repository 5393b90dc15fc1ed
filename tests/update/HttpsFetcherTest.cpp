// A download that ends in a failure ends there: the connection is closed and the server's
// bytes stop, whether the answer was too large or never came.
#include <chrono>
#include <memory>
#include <optional>
#include <variant>

#include <gtest/gtest.h>

#include "platform/rx/VirtualTimeScheduler.h"
#include "platform/update/HttpsFetcher.h"
#include "tests/controls/QtApp.h"
#include "tests/update/LoopbackHttpsServer.h"

namespace vantor::tests {
namespace {

using namespace std::chrono_literals;

// What the server may send before the client gives up: what the client reads ahead of the
// 64 KiB it accepts, at most what the loopback socket's buffers hold. An unbounded read
// takes gigabytes in the same time; the server stops at 64 MiB.
constexpr qint64 bytesBeforeTheFailure = 16 * 1024 * 1024;
// What it may still send after that, while the close is on its way.
constexpr qint64 bytesAfterTheFailure = 8 * 1024 * 1024;

const TestCertificate& certificate() {
    static const TestCertificate made;
    return made;
}

class HttpsFetcherTest : public ::testing::Test {
protected:
    std::unique_ptr<HttpsFetcher> makeFetcher() {
        HttpsFetcher::Options options;
        options.tls = certificate().trustingClient();
        return std::make_unique<HttpsFetcher>(scheduler, options);
    }

    QApplication& application = qtApp();
    std::shared_ptr<rx::VirtualTimeScheduler> scheduler = std::make_shared<rx::VirtualTimeScheduler>();
    LoopbackHttpsServer server{certificate()};
};

TEST_F(HttpsFetcherTest, ARefusedOrTimedOutDownloadClosesItsConnection) {
    struct Case {
        const char* name;
        LoopbackHttpsServer::Reply reply;
        bool timesOut;
        const char* failure;
    };
    const std::vector<Case> cases = {
        {"an endless body without a length", {"", false, true, true}, false, "larger than 65536 bytes"},
        {"an endless body declared as 1 GiB", {"", true, true, true}, false, "larger than 65536 bytes"},
        {"a request never answered", {"", true, false, false}, true, "no answer within 30 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setReply(c.reply);
        const auto fetcher = makeFetcher();
        const int requestsBefore = server.requests();
        const qint64 sentBefore = server.bytesSent();
        std::optional<FetchResult> result;
        fetcher->fetch(server.address(), [&](FetchResult answer) { result = std::move(answer); });
        if (c.timesOut) {
            ASSERT_TRUE(processEventsUntil([&] { return server.requests() > requestsBefore; }));
            ASSERT_EQ(server.openConnections(), 1);
            scheduler->advanceBy(30s);
        }
        ASSERT_TRUE(processEventsUntil([&] { return result.has_value(); }));
        ASSERT_TRUE(std::holds_alternative<FetchFailure>(*result));
        EXPECT_NE(std::get<FetchFailure>(*result).message.find(c.failure), std::string::npos)
            << std::get<FetchFailure>(*result).message;
        const qint64 sentAtTheFailure = server.bytesSent();
        EXPECT_LT(sentAtTheFailure - sentBefore, bytesBeforeTheFailure);

        processEventsUntil([&] {
            return server.openConnections() == 0 || server.bytesSent() - sentAtTheFailure >= bytesAfterTheFailure;
        });
        EXPECT_EQ(server.openConnections(), 0)
            << "the connection is still open; the server has sent " << server.bytesSent() << " bytes";
        EXPECT_LT(server.bytesSent() - sentAtTheFailure, bytesAfterTheFailure);
    }
}

TEST_F(HttpsFetcherTest, ABodyThatDoesNotDecompressIsAFailureWithItsReason) {
    server.setReply({"this is no gzip data", true, true, false, "gzip"});
    const auto fetcher = makeFetcher();
    std::optional<FetchResult> result;
    fetcher->fetch(server.address(), [&](FetchResult answer) { result = std::move(answer); });
    ASSERT_TRUE(processEventsUntil([&] { return result.has_value(); }));
    ASSERT_TRUE(std::holds_alternative<FetchFailure>(*result));
    const std::string& message = std::get<FetchFailure>(*result).message;
    EXPECT_NE(message.find("\"gzip\""), std::string::npos) << message;
    EXPECT_FALSE(message.ends_with(": ")) << "a reason follows: " << message;
}

} // namespace
} // namespace vantor::tests
