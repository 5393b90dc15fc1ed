#pragma once

#include <QIcon>
#include <QImage>

namespace vantor::shell {

// The application's icon, shown by task bars, window switchers and the settings window's
// title bar: the desktop theme's calendar icon (by the name the notifications use too), else
// a calendar sheet drawn here.
QIcon applicationIcon();

// The drawn calendar sheet at the size: a light page with a red band at the top and dark
// day marks, outlined so that it reads on light and dark backgrounds.
QImage drawnApplicationIcon(int size);

} // namespace vantor::shell
