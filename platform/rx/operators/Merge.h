#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "platform/rx/detail/OperatorSink.h"
#include "platform/rx/detail/SerialDisposable.h"

namespace vantor::rx {

namespace detail {

template <class T>
class MergeSink final : public MergingSink<T> {
public:
    MergeSink(Observer<T> downstream, std::size_t count) : MergingSink<T>(std::move(downstream)), active_(count) {}

    void inputNext(std::size_t, const T& value) {
        auto lock = this->lock();
        this->emitNext(lock, value);
    }
    void inputCompleted(std::size_t) {
        auto lock = this->lock();
        if (--active_ == 0) {
            this->emitCompleted(lock);
        }
    }

private:
    std::size_t active_;
};

// Subscribes the sources one at a time. A completion may come on any thread, and inside the
// subscription of the source that completes; `pending_` counts completions not yet acted on,
// and only the thread that raised it from zero subscribes, looping while more came, so the
// position in the list is touched by one thread at a time and no completion is lost.
template <class T>
class ConcatSink final : public OperatorSink<T, T> {
public:
    ConcatSink(Observer<T> downstream, std::vector<Observable<T>> sources) :
          OperatorSink<T, T>(std::move(downstream)), sources_(std::move(sources)),
          current_(std::make_shared<SerialDisposable>()) {}

    void start() {
        this->addUpstream(Disposable(current_));
        onCompleted();
    }

    void onNext(const T& value) override { this->forwardNext(value); }
    void onCompleted() override {
        if (pending_.fetch_add(1, std::memory_order_acq_rel) != 0) {
            return;
        }
        do {
            if (next_ == sources_.size()) {
                this->forwardCompleted();
                return;
            }
            const std::size_t index = next_++;
            current_->replace(sources_[index].subscribe(Observer<T>(sharedFromThis(this))));
        } while (pending_.fetch_sub(1, std::memory_order_acq_rel) != 1);
    }

private:
    const std::vector<Observable<T>> sources_;
    std::size_t next_ = 0;
    std::atomic<std::size_t> pending_{0};
    std::shared_ptr<SerialDisposable> current_;
};

} // namespace detail

// Every value of every source as it comes. Ends when all have ended; fails when any fails.
template <class T>
Observable<T> merge(std::vector<Observable<T>> sources) {
    return detail::makeObservable<T>([sources = std::move(sources)](const Observer<T>& observer) {
        if (sources.empty()) {
            observer.onCompleted();
            return Disposable();
        }
        auto sink = detail::makeSink<detail::MergeSink<T>>(observer, sources.size());
        for (std::size_t index = 0; index < sources.size(); ++index) {
            sink->addUpstream(sources[index].subscribe(detail::inputObserver<T>(sink, index)));
        }
        return Disposable::unowned(sink);
    });
}

template <ObservableLike First, ObservableLike... More>
auto merge(const First& first, const More&... more) {
    using T = ValueOf<First>;
    return merge(std::vector<Observable<T>>{first.asObservable(), Observable<T>(more.asObservable())...});
}

// The sources one after the other: each is subscribed when the one before has completed.
template <class T>
Observable<T> concat(std::vector<Observable<T>> sources) {
    return detail::makeObservable<T>([sources = std::move(sources)](const Observer<T>& observer) {
        auto sink = detail::makeSink<detail::ConcatSink<T>>(observer, sources);
        sink->start();
        return Disposable::unowned(sink);
    });
}

template <ObservableLike First, ObservableLike... More>
auto concat(const First& first, const More&... more) {
    using T = ValueOf<First>;
    return concat(std::vector<Observable<T>>{first.asObservable(), Observable<T>(more.asObservable())...});
}

} // namespace vantor::rx
