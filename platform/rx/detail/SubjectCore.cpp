#include "platform/rx/detail/SubjectCore.h"

namespace vantor::rx::detail {

void SubjectSubscriptionBase::dispose() {
    if (disposed_.exchange(true)) {
        return;
    }
    if (const auto core = core_.lock()) {
        core->unsubscribe(this);
    }
}

SubjectCoreBase::SubjectCoreBase() : subscribers_(std::make_shared<const List>()) {}

std::weak_ptr<SubjectCoreBase> SubjectCoreBase::weakSelf() { return sharedFromThis(this); }

void SubjectCoreBase::addSubscriber(std::shared_ptr<SubjectSubscriptionBase> subscription) {
    auto subscribers = std::make_shared<List>(*subscribers_);
    subscribers->push_back(std::move(subscription));
    subscribers_ = std::move(subscribers);
}

void SubjectCoreBase::unsubscribe(const SubjectSubscriptionBase* subscription) {
    const std::lock_guard lock(mutex_);
    auto subscribers = std::make_shared<List>();
    subscribers->reserve(subscribers_->size());
    for (const auto& entry : *subscribers_) {
        if (entry.get() != subscription) {
            subscribers->push_back(entry);
        }
    }
    subscribers_ = std::move(subscribers);
}

std::exception_ptr SubjectCoreBase::error() const {
    const std::lock_guard lock(mutex_);
    return terminalCompletes_ ? nullptr : terminalError_;
}

bool SubjectCoreBase::hasSubscribers() const {
    const std::lock_guard lock(mutex_);
    return !subscribers_->empty();
}

std::shared_ptr<const SubjectCoreBase::List> SubjectCoreBase::takeSubscribers() {
    return std::exchange(subscribers_, std::make_shared<const List>());
}

void SubjectCoreBase::terminate(std::exception_ptr error, bool completes) {
    std::unique_lock lock(mutex_);
    if (terminated_) {
        return;
    }
    terminated_ = true;
    terminalCompletes_ = completes;
    terminalError_ = error;
    const std::uint64_t sequence = nextSequence_++;
    if (emitting_) {
        terminalQueued_ = true;
        terminalSequence_ = sequence;
        return;
    }
    emitting_ = true;
    const auto subscribers = takeSubscribers();
    lock.unlock();
    try {
        for (const auto& subscriber : *subscribers) {
            subscriber->deliverEnding(error, completes, sequence);
        }
    } catch (...) {
        abandon(lock);
        throw;
    }
    drain(lock);
}

void SubjectCoreBase::drain(std::unique_lock<std::mutex>& lock) {
    try {
        lock.lock();
        for (;;) {
            if (takeQueued()) {
                deliverTaken(lock);
            } else if (terminalQueued_) {
                terminalQueued_ = false;
                const auto subscribers = takeSubscribers();
                const std::exception_ptr error = terminalError_;
                const bool completes = terminalCompletes_;
                const std::uint64_t sequence = terminalSequence_;
                lock.unlock();
                for (const auto& subscriber : *subscribers) {
                    subscriber->deliverEnding(error, completes, sequence);
                }
                lock.lock();
            } else {
                break;
            }
        }
        emitting_ = false;
        lock.unlock();
    } catch (...) {
        abandon(lock);
        throw;
    }
}

void SubjectCoreBase::abandon(std::unique_lock<std::mutex>& lock) {
    if (!lock.owns_lock()) {
        lock.lock();
    }
    emitting_ = false;
    dropQueued();
    terminalQueued_ = false;
    lock.unlock();
}

} // namespace vantor::rx::detail
