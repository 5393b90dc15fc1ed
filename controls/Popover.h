#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include "controls/ScreenInput.h"
#include "core/settings/PopoverMaterial.h"

namespace vantor::controls {

enum class PopoverBehavior {
    transient,          // closes on a click outside our windows (or in a popover made before it), on an Escape no view
                        // inside took, or when the application loses activation
    applicationDefined, // closes only when the application closes it
};

// A window that hangs below an anchor rectangle (a status item's frame, or the click point
// on a tray): a frameless, stay-on-top tool window placed with move(), kept inside the
// available area of the anchor's screen. Its size is the content's size hint from a real
// layout pass, taken before it shows, and it follows the content's size while open: a new
// width at once, a new height in an animation of resizeDuration (a new height during the
// animation carries on from where it stands), the window placed anew for every step.
//
// Under the content it paints the background of its material (PopoverBackground.h): see-
// through where the desktop shows alpha, decided once when the window is made.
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

    // The screen point of the press outside our windows that closed this popover, if one did.
    const std::optional<QPoint>& closingPress() const { return closingPress_; }

    // The background under the content; the most opaque but one (level 2) until set.
    void setMaterial(PopoverMaterial material);
    PopoverMaterial material() const { return material_; }
    bool isSeeThrough() const { return seeThrough_; }
    QColor background() const;

    // How long a change of height takes while the popover is shown.
    static constexpr std::chrono::milliseconds resizeDuration{100};
    // The animation of the height; it runs only while the popover is shown and the height
    // changes. Tests step its current time.
    QVariantAnimation& resizeAnimation() { return resizeAnimation_; }

    // Runs the handler in a later turn of the event loop after this window is deleted, as
    // long as the context object is still there then.
    void whenReleased(QObject* context, std::function<void()> handler);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Popover(std::unique_ptr<QWidget> content, PopoverBehavior behavior);

    enum class Side { below, beside };

    void showAt(const QRect& anchor, Side side);
    void place();
    // Where the window of the size goes for the anchor and the side.
    QRect frameFor(QSize size) const;
    // Takes the content's size hint: at once while hidden, the height animated while shown.
    void followContent();
    void closeIfTransient();

    QWidget* content_;
    PopoverBehavior behavior_;
    QRect anchor_;
    Side side_ = Side::below;
    const bool seeThrough_;
    const std::uint64_t order_;
    std::optional<QPoint> closingPress_;
    PopoverMaterial material_ = popoverMaterial(defaultTransparencyLevel);
    int targetWidth_ = 0;
    QVariantAnimation resizeAnimation_;
    ScreenInput screenPresses_;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> releasedHandlers_;
};

} // namespace vantor::controls
