#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QKeyEvent;

namespace vantor::shell {

// The application's key-down monitor: while one of our windows has the keyboard, every
// key press reaches `handler` before the focused widget; the handler consumes it or
// passes it on to the normal key handling.
class Keyboard {
public:
    enum class Disposition { passOn, consume };
    using Handler = std::function<Disposition(const QKeyEvent& event)>;

    Keyboard();
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    Handler handler;

    // Installs a monitor that calls `handler` (none when no handler is set), in place of
    // an earlier one.
    void installEventMonitor();
    void removeEventMonitor();
    bool hasEventMonitor() const { return monitor_ != nullptr; }

private:
    class Monitor;
    std::unique_ptr<Monitor> monitor_;
};

} // namespace vantor::shell
