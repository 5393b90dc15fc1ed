#include "grid/view/CalendarCellView.h"

#include <cmath>

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "controls/Fonts.h"
#include "controls/Palette.h"
#include "controls/ViewEvents.h"
#include "core/dates/NumberText.h"
#include "grid/view/GridColors.h"
#include "platform/rx/operators/Transform.h"
#include "platform/rx/qt/Bind.h"

namespace vantor::grid::view {
namespace {

constexpr double numberToDots = 2;
constexpr double dotSpacing = 2;
constexpr double crowdedDotSpacing = 1;
constexpr double borderRadius = 5;

} // namespace

CalendarCellView::CalendarCellView(rx::Observable<CalendarCellViewModel> viewModel,
                                   rx::Observer<std::optional<TimePoint>> hoverObserver,
                                   rx::Observer<TimePoint> clickObserver, rx::Observer<TimePoint> doubleClickObserver,
                                   rx::Observable<double> calendarScaling, QWidget* parent) :
      QWidget(parent),
      viewModel_(std::move(viewModel)), hoverObserver_(std::move(hoverObserver)),
      clickObserver_(std::move(clickObserver)), doubleClickObserver_(std::move(doubleClickObserver)),
      label_(new controls::Label(this)) {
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
            const std::optional<TimePoint> date = date_; // the cell's own field may change under the receivers
            hoverObserver_.onNext(date);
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
        layOutLabel(); // a second row of dots moves the number up
        changed = true;
    }
    if (changed) {
        update();
    }
}

QFont CalendarCellView::numberFont() const { return controls::fontOfSize(font(), 12 * scaling_); }

CalendarCellView::DotLayout CalendarCellView::dotLayout() const {
    DotLayout layout;
    const std::size_t wanted = dotColors_.size();
    if (wanted == 0) {
        return layout;
    }
    const double side = dotSide();
    const double available = width() - 2 * borderWidth();
    const auto fitting = [&](double spacing) {
        return static_cast<std::size_t>(std::max(0.0, std::floor((available + spacing) / (side + spacing))));
    };
    layout.spacing = dotSpacing;
    layout.perRow = fitting(dotSpacing);
    if (wanted > layout.perRow) {
        // A crowded day draws its dots closer, then in a second row; past that, the last
        // place says that more calendars have items that day.
        layout.spacing = crowdedDotSpacing;
        layout.perRow = fitting(crowdedDotSpacing);
        if (layout.perRow == 0) {
            return layout;
        }
        layout.rows = wanted > layout.perRow ? 2 : 1;
    }
    if (layout.perRow == 0) {
        return layout;
    }
    const std::size_t places = layout.perRow * layout.rows;
    layout.showsMore = wanted > places;
    layout.dots = layout.showsMore ? places - 1 : wanted;
    return layout;
}

bool CalendarCellView::dotsTakeTheDescent() const {
    if (dotLayout().rows == 2) {
        return true;
    }
    // A font with a tall line (Noto Sans, Cantarell) leaves no room below the number's
    // descent for a row of dots inside the border; day numbers have no descent to keep.
    const QFontMetricsF metrics(numberFont());
    return metrics.height() + numberToDots + dotSide() > height() - 2 * borderWidth();
}

QRectF CalendarCellView::numberRect() const {
    const QFontMetricsF metrics(numberFont());
    const DotLayout layout = dotLayout();
    const double rowsOfDots = layout.rows == 2 ? 2 * dotSide() + crowdedDotSpacing : dotSide();
    const double dotsBelow = numberToDots + rowsOfDots - (dotsTakeTheDescent() ? metrics.descent() : 0.0);
    const double block = metrics.height() + dotsBelow;
    // Centred, and never with the dots below the border.
    const double top = std::min((height() - block) / 2, height() - borderWidth() - block);
    return QRectF(0, top, width(), metrics.height());
}

double CalendarCellView::dotsTop() const {
    const QFontMetricsF metrics(numberFont());
    const QRectF number = numberRect();
    return (dotsTakeTheDescent() ? number.bottom() - metrics.descent() : number.bottom()) + numberToDots;
}

std::vector<QRectF> CalendarCellView::placesOfDots(std::size_t count) const {
    const DotLayout layout = dotLayout();
    std::vector<QRectF> rects;
    const double side = dotSide();
    double top = dotsTop();
    for (std::size_t placed = 0; placed < count;) {
        const std::size_t inRow = std::min(layout.perRow, count - placed);
        const double rowWidth = static_cast<double>(inRow) * side + static_cast<double>(inRow - 1) * layout.spacing;
        double x = (width() - rowWidth) / 2;
        for (std::size_t i = 0; i < inRow; ++i) {
            rects.emplace_back(x, top, side, side);
            x += side + layout.spacing;
        }
        placed += inRow;
        top += side + crowdedDotSpacing;
    }
    return rects;
}

std::vector<QRectF> CalendarCellView::dotRects() const {
    const DotLayout layout = dotLayout();
    auto places = placesOfDots(layout.dots + (layout.showsMore ? 1 : 0));
    if (layout.showsMore) {
        places.pop_back();
    }
    return places;
}

std::optional<QRectF> CalendarCellView::moreRect() const {
    const DotLayout layout = dotLayout();
    if (!layout.showsMore) {
        return std::nullopt;
    }
    return placesOfDots(layout.dots + 1).back();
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
    if (const auto more = moreRect()) {
        // A small plus in the number's colour.
        QColor sign = controls::systemColor(controls::SystemColor::headerText);
        sign.setAlphaF(0.8F);
        const double thickness = std::max(1.0, dotSide() / 3);
        const QPointF centre = more->center();
        painter.setBrush(sign);
        painter.drawRect(QRectF(more->left(), centre.y() - thickness / 2, more->width(), thickness));
        painter.drawRect(QRectF(centre.x() - thickness / 2, more->top(), thickness, more->height()));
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
        // A copy: the first receiver may move the month, and so this cell's date, before the
        // others read the click.
        const TimePoint date = *date_;
        clickObserver_.onNext(date);
    }
}

// Qt's own handler would run mousePressEvent again, making the second click of a double
// click a third single click; the double click is delivered on its own instead.
void CalendarCellView::mouseDoubleClickEvent(QMouseEvent* event) {
    pressed_ = false;
    event->accept();
    if (event->button() == Qt::LeftButton && date_) {
        const TimePoint date = *date_;
        doubleClickObserver_.onNext(date);
    }
}

} // namespace vantor::grid::view
