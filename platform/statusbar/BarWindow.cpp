#include "platform/statusbar/BarWindow.h"

#include <array>
#include <cmath>
#include <cstdint>

#include <QGuiApplication>
#include <QHideEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <xcb/xcb.h>

#include "platform/statusbar/BarPlacement.h"
#include "platform/statusbar/XcbAtom.h"

namespace vantor::statusbar {

namespace {
constexpr int itemPadding = 6;
constexpr int imageTextGap = 4;
constexpr int imageSide = 16;

// A template (alpha-only) image in the ink; any other image as it is.
QImage tinted(const QImage& image, const QColor& ink) {
    if (image.format() != QImage::Format_Alpha8) {
        return image;
    }
    QImage shown = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    shown.setDevicePixelRatio(image.devicePixelRatio());
    QPainter tint(&shown);
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(shown.rect(), ink);
    return shown;
}

} // namespace

BarItemWidget::BarItemWidget(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this); // owned by this widget
    layout->setContentsMargins(0, 0, 0, 0);
}

void BarItemWidget::setImage(const QImage& image) {
    image_ = image;
    updateGeometry();
    update();
}

void BarItemWidget::setText(const QString& text) {
    text_ = text;
    updateGeometry();
    update();
}

BarItemWidget::~BarItemWidget() { releaseCustomView(); }

void BarItemWidget::releaseCustomView() {
    if (QWidget* view = customView_.data()) {
        layout()->removeWidget(view);
        view->hide();
        view->setParent(nullptr);
    }
    customView_ = nullptr;
}

void BarItemWidget::setWideImage(const QImage& image) {
    wideImage_ = image;
    updateGeometry();
    update();
}

void BarItemWidget::setCustomView(QWidget* view) {
    if (view == customView_.data()) {
        return;
    }
    releaseCustomView();
    customView_ = view;
    if (view != nullptr) {
        layout()->addWidget(view);
        // A view that was in a bar before went back hidden: it shows here again.
        view->show();
    }
    updateGeometry();
    update();
}

QSize BarItemWidget::sizeHint() const {
    if (customView_) {
        return QSize(customView_->sizeHint().width(), BarWindow::height);
    }
    int width = 2 * itemPadding;
    if (!wideImage_.isNull()) {
        return QSize(width + static_cast<int>(std::ceil(wideImage_.deviceIndependentSize().width())),
                     BarWindow::height);
    }
    if (!image_.isNull()) {
        width += imageSide;
    }
    if (!text_.isEmpty()) {
        width += fontMetrics().horizontalAdvance(text_) + (image_.isNull() ? 0 : imageTextGap);
    }
    return QSize(width, BarWindow::height);
}

void BarItemWidget::paintEvent(QPaintEvent*) {
    if (customView_) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QColor ink = palette().color(QPalette::WindowText);
    int x = itemPadding;
    if (!wideImage_.isNull()) {
        const QImage shown = tinted(wideImage_, ink);
        const QSizeF size = shown.deviceIndependentSize();
        painter.drawImage(QPointF(x, std::round((height() - size.height()) / 2)), shown);
        return;
    }
    if (!image_.isNull()) {
        const QImage shown = tinted(image_, ink);
        const QSize size = shown.size().scaled(QSize(imageSide, imageSide), Qt::KeepAspectRatio);
        painter.drawImage(QRect(QPoint(x, (height() - size.height()) / 2), size), shown);
        x += imageSide + imageTextGap;
    }
    if (!text_.isEmpty()) {
        painter.setPen(ink);
        painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, text_);
    }
}

void BarItemWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (!rect().contains(event->position().toPoint())) {
        return;
    }
    const QPoint point = event->globalPosition().toPoint();
    if (event->button() == Qt::LeftButton) {
        emit leftClicked(point);
    } else if (event->button() == Qt::RightButton) {
        emit rightClicked(point);
    }
}

BarWindow::BarWindow() :
      QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      row_(new QHBoxLayout(this)) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    setWindowTitle(QStringLiteral("Status bar"));
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
    row_->addStretch(1);
    followScreen(QGuiApplication::primaryScreen());
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, [this](QScreen* screen) {
        followScreen(screen);
        place();
    });
}

void BarWindow::followScreen(QScreen* screen) {
    disconnect(screenGeometry_);
    disconnect(screenArea_);
    if (screen == nullptr) {
        return;
    }
    // The usable area changes when a panel comes, goes or changes its size, and when the
    // window manager takes in this window's own reservation; place() tells them apart.
    screenGeometry_ = connect(screen, &QScreen::geometryChanged, this, &BarWindow::place);
    screenArea_ = connect(screen, &QScreen::availableGeometryChanged, this, &BarWindow::place);
}

void BarWindow::arrange(const QList<BarItemWidget*>& itemsLeftToRight) {
    while (row_->count() > 1) {
        delete row_->takeAt(1); // the widget stays; only its place goes
    }
    bool anyVisible = false;
    for (BarItemWidget* item : itemsLeftToRight) {
        row_->addWidget(item);
        anyVisible = anyVisible || !item->isHidden();
    }
    if (!anyVisible) {
        hide();
        return;
    }
    if (!isVisible()) {
        place(); // mapped in its place
        markAsDock();
        show();
    }
    place();
}

void BarWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    reserved_.reset();
}

void BarWindow::place() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect frame = barFrame(screen->geometry(), screen->availableGeometry(), reserved_, height);
    if (frame != geometry()) {
        setFixedSize(frame.size());
        move(frame.topLeft());
    }
    if (isVisible() && reserved_ != frame) {
        reserveStrip(frame);
    }
}

void BarWindow::markAsDock() {
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    // The type only takes when it is set after the native window exists and before it maps.
    const auto window = static_cast<xcb_window_t>(winId());
    xcb_connection_t* connection = x11->connection();
    const xcb_atom_t type = internAtom(connection, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t dock = internAtom(connection, "_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, type, XCB_ATOM_ATOM, 32, 1, &dock);
    xcb_flush(connection);
}

void BarWindow::reserveStrip(const QRect& frame) {
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    // Device pixels of the whole X screen: the strip at the top, from its left to its right end.
    const double scale = devicePixelRatioF();
    const auto left = static_cast<std::uint32_t>(std::max(0.0, std::round(frame.left() * scale)));
    const auto right = static_cast<std::uint32_t>(std::max(0.0, std::round((frame.right() + 1) * scale) - 1));
    const auto top = static_cast<std::uint32_t>(std::max(0.0, std::round((frame.bottom() + 1) * scale)));
    // left, right, top, bottom, then start and end of each: left_y, right_y, top_x, bottom_x.
    const std::array<std::uint32_t, 12> partial{0, 0, top, 0, 0, 0, 0, 0, left, right, 0, 0};
    xcb_connection_t* connection = x11->connection();
    const auto window = static_cast<xcb_window_t>(winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, internAtom(connection, "_NET_WM_STRUT_PARTIAL"),
                        XCB_ATOM_CARDINAL, 32, static_cast<std::uint32_t>(partial.size()), partial.data());
    const std::array<std::uint32_t, 4> strut{0, 0, top, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, internAtom(connection, "_NET_WM_STRUT"),
                        XCB_ATOM_CARDINAL, 32, static_cast<std::uint32_t>(strut.size()), strut.data());
    xcb_flush(connection);
    reserved_ = frame;
}

} // namespace vantor::statusbar
