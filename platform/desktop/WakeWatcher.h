#pragma once

#include <QDBusConnection>
#include <QObject>

#include "platform/notifications/NotificationCenter.h"

class QWindow;

namespace vantor {

// Posts `workspaceDidWake` when the machine wakes from sleep: logind's PrepareForSleep(false)
// on the system bus. Without a system bus or logind it posts nothing and says nothing, as a
// desktop without them never sleeps under our eyes. Lives on the main thread.
class WakeWatcher final : public QObject {
    Q_OBJECT
public:
    // bus: the system bus; tests give a bus of their own.
    explicit WakeWatcher(const NotificationCenter& center, QDBusConnection bus = QDBusConnection::systemBus(),
                         QObject* parent = nullptr);

    // Whether the system bus was reached and the signal is listened to.
    bool isListening() const noexcept { return listening_; }

private Q_SLOTS:
    void prepareForSleep(bool sleeping);

private:
    const NotificationCenter& center_;
    bool listening_ = false;
};

// Posts `windowDidChangeScreen`, with the window as sender, each time the window moves to
// another screen, until the window is destroyed.
void postScreenChanges(QWindow& window, const NotificationCenter& center);

} // namespace vantor
