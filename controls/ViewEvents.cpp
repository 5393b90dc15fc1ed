#include "controls/ViewEvents.h"

#include <memory>

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>

#include "platform/rx/operators/Creation.h"

namespace vantor::controls {

namespace {

class HoverWatcher final : public QObject {
public:
    HoverWatcher(QWidget& view, rx::Observer<bool> observer) : view_(&view), observer_(std::move(observer)) {
        view.installEventFilter(this);
        // The completion may end the subscription that owns this watcher: the observer is
        // held on the stack while it is told, and nothing of the watcher is touched after.
        connect(&view, &QObject::destroyed, this, [this] {
            const auto completing = observer_;
            completing.onCompleted();
        });
    }
    ~HoverWatcher() override {
        if (view_) {
            view_->removeEventFilter(this);
        }
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Enter) {
            observer_.onNext(true);
        } else if (event->type() == QEvent::Leave) {
            observer_.onNext(false);
        }
        return false;
    }

private:
    QPointer<QWidget> view_;
    rx::Observer<bool> observer_;
};

// Recognises clicks from the widget's mouse events: a left press (or the second press of a
// double click) inside the widget, then its release inside the widget.
class ClickRecognizer final : public QObject {
public:
    ClickRecognizer(QWidget& view, ClickConfiguration configuration, rx::Observer<rx::Unit> observer) :
          view_(&view), configuration_(configuration), observer_(std::move(observer)) {
        view.installEventFilter(this);
    }
    ~ClickRecognizer() override {
        if (view_) {
            view_->removeEventFilter(this);
        }
    }

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                const int clicks = event->type() == QEvent::MouseButtonDblClick ? 2 : 1;
                armed_ = configuration_.numberOfClicksRequired <= 1 || clicks == configuration_.numberOfClicksRequired;
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && armed_) {
                armed_ = false;
                if (view_ && view_->rect().contains(mouse->position().toPoint())) {
                    observer_.onNext(rx::unit);
                }
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    QPointer<QWidget> view_;
    ClickConfiguration configuration_;
    rx::Observer<rx::Unit> observer_;
    bool armed_ = false;
};

} // namespace

rx::Observable<bool> hoverEvents(QWidget& view) {
    QPointer<QWidget> target(&view);
    return rx::create<bool>([target](const rx::Observer<bool>& observer) {
        if (!target) {
            observer.onCompleted();
            return rx::Disposable();
        }
        auto watcher = std::make_shared<HoverWatcher>(*target, observer);
        return rx::Disposable::create([watcher]() mutable { watcher.reset(); });
    });
}

rx::Observable<rx::Unit> clickGestureEvents(QWidget& view, ClickConfiguration configuration) {
    QPointer<QWidget> target(&view);
    return rx::create<rx::Unit>([target, configuration](const rx::Observer<rx::Unit>& observer) {
        if (!target) {
            return rx::Disposable();
        }
        auto recognizer = std::make_shared<ClickRecognizer>(*target, configuration, observer);
        return rx::Disposable::create([recognizer]() mutable { recognizer.reset(); });
    });
}

} // namespace vantor::controls
