#pragma once

#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/rx/Disposable.h"
#include "platform/rx/Observer.h"
#include "platform/rx/detail/SharedObject.h"

namespace vantor::rx {

// What an Observable subscribes to. Each subscription makes its own state.
template <class T>
class ObservableSource {
public:
    virtual ~ObservableSource() = default;
    [[nodiscard]] virtual Disposable subscribe(const Observer<T>& observer) const = 0;
};

template <class T>
class Observable;

namespace detail {

template <class T, class SubscribeFunction>
class FunctionSource final : public ObservableSource<T>, public SharedObject {
public:
    explicit FunctionSource(SubscribeFunction subscribe) : subscribe_(std::move(subscribe)) {}
    Disposable subscribe(const Observer<T>& observer) const override { return subscribe_(observer); }

private:
    SubscribeFunction subscribe_;
};

// An Observable whose subscriptions are made by the function, which receives the observer
// and returns the subscription. Used by the operators; the function need not guard the
// stream's rules, the operators' sinks do.
template <class T, class SubscribeFunction>
Observable<T> makeObservable(SubscribeFunction subscribe) {
    return Observable<T>(
        makeSharedAs<const ObservableSource<T>, FunctionSource<T, SubscribeFunction>>(std::move(subscribe)));
}

} // namespace detail

// A stream of values of T that ends with at most one error or completion. Copies share the
// same source; each subscription runs the source anew (unless it is shared, see shareReplay).
// A default-constructed Observable never sends anything.
template <class T>
class Observable {
public:
    using ValueType = T;

    Observable();
    explicit Observable(std::shared_ptr<const ObservableSource<T>> source) : source_(std::move(source)) {}

    // The handle need not be kept for the subscription to run (see Disposable); dropping it
    // gives up the means to end it, so say so: disposedBy(bag), or an explicit discard.
    [[nodiscard]] Disposable subscribe(const Observer<T>& observer) const { return source_->subscribe(observer); }

    // Subscribes with callbacks; an error with no onError is reported to stderr.
    [[nodiscard]] Disposable subscribe(std::function<void(const T&)> onNext,
                                       std::function<void(std::exception_ptr)> onError = {},
                                       std::function<void()> onCompleted = {}) const {
        return subscribe(Observer<T>::make(std::move(onNext), std::move(onError), std::move(onCompleted)));
    }

    const Observable& asObservable() const { return *this; }

private:
    std::shared_ptr<const ObservableSource<T>> source_;
};

template <class T>
Observable<T>::Observable() : Observable(detail::makeObservable<T>([](const Observer<T>&) { return Disposable(); })) {}

// Anything that can be seen as an Observable: the Observable itself and the subjects.
template <class S>
concept ObservableLike = requires(const S& s) {
    typename std::decay_t<decltype(s.asObservable())>::ValueType;
};

template <ObservableLike S>
using ValueOf = typename std::decay_t<decltype(std::declval<const S&>().asObservable())>::ValueType;

// An operator waiting for its source: `source | rx::map(f) | rx::filter(g)`.
template <class Apply>
struct Pipe {
    Apply apply;
};

template <class Apply>
Pipe<Apply> makePipe(Apply apply) {
    return Pipe<Apply>{std::move(apply)};
}

template <ObservableLike S, class Apply>
auto operator|(const S& source, const Pipe<Apply>& op) {
    return op.apply(Observable<ValueOf<S>>(source.asObservable()));
}

} // namespace vantor::rx
