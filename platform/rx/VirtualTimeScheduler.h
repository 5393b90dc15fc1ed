#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/rx/Scheduler.h"

namespace vantor::rx {

namespace detail {
class ScheduledItem;
}

// A scheduler on a virtual clock for tests: nothing runs until the test advances the clock,
// and then every due action runs on the calling thread in time order (equal times in the
// order they were scheduled), with the clock set to each action's time. Work scheduled
// "now" is due at the current virtual time and runs at the next advanceBy/advanceTo/run.
//
// Made with makeMain() it stands in for the main scheduler and keeps its order: work
// scheduled now from the thread that made it runs at once, inside the call (nested calls
// too), as MainScheduler runs it on the main thread; from another thread it waits for the
// next advance, as a post waits for a turn of the main loop. View tests use this one.
class VirtualTimeScheduler final : public Scheduler, public std::enable_shared_from_this<VirtualTimeScheduler> {
public:
    enum class ImmediateWork { queued, inlineOnMakingThread };

    explicit VirtualTimeScheduler(Time start = Time{}, ImmediateWork immediate = ImmediateWork::queued);

    // The stand-in for the main scheduler, made on the test's main thread.
    static std::shared_ptr<VirtualTimeScheduler> makeMain(Time start = Time{});

    Time now() const override;
    Disposable scheduleNow(ScheduledAction action) override;
    Disposable scheduleAfter(Duration delay, ScheduledAction action) override;

    // Runs what is due up to now() + delta (delta of zero: what is due now) and leaves the
    // clock there.
    void advanceBy(Duration delta);
    // Runs what is due up to the time and leaves the clock there; a past time runs what is
    // due now and leaves the clock as it is.
    void advanceTo(Time time);
    // Runs until nothing is scheduled; the clock ends at the last action's time.
    void run();

    // The virtual clock as a function, for code that takes its "now" from a provider.
    std::function<Time()> clock() const;

    // How many actions are waiting (disposed ones excluded).
    std::size_t pendingCount() const;

private:
    using Key = std::pair<Time, std::uint64_t>;

    // Takes the earliest waiting action due no later than the limit, setting the clock to it.
    std::shared_ptr<detail::ScheduledItem> takeNext(Time limit);

    const ImmediateWork immediate_;
    const std::thread::id madeOn_;
    mutable std::mutex mutex_;
    Time now_;
    std::uint64_t nextSequence_ = 0;
    std::map<Key, std::shared_ptr<detail::ScheduledItem>> queue_;
};

} // namespace vantor::rx
