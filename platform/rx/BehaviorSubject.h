#pragma once

#include <exception>
#include <memory>

#include "platform/rx/PublishSubject.h"

namespace vantor::rx {

// A subject that holds a current value and sends it to each new subscriber first.
template <class T>
class BehaviorSubject : public detail::SubjectHandle<T> {
public:
    explicit BehaviorSubject(T initial) :
          detail::SubjectHandle<T>(detail::makeShared<detail::SubjectCore<T>>(true, std::move(initial))) {}

    // The current value; rethrows the error when the subject ended with one.
    T value() const {
        if (const auto error = this->core()->error()) {
            std::rethrow_exception(error);
        }
        return *this->core()->latest();
    }
};

} // namespace vantor::rx
