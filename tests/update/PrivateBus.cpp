#include "tests/update/PrivateBus.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include <QDBusError>
#include <QFile>
#include <QFileInfo>

namespace vantor::tests {

PrivateBus::PrivateBus() {
    const QString socket = folder_.filePath(QStringLiteral("bus"));
    address_ = QStringLiteral("unix:path=") + socket;
    // No service folders: nothing is started on demand, so only the test's own servers are there.
    const QString config = folder_.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        throw std::runtime_error("cannot write the bus configuration");
    }
    file.write(
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig><type>session</type><listen>" +
        address_.toUtf8() +
        "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
        "<allow eavesdrop=\"true\"/>"
        "<allow own=\"*\"/></policy></busconfig>\n");
    file.close();
    daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                                                  QStringLiteral("--nopidfile")});
    if (!daemon_.waitForStarted(10000)) {
        throw std::runtime_error("dbus-daemon did not start");
    }
    // The socket appears when the daemon listens; nothing to wait on but the file system.
    for (int attempt = 0; !QFileInfo::exists(socket); ++attempt) {
        if (attempt == 1000 || daemon_.state() == QProcess::NotRunning) {
            throw std::runtime_error("dbus-daemon did not listen");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

PrivateBus::~PrivateBus() {
    for (const QString& name : connections_) {
        QDBusConnection::disconnectFromBus(name);
    }
    daemon_.terminate();
    if (!daemon_.waitForFinished(5000)) {
        daemon_.kill();
        daemon_.waitForFinished();
    }
}

QDBusConnection PrivateBus::connect(const QString& name) {
    const QString unique = address_ + QLatin1Char(' ') + name; // names outlive a bus in QtDBus
    if (!connections_.contains(unique)) {
        connections_.push_back(unique);
    }
    // The socket's file appears when the daemon binds it, a moment before it listens: a
    // refused connection is tried again until the daemon takes it.
    for (int attempt = 0;; ++attempt) {
        QDBusConnection connection = QDBusConnection::connectToBus(address_, unique);
        if (connection.isConnected()) {
            return connection;
        }
        if (attempt == 500 || daemon_.state() == QProcess::NotRunning) {
            throw std::runtime_error("cannot connect to the test's bus: " +
                                     connection.lastError().message().toStdString());
        }
        QDBusConnection::disconnectFromBus(unique);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace vantor::tests
