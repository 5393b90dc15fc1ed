#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSocketNotifier>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct xcb_connection_t;

namespace vantor::controls {

// A screen as Qt lays it out: its logical geometry and its device pixel ratio.
struct ScreenScale {
    QRect geometry;
    double devicePixelRatio = 1.0;
};

// Where a point the X server gives in device pixels is in Qt's logical coordinates: on the
// screen whose device-pixel area holds it, the same offset from the screen's origin divided
// by the screen's device pixel ratio (Qt keeps a screen's origin in device pixels). A point
// on no screen is kept as it is.
QPoint logicalScreenPoint(QPoint devicePixels, const std::vector<ScreenScale>& screens);
// The same on the application's screens.
QPoint logicalScreenPoint(QPoint devicePixels);

// Reports the mouse button presses on the screen, and on request the pointer's moves,
// wherever the pointer is: on another program's window, the desktop or a panel too, which
// Qt does not see. It listens to the X server's raw input events on a connection of its
// own, so a pointer that stands still costs nothing. Points are in logical coordinates.
// Where the window system is not X11 it reports nothing.
class ScreenInput final : public QObject {
    Q_OBJECT

public:
    enum class Kinds { presses, pressesAndMoves };

    explicit ScreenInput(Kinds kinds = Kinds::presses, QObject* parent = nullptr);
    ~ScreenInput() override;

    bool isListening() const { return notifier_ != nullptr; }

signals:
    void pressed(QPoint screenPoint);
    void moved(QPoint screenPoint);

private:
    void readEvents();
    std::optional<QPoint> pointer() const;

    xcb_connection_t* connection_ = nullptr;
    std::uint8_t inputOpcode_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace vantor::controls
