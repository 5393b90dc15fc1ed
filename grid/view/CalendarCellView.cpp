#include "grid/view/CalendarCellView.h"

#include <cmath>

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "controls/Palette.h"
#include "controls/ViewEvents.h"
#include "core/dates/NumberText.h"
#include "grid/view/GridColors.h"
#include "grid/view/GridFonts.h"
#include "platform/rx/operators/Transform.h"
#include "platform/rx/qt/Bind.h"

namespace vantor::grid::view {
namespace {

constexpr double numberToDots = 2;
constexpr double dotSpacing = 2;
constexpr double borderRadius = 5;

} // namespace

CalendarCellView::CalendarCellView(rx::Observable<CalendarCellViewModel> viewModel,
                                   rx::Observer<std::optional<TimePoint>> hoverObserver,
                                   rx::Observer<TimePoint> clickObserver, rx::Observer<TimePoint> doubleClickObserver,
                                   rx::Observable<double> calendarScaling, QWidget* parent)
    : QWidget(parent), viewModel_(std::move(viewModel)), hoverObserver_(std::move(hoverObserver)), clickObserver_(std::move(clickObserver)),
      doubleClickObserver_(std::move(doubleClickObserver)), label_(new controls::Label(this)) {
    label_->setAlignment(Qt::AlignCenter);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    rx::qt::bind(calendarScaling, this, [this](double scaling) {
        if (scaling != scaling_) {
            scaling_ = scaling;
            label_->setFont(numberFont());
            layOutLabel();
            update();
        }
    });
    label_->setFont(numberFont());
    colorNumber();
    rx::qt::bind(viewModel_, this, [this](const CalendarCellViewModel& cell) { show(cell); }).disposedBy(disposeBag_);
    // Entering sends the day; leaving sends nothing, the grid clears the hover when the pointer
    // leaves the day area.
    rx::qt::bind(controls::hoverEvents(*this) | rx::filter([](bool entered) { return entered; }), this, [this](bool) {
        if (date_) {
            hoverObserver_.onNext(*date_);
        }
    });
}

void CalendarCellView::show(const CalendarCellViewModel& cell) {
    date_ = cell.date;
    bool changed = false;
    const auto text =
        QString::fromStdString(numberText(cell.calendar.component(CalendarComponent::day, cell.date), cell.calendar));
    if (text != label_->text()) {
        label_->setText(text);
    }
    if (cell.inMonth != inMonth_) {
        inMonth_ = cell.inMonth;
        colorNumber();
    }
    if (cell.borderColor() != border_) {
        border_ = cell.borderColor();
        changed = true;
    }
    std::vector<QColor> colors;
    for (const auto& color : cell.eventColors()) {
        colors.push_back(toQColor(color));
    }
    if (colors != dotColors_) {
        dotColors_ = std::move(colors);
        changed = true;
    }
    if (changed) {
        update();
    }
}

QFont CalendarCellView::numberFont() const {
    return fontOfSize(font(), 12 * scaling_, *this);
}

QRectF CalendarCellView::numberRect() const {
    const QFontMetricsF metrics(numberFont());
    const double blockHeight = metrics.height() + numberToDots + dotSide();
    const double top = (height() - blockHeight) / 2;
    return QRectF(0, top, width(), metrics.height());
}

std::vector<QRectF> CalendarCellView::dotRects() const {
    const double side = dotSide();
    const double available = width() - 2 * borderWidth();
    // Only the dots that fit inside the border; a day with many calendars shows the first ones.
    const auto fitting = static_cast<std::size_t>(std::max(0.0, std::floor((available + dotSpacing) / (side + dotSpacing))));
    const std::size_t count = std::min(dotColors_.size(), fitting);
    std::vector<QRectF> rects;
    if (count == 0) {
        return rects;
    }
    const double rowWidth = static_cast<double>(count) * side + static_cast<double>(count - 1) * dotSpacing;
    const double top = numberRect().bottom() + numberToDots;
    double x = (width() - rowWidth) / 2;
    for (std::size_t i = 0; i < count; ++i) {
        rects.emplace_back(x, top, side, side);
        x += side + dotSpacing;
    }
    return rects;
}

void CalendarCellView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    painter.setPen(Qt::NoPen);
    const auto rects = dotRects();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        painter.setBrush(dotColors_[i]);
        painter.drawRoundedRect(rects[i], dotSide() / 2, dotSide() / 2);
    }

    const QColor border = borderColor(border_);
    if (border.alpha() > 0) {
        const double inset = borderWidth() / 2;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(border, borderWidth()));
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), borderRadius, borderRadius);
    }
}

void CalendarCellView::colorNumber() {
    QColor number = controls::systemColor(controls::SystemColor::headerText);
    number.setAlphaF(static_cast<float>(numberAlpha()));
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, number);
    label_->setPalette(palette);
}

void CalendarCellView::resizeEvent(QResizeEvent*) { layOutLabel(); }

void CalendarCellView::layOutLabel() { label_->setGeometry(numberRect().toAlignedRect()); }

void CalendarCellView::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void CalendarCellView::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click && date_) {
        clickObserver_.onNext(*date_);
    }
}

// Qt's own handler would run mousePressEvent again, making the second click of a double
// click a third single click; the double click is delivered on its own instead.
void CalendarCellView::mouseDoubleClickEvent(QMouseEvent* event) {
    pressed_ = false;
    event->accept();
    if (event->button() == Qt::LeftButton && date_) {
        doubleClickObserver_.onNext(*date_);
    }
}

} // namespace vantor::grid::view
