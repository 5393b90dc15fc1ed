#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>

#include <QSslConfiguration>

#include "core/update/UpdateFetching.h"
#include "platform/rx/Scheduler.h"

class QNetworkAccessManager;

namespace vantor {

// Reads small documents over https with Qt Network, asynchronously. A download fails when
// the address is not https, a redirect leads off https, the TLS handshake reports any error
// (none is ever ignored), the server answers with a status other than 2xx, the body grows
// past the size limit (counted after decoding a gzip or deflate body, as it arrives), is
// encoded in a way not asked for or does not decode, or the whole exchange takes longer than the timeout. Lives on, and
// is called on, one thread with a Qt event loop; the timeout runs on `scheduler`, which calls back on that thread. Qt's
// network stack and the TLS library are loaded at the first download, not before: without one (no notifications, so no
// update checks) they cost nothing.
class HttpsFetcher final : public UpdateFetching {
public:
    struct Options {
        std::chrono::milliseconds timeout{std::chrono::seconds(30)};
        std::size_t maximumSize = 64 * 1024;
        std::optional<QSslConfiguration> tls; // none: the system's default configuration
    };

    HttpsFetcher(rx::SchedulerPtr scheduler, Options options);
    explicit HttpsFetcher(rx::SchedulerPtr scheduler);
    ~HttpsFetcher() override;

    void fetch(const std::string& address, std::function<void(FetchResult)> done) override;

private:
    struct Transfer;

    rx::SchedulerPtr scheduler_;
    Options options_;
    std::unique_ptr<QNetworkAccessManager> network_;
};

} // namespace vantor
