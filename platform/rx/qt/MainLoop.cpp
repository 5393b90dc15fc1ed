#include "platform/rx/qt/MainLoop.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>

#include "platform/rx/detail/ScheduledItem.h"

namespace vantor::rx {
namespace {

QCoreApplication& application()
{
    auto* const app = QCoreApplication::instance();
    if (app == nullptr) {
        throw std::logic_error("The main-loop schedulers need a QCoreApplication");
    }
    return *app;
}

// The QTimer of one delayed action; touched on the main thread only.
struct TimerSlot {
    QTimer* timer = nullptr;

    // Deleted in a later turn, so that a timer can be stopped from its own timeout.
    void release()
    {
        if (timer != nullptr) {
            timer->stop();
            timer->deleteLater();
            timer = nullptr;
        }
    }
};

void runOnMainLoop(std::function<void()> function)
{
    if (isMainThread()) {
        function();
    } else {
        postToMainLoop(std::move(function));
    }
}

} // namespace

bool isMainThread()
{
    return QThread::currentThread() == application().thread();
}

void postToMainLoop(std::function<void()> function)
{
    QMetaObject::invokeMethod(&application(), std::move(function), Qt::QueuedConnection);
}

Disposable scheduleOnMainLoopAfter(Duration delay, ScheduledAction action)
{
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
        runOnMainLoop([slot] { slot->release(); });
    });
}

} // namespace vantor::rx
