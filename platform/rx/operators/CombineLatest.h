#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/rx/detail/OperatorSink.h"

namespace vantor::rx {

namespace detail {

template <std::size_t I>
using Index = std::integral_constant<std::size_t, I>;

template <class Out, class F, class... Ts>
class CombineLatestSink final : public MergingSink<Out, std::tuple<Ts...>> {
public:
    CombineLatestSink(Observer<Out> downstream, F combine) :
          MergingSink<Out, std::tuple<Ts...>>(std::move(downstream)), combine_(std::move(combine)) {}

    template <std::size_t I>
    void inputNext(Index<I>, const std::tuple_element_t<I, std::tuple<Ts...>>& value) {
        auto lock = this->lock();
        auto& slot = std::get<I>(latest_);
        if (!slot) {
            ++present_;
        }
        slot = value;
        if (present_ < sizeof...(Ts)) {
            return;
        }
        this->emitNext(lock, std::apply([](const auto&... latest) { return std::tuple<Ts...>(*latest...); }, latest_));
    }

    // Ends when every source has ended, or when one ends without having sent a value.
    template <std::size_t I>
    void inputCompleted(Index<I>) {
        auto lock = this->lock();
        ++completed_;
        if (!std::get<I>(latest_) || completed_ == sizeof...(Ts)) {
            this->emitCompleted(lock);
        }
    }

private:
    void deliverItem(const std::tuple<Ts...>& values) override {
        this->deliverMade([&] { return std::apply(combine_, values); });
    }

    F combine_;
    std::tuple<std::optional<Ts>...> latest_;
    std::size_t present_ = 0;
    std::size_t completed_ = 0;
};

template <class T>
class CombineLatestVectorSink final : public MergingSink<std::vector<T>> {
public:
    CombineLatestVectorSink(Observer<std::vector<T>> downstream, std::size_t count) :
          MergingSink<std::vector<T>>(std::move(downstream)), latest_(count) {}

    void inputNext(std::size_t index, const T& value) {
        auto lock = this->lock();
        if (!latest_[index]) {
            ++present_;
        }
        latest_[index] = value;
        if (present_ < latest_.size()) {
            return;
        }
        std::vector<T> combined;
        combined.reserve(latest_.size());
        for (const auto& latest : latest_) {
            combined.push_back(*latest);
        }
        this->emitNext(lock, combined);
    }

    void inputCompleted(std::size_t index) {
        auto lock = this->lock();
        ++completed_;
        if (!latest_[index] || completed_ == latest_.size()) {
            this->emitCompleted(lock);
        }
    }

private:
    std::vector<std::optional<T>> latest_;
    std::size_t present_ = 0;
    std::size_t completed_ = 0;
};

template <class F, class... Ts>
auto combineLatestWith(F combine, const Observable<Ts>&... sources) {
    using Out = std::decay_t<std::invoke_result_t<F&, const Ts&...>>;
    using SinkType = CombineLatestSink<Out, F, Ts...>;
    return makeObservable<Out>([combine, sources...](const Observer<Out>& observer) {
        auto sink = makeSink<SinkType>(observer, combine);
        [&]<std::size_t... Is>(std::index_sequence<Is...>) {
            (sink->addUpstream(sources.subscribe(inputObserver<Ts>(sink, Index<Is>{}))), ...);
        }
        (std::index_sequence_for<Ts...>{});
        return Disposable::unowned(sink);
    });
}

struct MakeTuple {
    template <class... Ts>
    auto operator()(const Ts&... values) const {
        return std::tuple<Ts...>(values...);
    }
};

} // namespace detail

// The combination of the latest value of every source, sent each time any source sends,
// once each has sent one. Ends when all have ended, or when one ends with no value; fails
// when any fails. Without a function the values come as a tuple.
template <ObservableLike A, ObservableLike B, class F>
requires(!ObservableLike<F>) auto combineLatest(const A& a, const B& b, F combine) {
    return detail::combineLatestWith(std::move(combine), a.asObservable(), b.asObservable());
}
template <ObservableLike A, ObservableLike B, ObservableLike C, class F>
requires(!ObservableLike<F>) auto combineLatest(const A& a, const B& b, const C& c, F combine) {
    return detail::combineLatestWith(std::move(combine), a.asObservable(), b.asObservable(), c.asObservable());
}
template <ObservableLike A, ObservableLike B, ObservableLike C, ObservableLike D, class F>
requires(!ObservableLike<F>) auto combineLatest(const A& a, const B& b, const C& c, const D& d, F combine) {
    return detail::combineLatestWith(std::move(combine), a.asObservable(), b.asObservable(), c.asObservable(),
                                     d.asObservable());
}
template <ObservableLike... Sources>
requires(sizeof...(Sources) >= 2 && sizeof...(Sources) <= 4) auto combineLatest(const Sources&... sources) {
    return detail::combineLatestWith(detail::MakeTuple{}, sources.asObservable()...);
}

// The vector form: the latest value of each source, in the sources' order. No sources:
// completion at once.
template <class T>
Observable<std::vector<T>> combineLatest(std::vector<Observable<T>> sources) {
    return detail::makeObservable<std::vector<T>>(
        [sources = std::move(sources)](const Observer<std::vector<T>>& observer) {
            if (sources.empty()) {
                observer.onCompleted();
                return Disposable();
            }
            auto sink = detail::makeSink<detail::CombineLatestVectorSink<T>>(observer, sources.size());
            for (std::size_t index = 0; index < sources.size(); ++index) {
                sink->addUpstream(sources[index].subscribe(detail::inputObserver<T>(sink, index)));
            }
            return Disposable::unowned(sink);
        });
}

} // namespace vantor::rx
