#pragma once

#include <QByteArray>
#include <QDBusArgument>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QString>

namespace vantor::statusbar {

// The D-Bus shapes of the StatusNotifierItem interface.

// One pixmap: width, height and ARGB32 pixels in network byte order, D-Bus "(iiay)".
struct SniPixmap {
    int width = 0;
    int height = 0;
    QByteArray argb;
};
using SniPixmaps = QList<SniPixmap>;

// The tool tip, D-Bus "(sa(iiay)ss)": icon name, icon pixmaps, title, text.
struct SniToolTip {
    QString iconName;
    SniPixmaps pixmaps;
    QString title;
    QString text;
};

SniPixmap toSniPixmap(const QImage& image);
void registerSniTypes();

QDBusArgument& operator<<(QDBusArgument& argument, const SniPixmap& pixmap);
const QDBusArgument& operator>>(const QDBusArgument& argument, SniPixmap& pixmap);
QDBusArgument& operator<<(QDBusArgument& argument, const SniToolTip& toolTip);
const QDBusArgument& operator>>(const QDBusArgument& argument, SniToolTip& toolTip);

} // namespace vantor::statusbar

Q_DECLARE_METATYPE(vantor::statusbar::SniPixmap)
Q_DECLARE_METATYPE(vantor::statusbar::SniToolTip)
