#include "platform/rx/qt/MainLoop.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <memory>

#include "platform/rx/detail/ScheduledItem.h"

namespace vantor::rx {
namespace {

// The QTimer of one delayed action; touched on the main thread only.
struct TimerSlot {
    QTimer* timer = nullptr;

    // Deleted in a later turn, so that a timer can be stopped from its own timeout.
    void release() {
        if (timer != nullptr) {
            timer->stop();
            timer->deleteLater();
            timer = nullptr;
        }
    }
};

void runOnMainLoop(std::function<void()> function) {
    if (isMainThread()) {
        function();
    } else {
        postToMainLoop(std::move(function));
    }
}

} // namespace

bool isMainThread() {
    const auto* const app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

void postToMainLoop(std::function<void()> function) {
    if (auto* const app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(app, std::move(function), Qt::QueuedConnection);
    }
    // Without the application object there is no main loop left to run it: dropped.
}

Disposable scheduleOnMainLoopAfter(Duration delay, ScheduledAction action) {
    auto item = std::make_shared<detail::ScheduledItem>(std::move(action));
    auto slot = std::make_shared<TimerSlot>();
    const auto interval = std::chrono::ceil<std::chrono::milliseconds>(std::max(delay, Duration::zero()));
    runOnMainLoop([item, slot, interval] {
        if (item->isDisposed()) {
            return;
        }
        slot->timer = new QTimer(); // owned by the slot, released by it
        slot->timer->setSingleShot(true);
        slot->timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(slot->timer, &QTimer::timeout, [item, slot] {
            slot->release();
            item->run();
        });
        slot->timer->start(interval);
    });
    return Disposable::create([item, slot] {
        item->dispose();
        if (QCoreApplication::instance() != nullptr || isMainThread()) {
            runOnMainLoop([slot] { slot->release(); });
        } else if (slot->timer != nullptr && slot->timer->thread() == QThread::currentThread()) {
            // No main loop any more to delete it later: the timer goes here, on its thread.
            delete slot->timer;
            slot->timer = nullptr;
        }
    });
}

} // namespace vantor::rx
