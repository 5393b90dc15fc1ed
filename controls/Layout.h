#pragma once

#include <vector>

#include <QBoxLayout>
#include <QWidget>

#include "platform/rx/Observable.h"

namespace vantor::controls {

// Makes the subview fill the container less the inset on every edge, both ways: the
// container's size hint follows the subview's. The container gets a layout for it and must
// not have one yet (std::logic_error otherwise). Returns that layout.
QLayout& pinSubview(QWidget& container, QWidget& subview, double inset);

// Keeps the subview, at its own size hint, centred in the container, moved by the offsets.
void centerConstraints(QWidget& container, QWidget& subview, double xOffset, double yOffset);

// Takes every item out of the box layout and then adds the views in their order. Views that
// were in the layout and are not in the list are hidden and deleted in a later turn; views
// in the list become the layout's (and its widget's) children.
void replaceArrangedSubviews(QBoxLayout& stack, const std::vector<QWidget*>& views);

// Whether every widget of the box layout (as it holds them now) is explicitly hidden: sent
// at subscription and after each change of one of them; true for a layout without widgets.
rx::Observable<bool> allArrangedSubviewsHidden(QBoxLayout& stack);

} // namespace vantor::controls
