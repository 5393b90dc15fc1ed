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
        bool declareLength = true;        // else the body ends when the connection closes; 1 GiB when endless
        bool answer = true;               // else the request is read and never answered
        bool endless = false;             // after the body, zeros as fast as they go (up to 64 MiB, never ending)
        std::string contentEncoding = {}; // a Content-Encoding header when not empty
    };

    explicit LoopbackHttpsServer(const TestCertificate& certificate);

    std::string address() const; // https://127.0.0.1:<port>/vantorcalendar/latest
    void setReply(Reply reply) { reply_ = std::move(reply); }
    int requests() const { return requests_; }
    // The bytes handed to the system's sockets so far (encrypted, all connections).
    qint64 bytesSent() const { return bytesSent_; }
    // The connections that neither side has closed yet.
    int openConnections() const { return openConnections_; }

private:
    void serve(QTcpSocket* socket);
    void sendMore(QTcpSocket* socket);

    QSslServer server_;
    Reply reply_;
    int requests_ = 0;
    qint64 bytesSent_ = 0;
    int openConnections_ = 0;
};

// Runs the event loop until the condition holds or ten seconds have passed; whether it holds.
bool processEventsUntil(const std::function<bool()>& condition);

} // namespace vantor::tests
