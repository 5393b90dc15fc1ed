#pragma once

#include <cstddef>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/rx/detail/OperatorSink.h"

namespace vantor::rx {

// A value with its position in the stream, from enumerated().
template <class T>
struct Enumerated {
    std::size_t index;
    T element;
    friend bool operator==(const Enumerated&, const Enumerated&) = default;
};

namespace detail {

template <class In, class Out, class F>
class MapSink final : public OperatorSink<In, Out> {
public:
    MapSink(Observer<Out> downstream, F transform) :
          OperatorSink<In, Out>(std::move(downstream)), transform_(std::move(transform)) {}
    void onNext(const In& value) override {
        std::optional<Out> result;
        if (this->guarded([&] { result.emplace(transform_(value)); })) {
            this->forwardNext(*result);
        }
    }

private:
    F transform_;
};

template <class In, class Out, class F>
class CompactMapSink final : public OperatorSink<In, Out> {
public:
    CompactMapSink(Observer<Out> downstream, F transform) :
          OperatorSink<In, Out>(std::move(downstream)), transform_(std::move(transform)) {}
    void onNext(const In& value) override {
        std::optional<Out> result;
        if (this->guarded([&] { result = transform_(value); }) && result) {
            this->forwardNext(*result);
        }
    }

private:
    F transform_;
};

template <class T, class F>
class FilterSink final : public OperatorSink<T, T> {
public:
    FilterSink(Observer<T> downstream, F predicate) :
          OperatorSink<T, T>(std::move(downstream)), predicate_(std::move(predicate)) {}
    void onNext(const T& value) override {
        bool passes = false;
        if (this->guarded([&] { passes = predicate_(value); }) && passes) {
            this->forwardNext(value);
        }
    }

private:
    F predicate_;
};

template <class In, class Acc, class F>
class ScanSink final : public OperatorSink<In, Acc> {
public:
    ScanSink(Observer<Acc> downstream, Acc seed, F accumulator) :
          OperatorSink<In, Acc>(std::move(downstream)), accumulated_(std::move(seed)),
          accumulator_(std::move(accumulator)) {}
    void onNext(const In& value) override {
        if (this->guarded([&] { accumulated_ = accumulator_(std::move(accumulated_), value); })) {
            this->forwardNext(accumulated_);
        }
    }

private:
    Acc accumulated_;
    F accumulator_;
};

template <class T>
class EnumerateSink final : public OperatorSink<T, Enumerated<T>> {
public:
    using OperatorSink<T, Enumerated<T>>::OperatorSink;
    void onNext(const T& value) override { this->forwardNext(Enumerated<T>{next_++, value}); }

private:
    std::size_t next_ = 0;
};

template <class T>
struct OptionalValue;
template <class T>
struct OptionalValue<std::optional<T>> {
    using type = T;
};

} // namespace detail

// Each value transformed by the function.
template <class F>
auto map(F transform) {
    return makePipe([transform = std::move(transform)]<class In>(const Observable<In>& source) {
        using Out = std::decay_t<std::invoke_result_t<F&, const In&>>;
        return detail::makeObservable<Out>([source, transform](const Observer<Out>& observer) {
            return detail::subscribeSink<detail::MapSink<In, Out, F>>(source, observer, transform);
        });
    });
}

// Each value transformed by the function, which returns an optional; empty results are dropped.
template <class F>
auto compactMap(F transform) {
    return makePipe([transform = std::move(transform)]<class In>(const Observable<In>& source) {
        using Out = typename detail::OptionalValue<std::decay_t<std::invoke_result_t<F&, const In&>>>::type;
        return detail::makeObservable<Out>([source, transform](const Observer<Out>& observer) {
            return detail::subscribeSink<detail::CompactMapSink<In, Out, F>>(source, observer, transform);
        });
    });
}

// The values for which the predicate holds.
template <class F>
auto filter(F predicate) {
    return makePipe([predicate = std::move(predicate)]<class T>(const Observable<T>& source) {
        return detail::makeObservable<T>([source, predicate](const Observer<T>& observer) {
            return detail::subscribeSink<detail::FilterSink<T, F>>(source, observer, predicate);
        });
    });
}

// The running accumulation: accumulator(previous, value), starting from the seed; each
// result is sent.
template <class Acc, class F>
auto scan(Acc seed, F accumulator) {
    return makePipe(
        [seed = std::move(seed), accumulator = std::move(accumulator)]<class In>(const Observable<In>& source) {
            return detail::makeObservable<Acc>([source, seed, accumulator](const Observer<Acc>& observer) {
                return detail::subscribeSink<detail::ScanSink<In, Acc, F>>(source, observer, seed, accumulator);
            });
        });
}

// Each value paired with its index, from 0.
inline auto enumerated() {
    return makePipe([]<class T>(const Observable<T>& source) {
        return detail::makeObservable<Enumerated<T>>([source](const Observer<Enumerated<T>>& observer) {
            return detail::subscribeSink<detail::EnumerateSink<T>>(source, observer);
        });
    });
}

} // namespace vantor::rx
