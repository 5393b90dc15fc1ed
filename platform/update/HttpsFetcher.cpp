#include "platform/update/HttpsFetcher.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "platform/update/BodyInflater.h"

#include <algorithm>
#include <vector>

namespace vantor {

namespace {

// The encodings asked for. Naming them ourselves keeps Qt from decoding the body on its own,
// which it does whole, past any limit; the transfer decodes it as it arrives instead.
constexpr char acceptedEncodings[] = "gzip, deflate";

std::string tooLarge(std::size_t limit) { return "the answer is larger than " + std::to_string(limit) + " bytes"; }

} // namespace

// One download's state, shared by the reply's handlers and the timeout; the first outcome
// ends it and calls `done`.
struct HttpsFetcher::Transfer {
    std::function<void(FetchResult)> done;
    QPointer<QNetworkReply> reply;
    std::vector<QMetaObject::Connection> handlers; // ours on the reply, and no other
    std::unique_ptr<BodyInflater> body;            // made when the headers have come
    std::size_t maximumSize = 0;
    rx::Disposable timeout;
    bool finished = false;

    void finish(FetchResult result) {
        if (std::exchange(finished, true)) {
            return;
        }
        timeout.dispose();
        if (reply) {
            // Only our own handlers go: the reply reaches its network thread through
            // connections of its own, and the abort travels on them. Without them the
            // transfer would go on reading after its end was reported.
            for (const QMetaObject::Connection& handler : handlers) {
                QObject::disconnect(handler);
            }
            reply->abort();
            reply->deleteLater();
        }
        // Called last: `done` may start the next download.
        auto callback = std::move(done);
        callback(std::move(result));
    }

    void fail(std::string message) { finish(FetchFailure{std::move(message)}); }

    // Takes the next bytes of the body; false when that ended the transfer.
    bool take(const QNetworkReply& from, const QByteArray& bytes) {
        if (!body) {
            const QByteArray encoding = from.rawHeader("Content-Encoding");
            body = BodyInflater::forEncoding(encoding.toStdString(), maximumSize);
            if (!body) {
                fail("the answer is encoded as \"" + encoding.trimmed().toStdString() + "\", which was not asked for");
                return false;
            }
        }
        switch (body->add(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
        case BodyInflater::Outcome::more:
            return true;
        case BodyInflater::Outcome::tooLarge:
            fail(tooLarge(maximumSize));
            return false;
        case BodyInflater::Outcome::invalid:
            break;
        }
        fail(invalidEncoding(from));
        return false;
    }

    static std::string invalidEncoding(const QNetworkReply& from) {
        return "Decompression failed: the body is no valid \"" +
               from.rawHeader("Content-Encoding").trimmed().toStdString() +
               "\" data, which its Content-Encoding header says it is";
    }
};

namespace {

void failLater(std::function<void(FetchResult)> done, std::string message) {
    // Failures found before any request still come later, as the interface promises.
    QTimer::singleShot(0, [done = std::move(done), message = std::move(message)] { done(FetchFailure{message}); });
}

} // namespace

HttpsFetcher::HttpsFetcher(rx::SchedulerPtr scheduler, Options options) :
      scheduler_(std::move(scheduler)), options_(std::move(options)) {}

HttpsFetcher::HttpsFetcher(rx::SchedulerPtr scheduler) : HttpsFetcher(std::move(scheduler), Options{}) {}

HttpsFetcher::~HttpsFetcher() = default;

void HttpsFetcher::fetch(const std::string& address, std::function<void(FetchResult)> done) {
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        failLater(std::move(done), "not an https address: " + address);
        return;
    }
    QNetworkRequest request(url);
    if (options_.tls) {
        request.setSslConfiguration(*options_.tls);
    }
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setRawHeader("Accept-Encoding", acceptedEncodings);

    auto transfer = std::make_shared<Transfer>();
    transfer->done = std::move(done);
    transfer->maximumSize = options_.maximumSize;
    if (!network_) {
        network_ = std::make_unique<QNetworkAccessManager>();
    }
    QNetworkReply* reply = network_->get(request);
    transfer->reply = reply;

    const auto limit = static_cast<qint64>(options_.maximumSize);
    // The network thread reads no further ahead than the limit, so what arrives before the
    // refusal is bounded as well.
    reply->setReadBufferSize(std::max<qint64>(limit, 1));
    auto& handlers = transfer->handlers;
    handlers.push_back(QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [transfer, reply, limit] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > limit) {
            transfer->fail(tooLarge(static_cast<std::size_t>(limit)));
        }
    }));
    handlers.push_back(QObject::connect(reply, &QNetworkReply::readyRead, reply,
                                        [transfer, reply] { transfer->take(*reply, reply->readAll()); }));
    handlers.push_back(QObject::connect(reply, &QNetworkReply::redirected, reply, [transfer](const QUrl& target) {
        if (target.scheme() != QLatin1String("https")) {
            transfer->fail("redirected off https to " + target.toString().toStdString());
        }
    }));
    handlers.push_back(QObject::connect(reply, &QNetworkReply::finished, reply, [transfer, reply] {
        if (reply->error() != QNetworkReply::NoError) {
            transfer->fail(reply->errorString().toStdString());
            return;
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status < 200 || status > 299) {
            transfer->fail("the server answered with status " + std::to_string(status));
            return;
        }
        if (!transfer->take(*reply, reply->readAll())) {
            return;
        }
        if (!transfer->body->isComplete()) {
            transfer->fail(Transfer::invalidEncoding(*reply));
            return;
        }
        transfer->finish(transfer->body->takeBody());
    }));
    const auto seconds = std::chrono::duration<double>(options_.timeout).count();
    transfer->timeout = scheduler_->scheduleAfter(options_.timeout, [weak = std::weak_ptr(transfer), seconds] {
        if (const auto alive = weak.lock()) {
            alive->fail("no answer within " + std::to_string(static_cast<long long>(seconds)) + " s");
        }
    });
}

} // namespace vantor
