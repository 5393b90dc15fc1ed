#pragma once

#include <utility>

#include "platform/rx/Observer.h"
#include "platform/rx/PublishSubject.h"

namespace vantor {

// A new publish subject together with the observer that feeds it: the owner keeps the
// observer as its input and publishes the subject as its output stream.
template <class T>
std::pair<rx::PublishSubject<T>, rx::Observer<T>> makeSubjectPair() {
    rx::PublishSubject<T> subject;
    auto observer = subject.asObserver();
    return {std::move(subject), std::move(observer)};
}

} // namespace vantor
