#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace vantor {

// Ends an observation when it goes out of scope; safe to outlive what it observes.
class ObservationToken {
public:
    ObservationToken() = default;
    explicit ObservationToken(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    ObservationToken(ObservationToken&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
    ObservationToken& operator=(ObservationToken&& other) noexcept {
        if (this != &other) {
            cancel();
            cancel_ = std::exchange(other.cancel_, nullptr);
        }
        return *this;
    }
    ObservationToken(const ObservationToken&) = delete;
    ObservationToken& operator=(const ObservationToken&) = delete;
    ~ObservationToken() { cancel(); }

    void cancel() {
        if (cancel_) {
            std::exchange(cancel_, nullptr)();
        }
    }

private:
    std::function<void()> cancel_;
};

// The observers of one value, called in the order they came. Single-threaded.
template <typename T>
class ObserverList {
public:
    using Observer = std::function<void(const T&)>;

    [[nodiscard]] ObservationToken add(Observer observer) {
        const std::size_t id = nextId_++;
        observers_->emplace(id, std::move(observer));
        return ObservationToken([weak = std::weak_ptr<Map>(observers_), id] {
            if (const auto observers = weak.lock()) {
                observers->erase(id);
            }
        });
    }

    void notify(const T& value) const {
        // A copy, so that an observer may end its own or another observation.
        const Map current = *observers_;
        for (const auto& [id, observer] : current) {
            if (observers_->contains(id)) {
                observer(value);
            }
        }
    }

private:
    using Map = std::map<std::size_t, Observer>;
    std::shared_ptr<Map> observers_ = std::make_shared<Map>();
    std::size_t nextId_ = 0;
};

} // namespace vantor
