#pragma once

#include <exception>
#include <variant>

namespace vantor::rx {

struct Completed {};

// One event of a stream, for the places that must hold events: a value, an error or the
// completion. Error and completion end a stream.
template <class T>
class Event {
public:
    explicit Event(T value) : content_(std::move(value)) {}
    explicit Event(std::exception_ptr error) : content_(std::move(error)) {}
    explicit Event(Completed) : content_(Completed{}) {}

    bool isNext() const { return content_.index() == 0; }
    bool isTerminal() const { return !isNext(); }
    const T& value() const { return std::get<0>(content_); }
    T& value() { return std::get<0>(content_); }

    // Calls onNext, onError or onCompleted on the observer-like target.
    template <class Target>
    void deliverTo(const Target& target) const {
        switch (content_.index()) {
        case 0:
            target.onNext(std::get<0>(content_));
            break;
        case 1:
            target.onError(std::get<1>(content_));
            break;
        default:
            target.onCompleted();
            break;
        }
    }

private:
    std::variant<T, std::exception_ptr, Completed> content_;
};

} // namespace vantor::rx
