#include "core/streams/SecondTicks.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/rx/Disposable.h"
#include "platform/rx/Observer.h"
#include "platform/rx/operators/Creation.h"
#include "platform/rx/operators/ShareReplay.h"

namespace vantor {
namespace {

// One connection's chain of steps, each scheduled at the next whole second after the clock
// at the previous step. The pending step (held by the scheduler) keeps the chain alive;
// disposal cancels that step and so lets the chain go.
class WholeSecondChain final : public rx::DisposableBase, public std::enable_shared_from_this<WholeSecondChain> {
public:
    WholeSecondChain(rx::SchedulerPtr scheduler, rx::Observer<rx::Unit> observer) :
          scheduler_(std::move(scheduler)), observer_(std::move(observer)) {}

    void scheduleNext() {
        const rx::Time now = scheduler_->now();
        const rx::Time next = std::chrono::floor<std::chrono::seconds>(now) + std::chrono::seconds(1);
        auto step = scheduler_->scheduleAfter(next - now, [self = shared_from_this()] { self->fire(); });
        std::unique_lock lock(mutex_);
        if (disposed_) {
            lock.unlock();
            step.dispose();
            return;
        }
        pending_ = std::move(step);
    }

    void dispose() override {
        rx::Disposable pending;
        {
            const std::lock_guard lock(mutex_);
            if (disposed_) {
                return;
            }
            disposed_ = true;
            pending = std::exchange(pending_, rx::Disposable());
        }
        pending.dispose();
    }

    bool isDisposed() const override {
        const std::lock_guard lock(mutex_);
        return disposed_;
    }

private:
    void fire() {
        if (isDisposed()) {
            return;
        }
        observer_.onNext(rx::unit);
        scheduleNext();
    }

    const rx::SchedulerPtr scheduler_;
    const rx::Observer<rx::Unit> observer_;
    mutable std::mutex mutex_;
    bool disposed_ = false;
    rx::Disposable pending_;
};

} // namespace

rx::Observable<rx::Unit> wholeSecondTicks(rx::SchedulerPtr scheduler) {
    // Shared with replay: the first subscriber connects and gets the tick at subscription;
    // later ones get the latest tick replayed as theirs, then the same whole seconds.
    return rx::create<rx::Unit>([scheduler](const rx::Observer<rx::Unit>& observer) {
               observer.onNext(rx::unit);
               auto chain = std::make_shared<WholeSecondChain>(scheduler, observer);
               chain->scheduleNext();
               // Owned by its pending step, as a running subscription is owned by its feeder.
               return rx::Disposable::unowned(chain);
           }) |
           rx::shareReplay();
}

} // namespace vantor
