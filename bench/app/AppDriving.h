#pragma once

// What the in-process benchmarks of the application share: a click on a widget as the user
// makes it, and the iCalendar stamps of the items they write.

#include <chrono>
#include <ctime>
#include <string>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace vantor::bench {

// A left click at the widget's centre: press and release, delivered at once.
inline void click(QWidget* widget) {
    const QPointF local(widget->width() / 2.0, widget->height() / 2.0);
    const QPointF global = widget->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

// A UTC stamp for iCalendar, `offset` from now.
inline std::string icalStamp(std::chrono::seconds offset) {
    const std::time_t t = std::time(nullptr) + offset.count();
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

} // namespace vantor::bench
