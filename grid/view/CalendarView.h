#pragma once

#include <array>
#include <optional>
#include <vector>

#include <QRectF>
#include <QWidget>

#include "core/settings/WeekDay.h"
#include "core/values/TimePoint.h"
#include "grid/model/CalendarViewModel.h"
#include "grid/view/CalendarCellView.h"
#include "grid/view/HeaderCellViews.h"
#include "platform/rx/Observer.h"

namespace vantor::grid::view {

// The month grid: 8 columns by 7 rows, the weekday headers in row 0, the week numbers in
// column 0 (hidden while week numbers are off) and the 42 day cells, with a translucent band
// behind each run of highlighted weekday columns. Every cell is made once, here; sizes
// follow the grid scale. The pointer leaving the day area (over the headers, the week
// numbers or out of the grid) sends none to the hover observer.
class CalendarView final : public QWidget {
public:
    CalendarView(const CalendarViewModel& viewModel, rx::Observer<std::optional<TimePoint>> hoverObserver,
                 rx::Observer<TimePoint> clickObserver, rx::Observer<TimePoint> doubleClickObserver,
                 QWidget* parent = nullptr);

    // Geometry, in points from the top-left corner, for tests and the popover.
    double cellSize() const { return cellSize_; }
    double weekNumberColumnWidth() const { return weekNumbersShown_ ? weekNumbersWidth_ : 0; }
    bool weekNumbersShown() const { return weekNumbersShown_; }
    QRectF dayCellRect(std::size_t index) const;
    const std::vector<QRectF>& highlightBands() const { return bands_; }

    CalendarCellView* dayCell(std::size_t index) const { return dayCells_.at(index); }
    WeekDayCellView* header(std::size_t column) const { return headers_.at(column); }
    WeekNumberCellView* weekNumberCell(std::size_t row) const { return weekNumberCells_.at(row); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUpBindings(const CalendarViewModel& viewModel);
    void layOutCells();
    void leftDayArea();

    rx::Observer<std::optional<TimePoint>> hoverObserver_;
    rx::Observer<TimePoint> clickObserver_;
    rx::Observer<TimePoint> doubleClickObserver_;
    double cellSize_ = 25;
    double weekNumbersWidth_ = 0;
    bool weekNumbersShown_ = false;
    std::vector<QRectF> bands_;
    QWidget* corner_;
    std::array<WeekDayCellView*, 7> headers_{};
    std::array<WeekNumberCellView*, 6> weekNumberCells_{};
    std::array<CalendarCellView*, 42> dayCells_{};
};

// One band per run of consecutive highlighted columns (no wrap from the last to the first),
// over the six week rows, in points from the grid's top-left corner.
std::vector<QRectF> makeHighlightBands(double weekNumbersWidth, const std::vector<WeekDay>& weekDays, double cellSize);

} // namespace vantor::grid::view
