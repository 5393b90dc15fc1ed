#include "controls/Popover.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "controls/PopoverBackground.h"
#include "controls/PopoverPlacement.h"

namespace vantor::controls {

namespace {
// Popovers in the order they were made: a popover opened from another one comes later.
std::uint64_t nextOrder = 0;

bool isInsideOurWindows(QPoint global) {
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->frameGeometry().contains(global)) {
            return true;
        }
    }
    return false;
}
} // namespace

QPointer<Popover> Popover::create(std::unique_ptr<QWidget> content, PopoverBehavior behavior) {
    return QPointer<Popover>(new Popover(std::move(content), behavior)); // deletes itself on close
}

Popover::Popover(std::unique_ptr<QWidget> content, PopoverBehavior behavior) :
      QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), content_(content.get()),
      behavior_(behavior), seeThrough_(canBeSeeThrough()), order_(nextOrder++) {
    setAttribute(Qt::WA_DeleteOnClose);
    // Only a window made with alpha shows it; the attribute must come before the window is.
    setAttribute(Qt::WA_TranslucentBackground, seeThrough_);
    // The window takes the content's size itself (followContent), so that a new height can
    // be animated: the layout only lays the content out in whatever size the window has.
    auto* layout = new QVBoxLayout(this); // owned by this window
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(content.release());

    resizeAnimation_.setDuration(static_cast<int>(resizeDuration.count()));
    resizeAnimation_.setEasingCurve(QEasingCurve::OutQuad);
    connect(&resizeAnimation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& height) { setGeometry(frameFor(QSize(targetWidth_, height.toInt()))); });

    connect(&screenPresses_, &ScreenInput::pressed, this, [this](QPoint point) {
        if (isVisible() && !isInsideOurWindows(point) && behavior_ == PopoverBehavior::transient) {
            closingPress_ = point;
            close();
        }
    });
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive && isVisible()) {
            closeIfTransient();
        }
    });
}

Popover::~Popover() {
    for (auto& [context, handler] : releasedHandlers_) {
        if (context) {
            QTimer::singleShot(0, context.data(), std::move(handler));
        }
    }
}

void Popover::setBehavior(PopoverBehavior behavior) { behavior_ = behavior; }

void Popover::whenReleased(QObject* context, std::function<void()> handler) {
    releasedHandlers_.emplace_back(context, std::move(handler));
}

void Popover::showBelow(const QRect& anchor) { showAt(anchor, Side::below); }

void Popover::showBeside(const QRect& anchor) { showAt(anchor, Side::beside); }

void Popover::showAt(const QRect& anchor, Side side) {
    anchor_ = anchor;
    side_ = side;
    ensurePolished();
    layout()->activate();
    followContent();
    place();
    if (!isVisible()) {
        show();
        raise();
        activateWindow();
    }
}

QRect Popover::frameFor(QSize size) const {
    QScreen* screen = QGuiApplication::screenAt(anchor_.center());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(QPoint(0, 0), size);
    return side_ == Side::below ? popoverFrame(anchor_, size, available) : popoverFrameBeside(anchor_, size, available);
}

void Popover::place() {
    const QRect frame = frameFor(size());
    if (pos() != frame.topLeft()) {
        move(frame.topLeft());
    }
}

void Popover::followContent() {
    const QSize target = sizeHint();
    if (!target.isValid()) {
        return;
    }
    targetWidth_ = target.width();
    if (!isVisible()) {
        resizeAnimation_.stop();
        resize(target);
        return;
    }
    // A new width at once.
    if (width() != targetWidth_) {
        setGeometry(frameFor(QSize(targetWidth_, height())));
    }
    const bool running = resizeAnimation_.state() == QAbstractAnimation::Running;
    if ((running && resizeAnimation_.endValue().toInt() == target.height()) ||
        (!running && height() == target.height())) {
        return;
    }
    // From the height the window has now, also when an earlier change is still under way.
    resizeAnimation_.stop();
    resizeAnimation_.setStartValue(height());
    resizeAnimation_.setEndValue(target.height());
    resizeAnimation_.start();
}

void Popover::setMaterial(PopoverMaterial material) {
    if (material_ != material) {
        material_ = material;
        update();
    }
}

QColor Popover::background() const { return popoverBackground(material_, palette(), seeThrough_); }

void Popover::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), background());
}

bool Popover::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Resize:
        if (isVisible() && resizeAnimation_.state() != QAbstractAnimation::Running) {
            place();
        }
        break;
    case QEvent::LayoutRequest: // the layout has taken the content's new size hint
        followContent();
        break;
    case QEvent::PaletteChange:
        update();
        break;
    default:
        break;
    }
    return handled;
}

bool Popover::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && isVisible() && watched->isWidgetType()) {
        // Every window of ours is inside but a popover made before this one: a press in a
        // details popover opened from this one, in its menu or in the settings window keeps
        // this one open, a press in the popover this one was opened from closes it.
        const auto* older = qobject_cast<const Popover*>(static_cast<QWidget*>(watched)->window());
        if (older != nullptr && older->order_ < order_) {
            closeIfTransient();
        }
    }
    return false;
}

void Popover::keyPressEvent(QKeyEvent* event) {
    // An Escape reaches the window only when the view with the keyboard focus and its
    // parents passed it on.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
        behavior_ == PopoverBehavior::transient) {
        event->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Popover::closeIfTransient() {
    if (behavior_ == PopoverBehavior::transient) {
        close();
    }
}

} // namespace vantor::controls
