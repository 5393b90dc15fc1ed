#include "platform/statusbar/BarWindow.h"

#include <cstdlib>
#include <cstring>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <xcb/xcb.h>

namespace vantor::statusbar {

namespace {
constexpr int itemPadding = 6;
constexpr int imageTextGap = 4;
constexpr int imageSide = 16;

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t result = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return result;
}
} // namespace

BarItemWidget::BarItemWidget(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this); // owned by this widget
    layout->setContentsMargins(0, 0, 0, 0);
}

void BarItemWidget::setImage(const QImage& image)
{
    image_ = image;
    updateGeometry();
    update();
}

void BarItemWidget::setText(const QString& text)
{
    text_ = text;
    updateGeometry();
    update();
}

void BarItemWidget::setCustomView(QWidget* view)
{
    delete customView_.data();
    customView_ = view;
    if (view != nullptr) {
        layout()->addWidget(view);
    }
    updateGeometry();
    update();
}

QSize BarItemWidget::sizeHint() const
{
    if (customView_) {
        return QSize(customView_->sizeHint().width(), BarWindow::height);
    }
    int width = 2 * itemPadding;
    if (!image_.isNull()) {
        width += imageSide;
    }
    if (!text_.isEmpty()) {
        width += fontMetrics().horizontalAdvance(text_) + (image_.isNull() ? 0 : imageTextGap);
    }
    return QSize(width, BarWindow::height);
}

void BarItemWidget::paintEvent(QPaintEvent*)
{
    if (customView_) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QColor ink = palette().color(QPalette::WindowText);
    int x = itemPadding;
    if (!image_.isNull()) {
        QImage shown = image_;
        if (shown.format() == QImage::Format_Alpha8) {
            shown = shown.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QPainter tint(&shown);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(shown.rect(), ink);
        }
        const QSize size = shown.size().scaled(QSize(imageSide, imageSide), Qt::KeepAspectRatio);
        painter.drawImage(QRect(QPoint(x, (height() - size.height()) / 2), size), shown);
        x += imageSide + imageTextGap;
    }
    if (!text_.isEmpty()) {
        painter.setPen(ink);
        painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, text_);
    }
}

void BarItemWidget::mouseReleaseEvent(QMouseEvent* event)
{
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

BarWindow::BarWindow()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus),
      row_(new QHBoxLayout(this))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    setWindowTitle(QStringLiteral("Status bar"));
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
    row_->addStretch(1);
}

void BarWindow::arrange(const QList<BarItemWidget*>& itemsLeftToRight)
{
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
    placeOnScreen();
    if (!isVisible()) {
        markAsDock();
        show();
    }
}

void BarWindow::placeOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->geometry();
    setFixedSize(area.width(), height);
    move(area.topLeft());
}

void BarWindow::markAsDock()
{
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    // The type only takes when it is set after the native window exists and before it maps.
    const auto window = static_cast<xcb_window_t>(winId());
    xcb_connection_t* connection = x11->connection();
    const xcb_atom_t type = atom(connection, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t dock = atom(connection, "_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, type, XCB_ATOM_ATOM, 32, 1, &dock);
    xcb_flush(connection);
}

} // namespace vantor::statusbar
