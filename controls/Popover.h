#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include "controls/ScreenPresses.h"

namespace vantor::controls {

enum class PopoverBehavior {
    transient,          // closes on a click outside the application's windows or when it loses activation
    applicationDefined, // closes only when the application closes it
};

// A window that hangs below an anchor rectangle (a status item's frame, or the click point
// on a tray): a frameless, stay-on-top tool window placed with move(), kept inside the
// available area of the anchor's screen. Its size is the content's size hint from a real
// layout pass, taken before it shows, and it follows the content's size while open.
//
// A popover owns itself: it is deleted after it closes. Hold it in the QPointer that
// create() returns; handlers given to whenReleased() run in a later turn after deletion.
//
//     auto popover = Popover::create(std::move(content), PopoverBehavior::transient);
//     popover->whenReleased(this, [this] { clicksBlocked_ = false; });
//     popover->showBelow(item.screenRect());
class Popover final : public QWidget {
    Q_OBJECT

public:
    static QPointer<Popover> create(std::unique_ptr<QWidget> content, PopoverBehavior behavior);

    ~Popover() override;

    PopoverBehavior behavior() const { return behavior_; }
    void setBehavior(PopoverBehavior behavior);

    // Lays the content out, places the window below the anchor (in screen coordinates) and
    // shows and activates it. Called again while open, it moves the window to the new anchor.
    void showBelow(const QRect& anchor);
    // The same beside the anchor (a row of a list): left of it, or right of it when there is
    // no room on the left, centred on its height.
    void showBeside(const QRect& anchor);
    const QRect& anchor() const { return anchor_; }

    QWidget& content() const { return *content_; }

    // Runs the handler in a later turn of the event loop after this window is deleted, as
    // long as the context object is still there then.
    void whenReleased(QObject* context, std::function<void()> handler);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Popover(std::unique_ptr<QWidget> content, PopoverBehavior behavior);

    enum class Side { below, beside };

    void showAt(const QRect& anchor, Side side);
    void place();
    void closeIfTransient();

    QWidget* content_;
    PopoverBehavior behavior_;
    QRect anchor_;
    Side side_ = Side::below;
    ScreenPresses screenPresses_;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> releasedHandlers_;
};

} // namespace vantor::controls
