#include "shell/next/view/NextEventView.h"

#include <algorithm>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include "controls/Label.h"
#include "controls/Palette.h"
#include "platform/rx/operators/CombineLatest.h"
#include "platform/rx/operators/Filtering.h"
#include "platform/rx/qt/Bind.h"

namespace vantor {
namespace {

constexpr int stripHeight = 20;
constexpr int spacing = 4;

QColor toQColor(const Color& c) {
    return QColor::fromRgbF(float(c.red()), float(c.green()), float(c.blue()), float(c.alpha()));
}

// The rounded strip: paints its background colour (clear by default) with corners of 4 and
// reports its width.
class Strip final : public QWidget {
public:
    explicit Strip(rx::BehaviorSubject<double> width) : width_(std::move(width)) {}
    void setBackground(const QColor& color) {
        background_ = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (background_.alpha() == 0) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 4, 4);
        painter.fillPath(path, background_);
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        width_.onNext(event->size().width());
    }

private:
    rx::BehaviorSubject<double> width_;
    QColor background_ = Qt::transparent;
};

// The colour bar, 3 by 16 with corners of 1.5: filled, or a 1-point outline.
class ColorBar final : public QWidget {
public:
    void apply(EventBarStyle style, const QColor& color) {
        style_ = style;
        color_ = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        if (style_ == EventBarStyle::filled) {
            path.addRoundedRect(QRectF(rect()), 1.5, 1.5);
            painter.fillPath(path, color_);
        } else {
            // The border lies inside the bar, as a layer's border does.
            path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 1.5, 1.5);
            painter.strokePath(path, QPen(color_, 1));
        }
    }

private:
    EventBarStyle style_ = EventBarStyle::filled;
    QColor color_ = Qt::transparent;
};

// A label that gives way first: it may shrink to nothing and then cuts its text at the tail.
class TailTruncatingLabel final : public controls::Label {
public:
    QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
        painter.drawText(contentsRect(), int(alignment()), shown);
    }
};

} // namespace

NextEventView::NextEventView(NextEventViewModel& viewModel, QWidget* parent) :
      QWidget(parent), viewModel_(viewModel), colorBar_(new ColorBar), nextEventTitle_(new TailTruncatingLabel),
      nextEventTime_(new controls::Label), nextEventView_(new Strip(stripWidth_)) {
    widthObservable_ =
        rx::combineLatest(viewModel_.hasEvent(), stripWidth_.asObservable(),
                          [](bool hasEvent, double width) { return hasEvent ? std::max(width - 10, 0.0) : 0.0; }) |
        rx::distinctUntilChanged();
    setUpLayout();
    setUpBindings();
}

NextEventView::~NextEventView() = default;

void NextEventView::setUpLayout() {
    auto* strip = new QHBoxLayout(nextEventView_);
    strip->setSpacing(spacing);
    // The flexible spacers at both ends: one spacing inside the strip's edges.
    strip->setContentsMargins(spacing, 0, spacing, 0);
    nextEventView_->setFixedHeight(stripHeight);

    strip->addWidget(colorBar_, 0, Qt::AlignVCenter);
    strip->addWidget(nextEventTitle_, 1, Qt::AlignVCenter);
    strip->addWidget(nextEventTime_, 0, Qt::AlignVCenter);

    colorBar_->setFixedSize(3, stripHeight - 4);

    static_cast<controls::Label*>(nextEventTitle_)->forceVibrancy = false;
    applyHeaderTextColor();
    nextEventTitle_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Half a point below the centre, as the title's baseline sits.
    nextEventTitle_->setContentsMargins(0, 1, 0, 0);
    nextEventTitle_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    QFont timeFont = nextEventTime_->font();
    timeFont.setPixelSize(11);
    nextEventTime_->setFont(timeFont);
    nextEventTime_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The countdown never gives way; the title does.
    nextEventTime_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* pin = new QHBoxLayout(this);
    pin->setContentsMargins(0, 0, 0, 0);
    pin->setSpacing(0);
    pin->addWidget(nextEventView_);
    setHidden(true);
}

void NextEventView::setUpBindings() {
    auto* bar = static_cast<ColorBar*>(colorBar_);
    rx::qt::bind(
        rx::combineLatest(viewModel_.barStyle(), viewModel_.barColor(),
                          [](EventBarStyle style, const Color& color) { return std::make_pair(style, color); }),
        this, [bar](const std::pair<EventBarStyle, Color>& value) { bar->apply(value.first, toQColor(value.second)); });
    auto* strip = static_cast<Strip*>(nextEventView_);
    rx::qt::bind(viewModel_.backgroundColor(), this,
                 [strip](const Color& color) { strip->setBackground(toQColor(color)); });
    rx::qt::bind(viewModel_.title(), this, [this](const std::string& text) {
        nextEventTitle_->setText(QString::fromStdString(text));
        updateGeometry();
    });
    rx::qt::bind(viewModel_.time(), this, [this](const std::string& text) {
        nextEventTime_->setText(QString::fromStdString(text));
        updateGeometry();
    });
    rx::qt::bind(viewModel_.hasEvent(), this, [this](bool hasEvent) {
        hasEvent_ = hasEvent;
        updateShown();
    });
}

void NextEventView::applyHeaderTextColor() {
    const QColor color = controls::systemColor(controls::SystemColor::headerText);
    for (QLabel* label : {nextEventTitle_, nextEventTime_}) {
        QPalette header = label->palette();
        header.setColor(QPalette::WindowText, color);
        label->setPalette(header);
    }
}

bool NextEventView::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // The desktop's theme changed while running: the texts take its colour.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
        applyHeaderTextColor();
    }
    // A widget hides when it changes parent, after this event: decide once that is done.
    if (event->type() == QEvent::ParentChange) {
        QMetaObject::invokeMethod(
            this, [this] { updateShown(); }, Qt::QueuedConnection);
    }
    return handled;
}

void NextEventView::updateShown() {
    const bool shown = hasEvent_ && parentWidget() != nullptr;
    if (shown == isHidden()) setHidden(!shown);
}

} // namespace vantor
