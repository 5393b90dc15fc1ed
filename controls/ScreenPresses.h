#pragma once

#include <QObject>
#include <QPoint>
#include <QSocketNotifier>

#include <memory>

struct xcb_connection_t;

namespace vantor::controls {

// Reports every mouse button press on the screen, wherever the pointer is: on another
// program's window, the desktop or a panel too, which Qt does not see. It listens to the X
// server's raw input events on a connection of its own; where the window system is not X11
// it reports nothing.
class ScreenPresses final : public QObject {
    Q_OBJECT

public:
    explicit ScreenPresses(QObject* parent = nullptr);
    ~ScreenPresses() override;

    bool isListening() const { return notifier_ != nullptr; }

signals:
    void pressed(QPoint screenPoint);

private:
    void readEvents();

    xcb_connection_t* connection_ = nullptr;
    std::uint8_t inputOpcode_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace vantor::controls
