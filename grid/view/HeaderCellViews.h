#pragma once

#include <string>

#include <QWidget>

#include "controls/Label.h"
#include "platform/rx/Observable.h"

namespace vantor::grid::view {

// One weekday header: a bold one-letter title, centred.
class WeekDayCellView final : public QWidget {
public:
    WeekDayCellView(rx::Observable<std::string> title, rx::Observable<double> calendarScaling,
                    QWidget* parent = nullptr);
    controls::Label* label() const { return label_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    controls::Label* label_;
};

// One week number, written in the locale's digits, centred 2 points left of the cell's centre.
class WeekNumberCellView final : public QWidget {
public:
    WeekNumberCellView(rx::Observable<std::string> weekNumber, rx::Observable<double> calendarScaling,
                       QWidget* parent = nullptr);
    controls::Label* label() const { return label_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    controls::Label* label_;
};

} // namespace vantor::grid::view
