#include "shell/keys/view/Keyboard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

namespace vantor::shell {

// An application-wide event filter. Qt shows a key press to the application's filters
// at the window, at the widget that has the keyboard focus and again at each parent the
// press is handed on to; the handler sees it once, at the widget it is meant for. Keys that
// go to an open menu are the menu's own (arrows walk its entries, Escape closes it): the
// handler never sees them.
class Keyboard::Monitor final : public QObject {
public:
    explicit Monitor(Handler handler) : handler_(std::move(handler)) {
        if (auto* application = QCoreApplication::instance()) {
            application->installEventFilter(this);
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !isFirstWidgetReceiver(watched)) {
            return false;
        }
        return handler_(static_cast<const QKeyEvent&>(*event)) == Disposition::consume;
    }

private:
    static bool isFirstWidgetReceiver(QObject* watched) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr) {
            return false;
        }
        QWidget* window = widget->window();
        if (qobject_cast<QMenu*>(window) != nullptr) {
            return false;
        }
        QWidget* focused = window->focusWidget();
        return widget == (focused != nullptr ? focused : window);
    }

    Handler handler_;
};

Keyboard::Keyboard() = default;
Keyboard::~Keyboard() = default;

void Keyboard::installEventMonitor() { monitor_ = handler ? std::make_unique<Monitor>(handler) : nullptr; }

void Keyboard::removeEventMonitor() { monitor_.reset(); }

} // namespace vantor::shell
