// A download that ends in a failure ends there: the connection is closed and the server's
// bytes stop, whether the answer was too large or never came.
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <QtGlobal>
#include <gtest/gtest.h>
#include <zlib.h>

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

// The text compressed with zlib: in the gzip format, or in the zlib format that HTTP calls
// "deflate".
std::string compressed(const std::string& plain, bool gzip) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("zlib cannot start a stream");
    }
    std::string out(deflateBound(&stream, static_cast<uLong>(plain.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    stream.avail_in = static_cast<uInt>(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        throw std::runtime_error("zlib did not finish the stream");
    }
    out.resize(stream.total_out);
    return out;
}

// Collects what Qt prints while it lives.
class QtMessages {
public:
    QtMessages() {
        lines().clear();
        previous_ = qInstallMessageHandler(&QtMessages::record);
    }
    ~QtMessages() { qInstallMessageHandler(previous_); }
    QtMessages(const QtMessages&) = delete;
    QtMessages& operator=(const QtMessages&) = delete;
    static std::vector<std::string>& lines() {
        static std::vector<std::string> recorded;
        return recorded;
    }

private:
    static void record(QtMsgType, const QMessageLogContext&, const QString& message) {
        lines().push_back(message.toStdString());
    }
    QtMessageHandler previous_ = nullptr;
};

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

TEST_F(HttpsFetcherTest, ACompressedBodyIsDecodedAndRefusedOnceItsDecodedBytesPassTheLimit) {
    const std::string answer = R"({"name": "v2.0"})";
    // A few kilobytes on the wire that inflate to 12 MB, which Qt would inflate whole.
    const std::string bomb = "{\"name\": \"v2.0\", \"pad\": \"" + std::string(12'000'000, ' ') + "\"}";
    struct Case {
        const char* name;
        std::string body;
        const char* encoding;
        bool declareLength;
        std::string expected; // the body read, or a part of the failure's message
        bool fails;
    };
    const std::vector<Case> cases = {
        {"a small gzip body", compressed(answer, true), "gzip", true, answer, false},
        {"a small deflate body without a length", compressed(answer, false), "deflate", false, answer, false},
        {"a gzip body that inflates past the limit", compressed(bomb, true), "gzip", true, "larger than 65536 bytes",
         true},
        {"the same without a length", compressed(bomb, true), "gzip", false, "larger than 65536 bytes", true},
        {"a cut gzip body", compressed(answer, true).substr(0, 12), "gzip", true, "no valid \"gzip\" data", true},
        {"an encoding not asked for", answer, "br", true, "encoded as \"br\"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setReply({c.body, c.declareLength, true, false, c.encoding});
        const QtMessages messages;
        const auto fetcher = makeFetcher();
        std::optional<FetchResult> result;
        fetcher->fetch(server.address(), [&](FetchResult read) { result = std::move(read); });
        // No virtual time passes: the outcome comes without waiting for the timeout.
        ASSERT_TRUE(processEventsUntil([&] { return result.has_value(); }));
        if (c.fails) {
            ASSERT_TRUE(std::holds_alternative<FetchFailure>(*result));
            EXPECT_NE(std::get<FetchFailure>(*result).message.find(c.expected), std::string::npos)
                << std::get<FetchFailure>(*result).message;
        } else {
            ASSERT_TRUE(std::holds_alternative<std::string>(*result)) << std::get<FetchFailure>(*result).message;
            EXPECT_EQ(std::get<std::string>(*result), c.expected);
        }
        processEventsUntil([&] { return server.openConnections() == 0; });
        EXPECT_EQ(QtMessages::lines(), std::vector<std::string>{});
    }
}

} // namespace
} // namespace vantor::tests
