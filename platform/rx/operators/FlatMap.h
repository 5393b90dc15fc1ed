#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/rx/detail/OperatorSink.h"
#include "platform/rx/detail/SerialDisposable.h"

namespace vantor::rx {

namespace detail {

// The shared part of flatMapLatest and flatMapFirst: one inner stream at a time, whose
// values pass on; ends when the outer stream and the inner one have ended.
template <class In, class Out, class F>
class SwitchingSink : public MergingSink<Out>, public ObserverBase<In> {
public:
    SwitchingSink(Observer<Out> downstream, F select) :
          MergingSink<Out>(std::move(downstream)), select_(std::move(select)),
          inner_(std::make_shared<SerialDisposable>()) {
        this->addUpstream(Disposable(inner_));
    }

    void onError(std::exception_ptr error) override {
        auto lock = this->lock();
        this->emitError(lock, std::move(error));
    }
    void onCompleted() override {
        auto lock = this->lock();
        outerDone_ = true;
        if (!innerActive_) {
            this->emitCompleted(lock);
        }
    }

    void inputNext(std::uint64_t id, const Out& value) {
        auto lock = this->lock();
        if (id == current_) {
            this->emitNext(lock, value);
        }
    }
    void inputError(std::uint64_t id, std::exception_ptr error) {
        auto lock = this->lock();
        if (id == current_) {
            this->emitError(lock, std::move(error));
        }
    }
    void inputCompleted(std::uint64_t id) {
        auto lock = this->lock();
        if (id != current_) {
            return;
        }
        innerActive_ = false;
        if (outerDone_) {
            this->emitCompleted(lock);
        }
    }

protected:
    // Starts the inner stream of the value unless flatMapFirst's rule drops it.
    void switchTo(const In& value, bool keepActiveInner) {
        if (keepActiveInner) {
            const auto lock = this->lock();
            if (innerActive_) {
                return; // dropped before its stream is made
            }
        }
        Observable<Out> inner;
        try {
            inner = select_(value);
        } catch (...) {
            // Through the serialised output: an inner value may be on its way on another thread.
            auto lock = this->lock();
            this->emitError(lock, std::current_exception());
            return;
        }
        std::uint64_t id = 0;
        {
            const auto lock = this->lock();
            if (keepActiveInner && innerActive_) {
                return;
            }
            id = ++current_;
            innerActive_ = true;
        }
        inner_->replace(Disposable());
        auto subscription = inner.subscribe(inputObserver<Out>(sharedFromThis(this), id));
        bool stillCurrent = false;
        {
            const auto lock = this->lock();
            stillCurrent = id == current_;
        }
        // Outside the lock: disposing may run code that feeds this operator again.
        if (stillCurrent) {
            inner_->replace(std::move(subscription));
        } else {
            subscription.dispose(); // a value that came during the subscription replaced it
        }
    }

private:
    F select_;
    std::shared_ptr<SerialDisposable> inner_;
    std::uint64_t current_ = 0;
    bool innerActive_ = false;
    bool outerDone_ = false;
};

template <class In, class Out, class F, bool First>
class FlatMapSink final : public SwitchingSink<In, Out, F> {
public:
    using SwitchingSink<In, Out, F>::SwitchingSink;
    void onNext(const In& value) override { this->switchTo(value, First); }
};

template <bool First, class F>
auto flatMapWith(F select) {
    return makePipe([select = std::move(select)]<class In>(const Observable<In>& source) {
        using Out = ValueOf<std::invoke_result_t<F&, const In&>>;
        return makeObservable<Out>([source, select](const Observer<Out>& observer) {
            return subscribeSink<FlatMapSink<In, Out, F, First>>(source, observer, select);
        });
    });
}

} // namespace detail

// For each value, the stream that the function makes of it, until the next value: the
// previous inner stream is disposed before the next one is subscribed.
template <class F>
auto flatMapLatest(F select) {
    return detail::flatMapWith<false>(std::move(select));
}

// For each value that comes while no inner stream is running, the stream that the function
// makes of it; values that come while one runs are dropped.
template <class F>
auto flatMapFirst(F select) {
    return detail::flatMapWith<true>(std::move(select));
}

} // namespace vantor::rx
