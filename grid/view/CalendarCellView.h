#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

#include "controls/Label.h"
#include "core/values/TimePoint.h"
#include "grid/model/CalendarCellViewModel.h"
#include "platform/rx/DisposeBag.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Observer.h"

namespace vantor::grid::view {

// One day of the month grid: its number, a rounded border for today, the selection or the
// hover, and one dot per calendar colour of its items (ten at the default size, in two rows,
// then a plus for more). Entering it sends its
// day to the hover observer (leaving it sends nothing: the grid clears the hover when the
// pointer leaves the day area); a click sends the day to the click observer and a double
// click, whose first click is a click, to the double-click observer.
class CalendarCellView final : public QWidget {
public:
    CalendarCellView(rx::Observable<CalendarCellViewModel> viewModel,
                     rx::Observer<std::optional<TimePoint>> hoverObserver, rx::Observer<TimePoint> clickObserver,
                     rx::Observer<TimePoint> doubleClickObserver, rx::Observable<double> calendarScaling,
                     QWidget* parent = nullptr);

    // What the cell shows, for tests.
    QString dayText() const { return label_->text(); }
    controls::Label* label() const { return label_; }
    double numberAlpha() const { return inMonth_ ? 1.0 : 0.3; }
    CellBorderColor border() const { return border_; }
    double scaling() const { return scaling_; }
    const std::vector<QColor>& dotColors() const { return dotColors_; }
    // The dot squares drawn, in the cell's coordinates, never outside the border: one row
    // under the number, drawn closer and then in two rows when the day has many calendars.
    std::vector<QRectF> dotRects() const;
    // Where a plus says that more calendars have items than there are places for dots.
    std::optional<QRectF> moreRect() const;
    // The box the day number is drawn in.
    QRectF numberRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void show(const CalendarCellViewModel& cell);
    void layOutLabel();
    void colorNumber();
    double borderWidth() const { return 2 * scaling_; }
    double dotSide() const { return 3 * scaling_; }
    QFont numberFont() const;
    // How the dots are laid out at the cell's width: how many, in how many rows of how many.
    struct DotLayout {
        std::size_t dots = 0;
        std::size_t perRow = 0;
        std::size_t rows = 1;
        double spacing = 0;
        bool showsMore = false;
    };
    DotLayout dotLayout() const;
    // The top of the first dot row: the number and the dots are centred together in the cell.
    double dotsTop() const;
    bool dotsTakeTheDescent() const;
    // The first `count` places of the dot rows, row by row.
    std::vector<QRectF> placesOfDots(std::size_t count) const;

    // The cell's values, kept for as long as the cell is bound to them: the grid shares each
    // cell's stream with replay, and that sharing lives with the stream. Were the stream gone
    // before the binding ends, ending it could not let go of the grid's cell list, and the
    // shared subject, its subscription and its observer would keep each other alive.
    rx::Observable<CalendarCellViewModel> viewModel_;
    rx::Observer<std::optional<TimePoint>> hoverObserver_;
    rx::Observer<TimePoint> clickObserver_;
    rx::Observer<TimePoint> doubleClickObserver_;
    std::optional<TimePoint> date_;
    controls::Label* label_;
    bool inMonth_ = true;
    CellBorderColor border_ = CellBorderColor::clear;
    std::vector<QColor> dotColors_;
    double scaling_ = 1.0;
    bool pressed_ = false;
    // Last, so that it is destroyed first: the bindings end while `viewModel_` still lives.
    rx::DisposeBag disposeBag_;
};

} // namespace vantor::grid::view
