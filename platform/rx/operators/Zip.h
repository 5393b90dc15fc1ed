#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/rx/operators/CombineLatest.h"

namespace vantor::rx {

namespace detail {

template <class Out, class F, class... Ts>
class ZipSink final : public MergingSink<Out, std::tuple<Ts...>> {
public:
    ZipSink(Observer<Out> downstream, F combine) :
          MergingSink<Out, std::tuple<Ts...>>(std::move(downstream)), combine_(std::move(combine)) {}

    template <std::size_t I>
    void inputNext(Index<I>, const std::tuple_element_t<I, std::tuple<Ts...>>& value) {
        auto lock = this->lock();
        std::get<I>(queues_).push_back(value);
        const bool ready = std::apply([](const auto&... queues) { return (!queues.empty() && ...); }, queues_);
        if (!ready) {
            return;
        }
        auto values =
            std::apply([](auto&... queues) { return std::tuple<Ts...>(std::move(queues.front())...); }, queues_);
        std::apply([](auto&... queues) { (queues.pop_front(), ...); }, queues_);
        if (anyDrainedAndDone()) {
            this->emitNext(lock, values);
            lock.lock();
            this->emitCompleted(lock);
            return;
        }
        this->emitNext(lock, values);
    }

    // Ends once a source has ended and every value it sent has been paired.
    template <std::size_t I>
    void inputCompleted(Index<I>) {
        auto lock = this->lock();
        done_[I] = true;
        if (std::get<I>(queues_).empty()) {
            this->emitCompleted(lock);
        }
    }

private:
    void deliverItem(const std::tuple<Ts...>& values) override {
        this->deliverMade([&] { return std::apply(combine_, values); });
    }

    bool anyDrainedAndDone() const {
        return [&]<std::size_t... Is>(std::index_sequence<Is...>) {
            return ((done_[Is] && std::get<Is>(queues_).empty()) || ...);
        }
        (std::index_sequence_for<Ts...>{});
    }

    F combine_;
    std::tuple<std::deque<Ts>...> queues_;
    std::array<bool, sizeof...(Ts)> done_{};
};

template <class F, class... Ts>
auto zipWith(F combine, const Observable<Ts>&... sources) {
    using Out = std::decay_t<std::invoke_result_t<F&, const Ts&...>>;
    using SinkType = ZipSink<Out, F, Ts...>;
    return makeObservable<Out>([combine, sources...](const Observer<Out>& observer) {
        auto sink = makeSink<SinkType>(observer, combine);
        [&]<std::size_t... Is>(std::index_sequence<Is...>) {
            (sink->addUpstream(sources.subscribe(inputObserver<Ts>(sink, Index<Is>{}))), ...);
        }
        (std::index_sequence_for<Ts...>{});
        return Disposable::unowned(sink);
    });
}

} // namespace detail

// The sources' values paired in order: the n-th value of each, combined. Ends when a source
// has ended and its values are used up; fails when any fails.
template <ObservableLike A, ObservableLike B, class F>
requires(!ObservableLike<F>) auto zip(const A& a, const B& b, F combine) {
    return detail::zipWith(std::move(combine), a.asObservable(), b.asObservable());
}
template <ObservableLike A, ObservableLike B, ObservableLike C, class F>
requires(!ObservableLike<F>) auto zip(const A& a, const B& b, const C& c, F combine) {
    return detail::zipWith(std::move(combine), a.asObservable(), b.asObservable(), c.asObservable());
}
template <ObservableLike... Sources>
requires(sizeof...(Sources) >= 2 && sizeof...(Sources) <= 4) auto zip(const Sources&... sources) {
    return detail::zipWith(detail::MakeTuple{}, sources.asObservable()...);
}

} // namespace vantor::rx
