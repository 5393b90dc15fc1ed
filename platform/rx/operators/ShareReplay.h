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
#include "platform/rx/detail/ShareReplayGeneration.h"
#include "platform/rx/detail/SubjectCore.h"

namespace vantor::rx {

namespace detail {

// One connection to the source shared by all subscribers, replaying its latest value to
// each newcomer. The last subscriber's leaving, or the end of the source, closes the
// connection; the next subscriber then opens a fresh one.
//
// Who owns what, so that no cycle keeps a chain alive:
// - the connection's observer (owned, like every running subscription, by what feeds it)
//   owns the generation's subject, and the subject owns its subscribers;
// - each subscriber's handle owns the generation's count and connection handle, which own
//   nothing of the chain (the connection handle does not own the connection);
// - the state holds the subject only weakly.
// So a subscriber's leaving always reaches the count, even after the Observable itself is
// gone, and the last one disposes the connection; and a source that goes without ending
// takes the subject and its subscribers with it.
template <class T>
class ShareReplayState final : public SharedObject {
public:
    explicit ShareReplayState(Observable<T> source) : source_(std::move(source)) {}

    Disposable subscribe(const Observer<T>& observer) {
        std::unique_lock lock(mutex_);
        auto subject = subject_.lock();
        auto generation = generation_;
        const bool connect = !subject || !generation || !generation->join();
        if (connect) {
            subject = makeShared<SubjectCore<T>>(true, std::nullopt);
            generation = ShareReplayGeneration::start();
            subject_ = subject;
            generation_ = generation;
        }
        lock.unlock();

        auto subscription = subject->subscribe(observer);
        if (connect) {
            generation->connected(
                source_.subscribe(Observer<T>(makeSharedAs<ObserverBase<T>, Connection>(generation, subject))));
        }
        return ShareReplayGeneration::subscriberHandle(std::move(generation), std::move(subscription));
    }

private:
    // Feeds the source's events into one generation's subject.
    class Connection final : public ObserverBase<T>, public SharedObject {
    public:
        Connection(std::shared_ptr<ShareReplayGeneration> generation, std::shared_ptr<SubjectCore<T>> subject) :
              generation_(std::move(generation)), subject_(std::move(subject)) {}
        void onNext(const T& value) override { subject_->onNext(value); }
        void onError(std::exception_ptr error) override {
            generation_->end();
            subject_->onError(std::move(error));
        }
        void onCompleted() override {
            generation_->end();
            subject_->onCompleted();
        }

    private:
        const std::shared_ptr<ShareReplayGeneration> generation_;
        const std::shared_ptr<SubjectCore<T>> subject_;
    };

    const Observable<T> source_;
    std::mutex mutex_;
    std::weak_ptr<SubjectCore<T>> subject_;
    std::shared_ptr<ShareReplayGeneration> generation_;
};

} // namespace detail

// Shares one subscription to the source among all subscribers and replays the latest value
// to each new one while connected (reference-counted: when the last subscriber goes the
// source is disposed, and a later subscriber starts afresh).
inline auto shareReplay() {
    return makePipe([]<class T>(const Observable<T>& source) {
        auto state = detail::makeShared<detail::ShareReplayState<T>>(source);
        return detail::makeObservable<T>([state](const Observer<T>& observer) { return state->subscribe(observer); });
    });
}

} // namespace vantor::rx
