#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace vantor::tests {

// A dbus-daemon of the test's own, stopped with this object, and named connections to it.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const QString& address() const { return address_; }
    // A connection under the name (the same name gives the same connection), closed with
    // the bus.
    QDBusConnection connect(const QString& name);

private:
    QTemporaryDir folder_;
    QString address_;
    QProcess daemon_;
    QStringList connections_;
};

} // namespace vantor::tests
