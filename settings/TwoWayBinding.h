#pragma once

#include <QAbstractButton>

#include "platform/rx/Observable.h"
#include "platform/rx/Observer.h"

namespace vantor::settings {

// Binds a two-state button both ways: the button shows the stream, and each click of the
// user sends the state it leaves the button in to the observer. Nothing is sent at set-up
// or when the stream (or any code) sets the state, so binding never writes by itself.
// Both bindings end when the button is destroyed.
void bindCheckbox(QAbstractButton& button, const rx::Observable<bool>& stream, rx::Observer<bool> observer);

// Sends each value of the user's own changes to the observer while the owner lives; the
// stream's first value (the control's value at subscription) is skipped.
template <class T>
void bindUserChanges(const rx::Observable<T>& userValues, QObject& owner, rx::Observer<T> observer);

} // namespace vantor::settings

#include "settings/TwoWayBinding.inl"
