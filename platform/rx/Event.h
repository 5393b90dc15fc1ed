#pragma once

#include <exception>
#include <optional>
#include <utility>

namespace vantor::rx {

struct Completed {};

// One event of a stream, for the places that must hold events: a value, an error or the
// completion. Error and completion end a stream.
template <class T>
class Event {
public:
    explicit Event(T value) : value_(std::move(value)) {}
    explicit Event(std::exception_ptr error) : kind_(Kind::error), error_(std::move(error)) {}
    explicit Event(Completed) : kind_(Kind::completed) {}

    bool isNext() const { return kind_ == Kind::next; }
    bool isTerminal() const { return !isNext(); }
    const T& value() const { return *value_; }
    T& value() { return *value_; }

    // Calls onNext, onError or onCompleted on the observer-like target.
    template <class Target>
    void deliverTo(const Target& target) const {
        switch (kind_) {
        case Kind::next:
            target.onNext(*value_);
            break;
        case Kind::error:
            target.onError(error_);
            break;
        case Kind::completed:
            target.onCompleted();
            break;
        }
    }

private:
    // An optional and a tag rather than a variant: the same events, without a visitor table
    // instantiated for every value type.
    enum class Kind : unsigned char { next, error, completed };

    Kind kind_ = Kind::next;
    std::optional<T> value_;
    std::exception_ptr error_;
};

} // namespace vantor::rx
