#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <QDBusConnection>
#include <QObject>

namespace vantor::desktop {

// How a start reaches the copy of the program that runs already: the first start holds a
// name, a later one finds it and asks the holder to open or close its popover.
class InstanceChannel {
public:
    enum class Claim {
        taken,         // this process is the running program now
        heldByAnother, // another process runs the program
        unavailable,   // nothing to hold a name on (no session bus)
    };

    virtual ~InstanceChannel() = default;
    // Takes the name for this process, unless another process holds it.
    virtual Claim claim() = 0;
    // Whether a program holds the name; false without a bus.
    virtual bool isRunning() = 0;
    // The process id of the program that holds the name, when the bus says.
    virtual std::optional<std::int64_t> runningProcessId() = 0;
    // Asks the program that holds the name to open its popover, or close it when shown; the
    // error in a few words when it does not answer.
    virtual std::optional<std::string> toggleRunning() = 0;
};

// The channel on the session bus: the well-known name org.vantor.Calendar, owned by the
// running program, with the method TogglePopover on its object /org/vantor/Calendar
// (interface org.vantor.Calendar), which compositors' key bindings can call too. Main thread.
class SessionBusInstance final : public QObject, public InstanceChannel {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.vantor.Calendar")

public:
    static const QString serviceName;
    static const QString objectPath;

    explicit SessionBusInstance(QDBusConnection bus = QDBusConnection::sessionBus());
    ~SessionBusInstance() override;

    Claim claim() override;
    bool isRunning() override;
    std::optional<std::int64_t> runningProcessId() override;
    std::optional<std::string> toggleRunning() override;

    // What TogglePopover does in the process that holds the name; nothing until set.
    void setToggleHandler(std::function<void()> handler) { toggleHandler_ = std::move(handler); }

public Q_SLOTS:
    Q_SCRIPTABLE void TogglePopover();

private:
    QDBusConnection bus_;
    bool holdsName_ = false;
    std::function<void()> toggleHandler_;
};

} // namespace vantor::desktop
