#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Observer.h"
#include "platform/rx/detail/SubjectCore.h"

namespace vantor::rx {

namespace detail {

// One connection to the source shared by all subscribers, replaying its latest value to
// each newcomer. The last subscriber's leaving, or the end of the source, closes the
// connection; the next subscriber then opens a fresh one.
template <class T>
class ShareReplayState final : public std::enable_shared_from_this<ShareReplayState<T>> {
public:
    explicit ShareReplayState(Observable<T> source) : source_(std::move(source)) {}

    Disposable subscribe(const Observer<T>& observer)
    {
        std::unique_lock lock(mutex_);
        const bool connect = !subject_;
        if (connect) {
            subject_ = std::make_shared<SubjectCore<T>>(true, std::nullopt);
            ++generation_;
        }
        const auto subject = subject_;
        const auto generation = generation_;
        ++subscribers_;
        lock.unlock();

        auto subscription = subject->subscribe(observer);
        if (connect) {
            auto connection = source_.subscribe(
                Observer<T>(std::make_shared<Connection>(this->weak_from_this(), subject, generation)));
            lock.lock();
            const bool current = generation == generation_;
            if (current) {
                connection_ = connection;
            }
            lock.unlock();
            if (!current) {
                connection.dispose();
            }
        }
        // Holds the state weakly: the subscriber's chain must not keep alive the state that
        // feeds it (a cycle through the shared subject). The state lives with the Observable;
        // once it is gone the connection runs until its source ends or goes.
        return Disposable::create([weak = this->weak_from_this(), subscription, generation] {
            subscription.dispose();
            if (const auto self = weak.lock()) {
                self->release(generation);
            }
        });
    }

private:
    // Feeds the source's events into one generation's subject.
    class Connection final : public ObserverBase<T> {
    public:
        Connection(std::weak_ptr<ShareReplayState> state, std::shared_ptr<SubjectCore<T>> subject, std::uint64_t generation)
            : state_(std::move(state)), subject_(std::move(subject)), generation_(generation)
        {
        }
        void onNext(const T& value) override { subject_->onNext(value); }
        void onError(std::exception_ptr error) override
        {
            disconnect();
            subject_->onError(std::move(error));
        }
        void onCompleted() override
        {
            disconnect();
            subject_->onCompleted();
        }

    private:
        void disconnect() const
        {
            if (const auto state = state_.lock()) {
                state->reset(generation_);
            }
        }

        std::weak_ptr<ShareReplayState> state_;
        std::shared_ptr<SubjectCore<T>> subject_;
        std::uint64_t generation_;
    };

    void release(std::uint64_t generation)
    {
        Disposable connection;
        {
            const std::lock_guard lock(mutex_);
            if (generation != generation_ || --subscribers_ > 0) {
                return;
            }
            connection = endGeneration();
        }
        connection.dispose();
    }

    void reset(std::uint64_t generation)
    {
        Disposable connection;
        {
            const std::lock_guard lock(mutex_);
            if (generation != generation_) {
                return;
            }
            connection = endGeneration();
        }
        connection.dispose();
    }

    // Under the lock: forgets the generation's subject and hands back its connection.
    Disposable endGeneration()
    {
        subject_.reset();
        subscribers_ = 0;
        ++generation_;
        return std::exchange(connection_, Disposable());
    }

    const Observable<T> source_;
    std::mutex mutex_;
    std::shared_ptr<SubjectCore<T>> subject_;
    Disposable connection_;
    std::uint64_t generation_ = 0;
    std::size_t subscribers_ = 0;
};

} // namespace detail

// Shares one subscription to the source among all subscribers and replays the latest value
// to each new one while connected (reference-counted: when the last subscriber goes the
// source is disposed, and a later subscriber starts afresh).
inline auto shareReplay()
{
    return makePipe([]<class T>(const Observable<T>& source) {
        auto state = std::make_shared<detail::ShareReplayState<T>>(source);
        return detail::makeObservable<T>([state](const Observer<T>& observer) { return state->subscribe(observer); });
    });
}

} // namespace vantor::rx
