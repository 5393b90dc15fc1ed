#include "tests/update/LoopbackHttpsServer.h"

#include <chrono>
#include <stdexcept>
#include <utility>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSslKey>
#include <QSslSocket>
#include <QTimer>

namespace vantor::tests {

namespace {
constexpr qint64 chunkSize = 64 * 1024; // of an endless body
// An endless body stops there, so that a client that never stops reading fails its test
// without taking the machine's memory.
constexpr qint64 endlessBodyCap = 64 * 1024 * 1024;

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read " + path.toStdString());
    }
    return file.readAll();
}
} // namespace

TestCertificate::TestCertificate() {
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1",
                   "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                   folder.filePath("key.pem"), "-out", folder.filePath("cert.pem")});
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
        throw std::runtime_error("openssl failed: " + openssl.readAll().toStdString());
    }
    certificate = QSslCertificate(readFile(folder.filePath("cert.pem")), QSsl::Pem);
}

QSslKey TestCertificate::key() const { return QSslKey(readFile(folder.filePath("key.pem")), QSsl::Ec, QSsl::Pem); }

QSslConfiguration TestCertificate::trustingClient() const {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates({certificate});
    return tls;
}

LoopbackHttpsServer::LoopbackHttpsServer(const TestCertificate& certificate) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificate.certificate);
    tls.setPrivateKey(certificate.key());
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    server_.setSslConfiguration(tls);
    if (!server_.listen(QHostAddress::LocalHost, 0)) {
        throw std::runtime_error("the test server cannot listen: " + server_.errorString().toStdString());
    }
    QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, &server_, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            serve(socket);
        }
    });
}

std::string LoopbackHttpsServer::address() const {
    return "https://127.0.0.1:" + std::to_string(server_.serverPort()) + "/vantorcalendar/latest";
}

void LoopbackHttpsServer::serve(QTcpSocket* socket) {
    ++openConnections_;
    auto closed = std::make_shared<bool>(false);
    const auto noteClosed = [this, closed] {
        if (!std::exchange(*closed, true)) {
            --openConnections_;
        }
    };
    QObject::connect(socket, &QTcpSocket::disconnected, socket, noteClosed);
    QObject::connect(socket, &QTcpSocket::errorOccurred, socket, noteClosed);
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    auto request = std::make_shared<QByteArray>();
    auto* tls = qobject_cast<QSslSocket*>(socket);
    auto queuedHere = std::make_shared<qint64>(0); // of an endless body, on this connection
    // Counted as the bytes reach the system's socket; an endless body gets its next chunk
    // each time some of it has gone, so it goes as fast as the client reads.
    QObject::connect(tls, &QSslSocket::encryptedBytesWritten, socket,
                     [this](qint64 written) { bytesSent_ += written; });
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket, closed, queuedHere](qint64) {
        if (reply_.endless && !*closed && *queuedHere < endlessBodyCap) {
            *queuedHere += chunkSize;
            sendMore(socket);
        }
    });
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
        request->append(socket->readAll());
        if (!request->contains("\r\n\r\n")) {
            return;
        }
        request->clear();
        ++requests_;
        if (!reply_.answer) {
            return;
        }
        QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n";
        if (reply_.declareLength) {
            const qint64 length = reply_.endless ? qint64{1} << 30 : static_cast<qint64>(reply_.body.size());
            head += "Content-Length: " + QByteArray::number(length) + "\r\n";
        }
        if (!reply_.contentEncoding.empty()) {
            head += "Content-Encoding: " + QByteArray::fromStdString(reply_.contentEncoding) + "\r\n";
        }
        head += "\r\n";
        socket->write(head);
        socket->write(reply_.body.data(), static_cast<qint64>(reply_.body.size()));
        if (reply_.endless) {
            sendMore(socket);
        } else {
            socket->disconnectFromHost();
        }
    });
}

void LoopbackHttpsServer::sendMore(QTcpSocket* socket) {
    static const QByteArray zeros(chunkSize, '0');
    socket->write(zeros);
}

bool processEventsUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        QEventLoop loop; // waits for the sockets, not for time to pass
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

} // namespace vantor::tests
