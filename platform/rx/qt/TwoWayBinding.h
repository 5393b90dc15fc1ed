#pragma once

#include <string>

#include <QAbstractButton>
#include <QLineEdit>

#include "platform/rx/Observable.h"
#include "platform/rx/Observer.h"

namespace vantor::rx::qt {

// Two-way bindings of a control to a stream and an observer, beside the one-way bind of
// Bind.h. The control shows the stream; the user's own changes go to the observer. Nothing is
// sent at set-up or when the stream (or any code) changes the control, so binding never
// writes by itself. The bindings end when the control is destroyed.

// A two-state button: each click sends the state it leaves the button in; then the button
// shows the stream's latest value again.
void bindCheckbox(QAbstractButton& button, const Observable<bool>& stream, Observer<bool> observer);

// A text field: each edit sends the field's text. A value the field already holds leaves it
// untouched, so the cursor stays where the user types.
void bindText(QLineEdit& field, const Observable<std::string>& stream, Observer<std::string> observer);

// Sends each value of the user's own changes to the observer while the owner lives; the
// stream's first value (the control's value at subscription) is skipped.
template <class T>
void bindUserChanges(const Observable<T>& userValues, QObject& owner, Observer<T> observer);

} // namespace vantor::rx::qt

#include "platform/rx/qt/TwoWayBinding.inl"
