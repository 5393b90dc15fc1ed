#pragma once

#include <QString>

#include "platform/rx/Observable.h"
#include "platform/rx/Unit.h"

class QAbstractButton;
class QAbstractSlider;
class QComboBox;
class QLineEdit;

namespace vantor::rx::qt {

// Streams of what the user does with a control. They carry only the user's own changes
// (Qt's clicked, activated, textEdited, actionTriggered), never a change made by code, so
// binding a control to a setting never writes the setting by itself. The "values" streams
// send the control's value at subscription first. Every stream is subscribed to on the
// main thread and completes when its control is destroyed.

Observable<Unit> clicks(QAbstractButton& button);

// The checked state of a checkable button, then each toggle by the user.
Observable<bool> checkedValues(QAbstractButton& button);
// The text, then each edit by the user.
Observable<QString> textValues(QLineEdit& field);
// The current index, then each item the user picks (also when it is the same one again).
Observable<int> currentIndexValues(QComboBox& box);
// The value, then each position the user moves the slider to.
Observable<int> sliderValues(QAbstractSlider& slider);

} // namespace vantor::rx::qt
