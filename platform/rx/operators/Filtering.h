#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "platform/rx/detail/OperatorSink.h"

namespace vantor::rx {

namespace detail {

template <class T, class Equal>
class DistinctSink final : public OperatorSink<T, T> {
public:
    DistinctSink(Observer<T> downstream, Equal equal) :
          OperatorSink<T, T>(std::move(downstream)), equal_(std::move(equal)) {}
    void onNext(const T& value) override {
        bool repeated = false;
        if (!this->guarded([&] { repeated = last_ && equal_(*last_, value); }) || repeated) {
            return;
        }
        last_ = value;
        this->forwardNext(value);
    }

private:
    Equal equal_;
    std::optional<T> last_;
};

template <class T>
class SkipSink final : public OperatorSink<T, T> {
public:
    SkipSink(Observer<T> downstream, std::size_t count) :
          OperatorSink<T, T>(std::move(downstream)), remaining_(count) {}
    void onNext(const T& value) override {
        if (remaining_ > 0) {
            --remaining_;
            return;
        }
        this->forwardNext(value);
    }

private:
    std::size_t remaining_;
};

template <class T>
class TakeSink final : public OperatorSink<T, T> {
public:
    TakeSink(Observer<T> downstream, std::size_t count) :
          OperatorSink<T, T>(std::move(downstream)), remaining_(count) {}
    void onNext(const T& value) override {
        if (remaining_ == 0) {
            return;
        }
        --remaining_;
        this->forwardNext(value);
        if (remaining_ == 0) {
            this->forwardCompleted();
        }
    }

private:
    std::size_t remaining_;
};

} // namespace detail

// Drops each value equal to the one sent before it, by the given equality.
template <class Equal>
auto distinctUntilChanged(Equal equal) {
    return makePipe([equal = std::move(equal)]<class T>(const Observable<T>& source) {
        return detail::makeObservable<T>([source, equal](const Observer<T>& observer) {
            return detail::subscribeSink<detail::DistinctSink<T, Equal>>(source, observer, equal);
        });
    });
}

// Drops each value == to the one sent before it.
inline auto distinctUntilChanged() { return distinctUntilChanged(std::equal_to<>()); }

// All but the first count values.
inline auto skip(std::size_t count) {
    return makePipe([count]<class T>(const Observable<T>& source) {
        return detail::makeObservable<T>([source, count](const Observer<T>& observer) {
            return detail::subscribeSink<detail::SkipSink<T>>(source, observer, count);
        });
    });
}

// The first count values, then completion (at once for zero); the source is disposed then.
inline auto take(std::size_t count) {
    return makePipe([count]<class T>(const Observable<T>& source) {
        return detail::makeObservable<T>([source, count](const Observer<T>& observer) {
            if (count == 0) {
                observer.onCompleted();
                return Disposable();
            }
            return detail::subscribeSink<detail::TakeSink<T>>(source, observer, count);
        });
    });
}

// The given values first, at subscription, then the source's.
template <class V, class... More>
auto startWith(V first, More... more) {
    return makePipe(
        [values = std::vector<V>{std::move(first), std::move(more)...}]<class T>(const Observable<T>& source) {
            return detail::makeObservable<T>([source, values](const Observer<T>& observer) {
                for (const auto& value : values) {
                    observer.onNext(T(value));
                }
                return source.subscribe(observer);
            });
        });
}

} // namespace vantor::rx
