#include "grid/view/CalendarView.h"

#include <cmath>

#include <QEvent>
#include <QPainter>

#include "core/dates/NumberText.h"
#include "grid/view/GridColors.h"
#include "platform/rx/operators/CombineLatest.h"
#include "platform/rx/operators/Filtering.h"
#include "platform/rx/operators/ShareReplay.h"
#include "platform/rx/operators/Transform.h"
#include "platform/rx/qt/Bind.h"

namespace vantor::grid::view {
namespace {

constexpr double bandRadius = 5;

// Whole pixels from point geometry: each edge rounded on its own, so that cells tile.
QRect pixelRect(const QRectF& r) {
    const int left = static_cast<int>(std::lround(r.left()));
    const int top = static_cast<int>(std::lround(r.top()));
    return QRect(left, top, static_cast<int>(std::lround(r.right())) - left,
                 static_cast<int>(std::lround(r.bottom())) - top);
}

} // namespace

std::vector<QRectF> makeHighlightBands(double weekNumbersWidth, const std::vector<WeekDay>& weekDays, double cellSize) {
    std::vector<QRectF> bands;
    std::size_t position = 0;
    while (position < weekDays.size()) {
        if (!weekDays[position].isHighlighted) {
            ++position;
            continue;
        }
        const std::size_t first = position;
        while (position < weekDays.size() && weekDays[position].isHighlighted) {
            ++position;
        }
        bands.emplace_back(static_cast<double>(first) * cellSize + weekNumbersWidth, cellSize,
                           static_cast<double>(position - first) * cellSize, 6 * cellSize);
    }
    return bands;
}

CalendarView::CalendarView(const CalendarViewModel& viewModel, rx::Observer<std::optional<TimePoint>> hoverObserver,
                           rx::Observer<TimePoint> clickObserver, rx::Observer<TimePoint> doubleClickObserver,
                           QWidget* parent) :
      QWidget(parent),
      hoverObserver_(std::move(hoverObserver)), clickObserver_(std::move(clickObserver)),
      doubleClickObserver_(std::move(doubleClickObserver)), corner_(new QWidget(this)) {
    corner_->installEventFilter(this);
    setUpBindings(viewModel);
    layOutCells();
}

void CalendarView::setUpBindings(const CalendarViewModel& viewModel) {
    rx::qt::bind(viewModel.cellSize(), this, [this](double size) {
        cellSize_ = size;
        layOutCells();
    });
    const auto scaling = viewModel.calendarScaling();
    for (std::size_t column = 0; column < headers_.size(); ++column) {
        const auto title = viewModel.weekDays() |
                           rx::map([column](const std::vector<WeekDay>& days) { return days.at(column).title; });
        headers_[column] = new WeekDayCellView(title, scaling, this);
        headers_[column]->installEventFilter(this);
    }
    // The week numbers are written in the digits of the days' locale.
    const auto calendar = viewModel.cellViewModelsObservable() |
                          rx::compactMap([](const std::vector<CalendarCellViewModel>& cells) {
                              return cells.empty() ? std::nullopt : std::optional<Calendar>(cells.front().calendar);
                          }) |
                          rx::distinctUntilChanged();
    for (std::size_t row = 0; row < weekNumberCells_.size(); ++row) {
        // Hidden numbers keep their last value.
        const auto weekNumber =
            viewModel.weekNumbers() | rx::compactMap([row](const std::optional<std::vector<int>>& numbers) {
                return numbers ? std::optional<int>(numbers->at(row)) : std::nullopt;
            });
        const auto number = rx::combineLatest(weekNumber, calendar,
                                              [](int week, const Calendar& days) { return numberText(week, days); }) |
                            rx::distinctUntilChanged();
        weekNumberCells_[row] = new WeekNumberCellView(number, scaling, this);
        weekNumberCells_[row]->installEventFilter(this);
    }
    for (std::size_t n = 0; n < dayCells_.size(); ++n) {
        const auto cell = viewModel.cellViewModelsObservable() |
                          rx::map([n](const std::vector<CalendarCellViewModel>& cells) { return cells.at(n); }) |
                          rx::distinctUntilChanged() | rx::shareReplay();
        dayCells_[n] = new CalendarCellView(cell, hoverObserver_, clickObserver_, doubleClickObserver_, scaling, this);
    }
    rx::qt::bind(viewModel.weekNumbers(), this, [this](const std::optional<std::vector<int>>& numbers) {
        weekNumbersShown_ = numbers.has_value();
        layOutCells();
    });
    rx::qt::bind(viewModel.weekNumbersWidth(), this, [this](double width) {
        weekNumbersWidth_ = width;
        layOutCells();
    });
    const auto bands =
        rx::combineLatest(viewModel.weekNumbersWidth(), viewModel.weekDays(), viewModel.cellSize(), makeHighlightBands);
    rx::qt::bind(bands, this, [this](const std::vector<QRectF>& made) {
        bands_ = made;
        update();
    });
}

QRectF CalendarView::dayCellRect(std::size_t index) const {
    const auto column = static_cast<double>(index % 7);
    const auto row = static_cast<double>(index / 7 + 1);
    return QRectF(weekNumberColumnWidth() + column * cellSize_, row * cellSize_, cellSize_, cellSize_);
}

QSize CalendarView::sizeHint() const {
    return QSize(static_cast<int>(std::lround(weekNumberColumnWidth() + 7 * cellSize_)),
                 static_cast<int>(std::lround(7 * cellSize_)));
}

void CalendarView::layOutCells() {
    if (dayCells_.back() == nullptr) {
        return; // the sizes arrive while the cells are being made; the constructor lays them out after
    }
    const double w0 = weekNumberColumnWidth();
    corner_->setGeometry(pixelRect(QRectF(0, 0, w0, cellSize_)));
    corner_->setVisible(weekNumbersShown_);
    for (std::size_t column = 0; column < headers_.size(); ++column) {
        headers_[column]->setGeometry(
            pixelRect(QRectF(w0 + static_cast<double>(column) * cellSize_, 0, cellSize_, cellSize_)));
    }
    for (std::size_t row = 0; row < weekNumberCells_.size(); ++row) {
        weekNumberCells_[row]->setGeometry(
            pixelRect(QRectF(0, static_cast<double>(row + 1) * cellSize_, w0, cellSize_)));
        weekNumberCells_[row]->setVisible(weekNumbersShown_);
    }
    for (std::size_t n = 0; n < dayCells_.size(); ++n) {
        dayCells_[n]->setGeometry(pixelRect(dayCellRect(n)));
    }
    setFixedSize(sizeHint());
    update();
}

void CalendarView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(bandColor());
    for (const auto& band : bands_) {
        painter.drawRoundedRect(band, bandRadius, bandRadius);
    }
}

void CalendarView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    leftDayArea();
}

bool CalendarView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter) {
        leftDayArea(); // over a header, a week number or the corner
    }
    return QWidget::eventFilter(watched, event);
}

void CalendarView::leftDayArea() { hoverObserver_.onNext(std::nullopt); }

} // namespace vantor::grid::view
