#pragma once

#include <memory>
#include <string>

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslServer>
#include <QTemporaryDir>

namespace vantor::tests {

// A certificate for 127.0.0.1 made with the openssl program for this test run, and its key.
// Throws std::runtime_error when openssl fails.
struct TestCertificate {
    TestCertificate();
    QTemporaryDir folder;
    QSslCertificate certificate;
    QSslKey key() const;
    // A client configuration that trusts this certificate and nothing else.
    QSslConfiguration trustingClient() const;
};

// An https server on loopback that answers every GET with the current reply.
class LoopbackHttpsServer {
public:
    struct Reply {
        std::string body;
        bool declareLength = true; // else the body ends when the connection closes
        bool answer = true;        // else the request is read and never answered
    };

    explicit LoopbackHttpsServer(const TestCertificate& certificate);

    std::string address() const; // https://127.0.0.1:<port>/vantorcalendar/latest
    void setReply(Reply reply) { reply_ = std::move(reply); }
    int requests() const { return requests_; }

private:
    void serve(QTcpSocket* socket);

    QSslServer server_;
    Reply reply_;
    int requests_ = 0;
};

// Runs the event loop until the condition holds or ten seconds have passed; whether it holds.
bool processEventsUntil(const std::function<bool()>& condition);

} // namespace vantor::tests
