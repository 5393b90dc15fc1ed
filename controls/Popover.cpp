#include "controls/Popover.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "controls/PopoverPlacement.h"

namespace vantor::controls {

namespace {
bool isInsideOurWindows(QPoint global)
{
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->frameGeometry().contains(global)) {
            return true;
        }
    }
    return false;
}
} // namespace

QPointer<Popover> Popover::create(std::unique_ptr<QWidget> content, PopoverBehavior behavior)
{
    return QPointer<Popover>(new Popover(std::move(content), behavior)); // deletes itself on close
}

Popover::Popover(std::unique_ptr<QWidget> content, PopoverBehavior behavior)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      content_(content.get()),
      behavior_(behavior)
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this); // owned by this window
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(content.release());

    connect(&screenPresses_, &ScreenPresses::pressed, this, [this](QPoint point) {
        if (isVisible() && !isInsideOurWindows(point)) {
            closeIfTransient();
        }
    });
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive && isVisible()) {
            closeIfTransient();
        }
    });
}

Popover::~Popover()
{
    for (auto& [context, handler] : releasedHandlers_) {
        if (context) {
            QTimer::singleShot(0, context.data(), std::move(handler));
        }
    }
}

void Popover::setBehavior(PopoverBehavior behavior)
{
    behavior_ = behavior;
}

void Popover::whenReleased(QObject* context, std::function<void()> handler)
{
    releasedHandlers_.emplace_back(context, std::move(handler));
}

void Popover::showBelow(const QRect& anchor) { showAt(anchor, Side::below); }

void Popover::showBeside(const QRect& anchor) { showAt(anchor, Side::beside); }

void Popover::showAt(const QRect& anchor, Side side)
{
    anchor_ = anchor;
    side_ = side;
    ensurePolished();
    layout()->activate();
    adjustSize();
    place();
    if (!isVisible()) {
        show();
        raise();
        activateWindow();
    }
}

void Popover::place()
{
    QScreen* screen = QGuiApplication::screenAt(anchor_.center());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(QPoint(0, 0), size());
    const QRect frame = side_ == Side::below ? popoverFrame(anchor_, size(), available)
                                             : popoverFrameBeside(anchor_, size(), available);
    if (pos() != frame.topLeft()) {
        move(frame.topLeft());
    }
}

bool Popover::event(QEvent* event)
{
    if (event->type() == QEvent::Resize && isVisible()) {
        place();
    }
    return QWidget::event(event);
}

bool Popover::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && isVisible() && watched->isWidgetType()) {
        const QWidget* target = static_cast<QWidget*>(watched)->window();
        if (target != this && !isAncestorOf(target) && target->windowType() != Qt::Popup) {
            closeIfTransient();
        }
    }
    return false;
}

void Popover::closeIfTransient()
{
    if (behavior_ == PopoverBehavior::transient) {
        close();
    }
}

} // namespace vantor::controls
