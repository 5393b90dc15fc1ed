#include "grid/view/HeaderCellViews.h"

#include "controls/Fonts.h"
#include "controls/Palette.h"
#include "platform/rx/qt/Bind.h"

namespace vantor::grid::view {
namespace {

controls::Label* makeLabel(QWidget* parent) {
    auto* label = new controls::Label(parent); // owned by the parent
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, controls::systemColor(controls::SystemColor::secondaryLabel));
    label->setPalette(palette);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

void setFontSize(controls::Label* label, double size, bool bold) {
    QFont font = controls::fontOfSize(label->font(), size);
    font.setBold(bold);
    label->setFont(font);
}

} // namespace

WeekDayCellView::WeekDayCellView(rx::Observable<std::string> title, rx::Observable<double> calendarScaling,
                                 QWidget* parent) :
      QWidget(parent),
      label_(makeLabel(this)) {
    rx::qt::bind(title, this, [this](const std::string& text) { label_->setText(QString::fromStdString(text)); });
    rx::qt::bind(calendarScaling, this, [this](double s) { setFontSize(label_, 11 * s, true); });
}

void WeekDayCellView::resizeEvent(QResizeEvent*) { label_->setGeometry(rect()); }

WeekNumberCellView::WeekNumberCellView(rx::Observable<std::string> weekNumber, rx::Observable<double> calendarScaling,
                                       QWidget* parent) :
      QWidget(parent),
      label_(makeLabel(this)) {
    rx::qt::bind(weekNumber, this,
                 [this](const std::string& number) { label_->setText(QString::fromStdString(number)); });
    rx::qt::bind(calendarScaling, this, [this](double s) { setFontSize(label_, 10 * s, false); });
}

void WeekNumberCellView::resizeEvent(QResizeEvent*) { label_->setGeometry(rect().translated(-2, 0)); }

} // namespace vantor::grid::view
