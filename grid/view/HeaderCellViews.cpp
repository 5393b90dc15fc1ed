#include "grid/view/HeaderCellViews.h"

#include "grid/view/BindOnMain.h"
#include "grid/view/GridColors.h"

namespace vantor::grid::view {
namespace {

QLabel* makeLabel(QWidget* parent) {
    auto* label = new QLabel(parent); // owned by the parent
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, secondaryLabelColor(parent->palette()));
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

void setFontSize(QLabel* label, double size, bool bold) {
    QFont font = label->font();
    font.setPointSizeF(size);
    font.setBold(bold);
    label->setFont(font);
}

} // namespace

WeekDayCellView::WeekDayCellView(rx::Observable<std::string> title, rx::Observable<double> calendarScaling,
                                 QWidget* parent)
    : QWidget(parent), label_(makeLabel(this)) {
    bind(title, this, [this](const std::string& text) { label_->setText(QString::fromStdString(text)); });
    bind(calendarScaling, this, [this](double s) { setFontSize(label_, 11 * s, true); });
}

void WeekDayCellView::resizeEvent(QResizeEvent*) { label_->setGeometry(rect()); }

WeekNumberCellView::WeekNumberCellView(rx::Observable<int> weekNumber, rx::Observable<double> calendarScaling,
                                       QWidget* parent)
    : QWidget(parent), label_(makeLabel(this)) {
    bind(weekNumber, this, [this](int number) { label_->setText(QString::number(number)); });
    bind(calendarScaling, this, [this](double s) { setFontSize(label_, 10 * s, false); });
}

void WeekNumberCellView::resizeEvent(QResizeEvent*) { label_->setGeometry(rect().translated(-2, 0)); }

} // namespace vantor::grid::view
