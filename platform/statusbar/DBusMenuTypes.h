#pragma once

#include <QDBusArgument>
#include <QDBusVariant>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace vantor::statusbar {

// The D-Bus shapes of the com.canonical.dbusmenu interface.

// One entry and, to the depth asked for, the entries below it, D-Bus "(ia{sv}av)": each
// child travels as a variant holding the same structure.
struct DBusMenuLayoutItem {
    int id = 0;
    QVariantMap properties;
    QList<DBusMenuLayoutItem> children;
};

// One entry's properties, D-Bus "(ia{sv})".
struct DBusMenuItem {
    int id = 0;
    QVariantMap properties;
};
using DBusMenuItemList = QList<DBusMenuItem>;

// Names of properties an entry no longer has, D-Bus "(ias)".
struct DBusMenuItemKeys {
    int id = 0;
    QStringList properties;
};
using DBusMenuItemKeysList = QList<DBusMenuItemKeys>;

// One event of EventGroup, D-Bus "(isvu)".
struct DBusMenuEvent {
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};
using DBusMenuEventList = QList<DBusMenuEvent>;

// A key sequence as the menu's "shortcut" property carries it, D-Bus "aas": one list of
// names per key, modifiers first, e.g. {{"Control", "q"}}.
using DBusMenuShortcut = QList<QStringList>;

void registerDBusMenuTypes();

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuLayoutItem& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuLayoutItem& item);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItem& item);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItem& item);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemKeys& keys);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemKeys& keys);
QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuEvent& event);
const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuEvent& event);

} // namespace vantor::statusbar

Q_DECLARE_METATYPE(vantor::statusbar::DBusMenuLayoutItem)
Q_DECLARE_METATYPE(vantor::statusbar::DBusMenuItem)
Q_DECLARE_METATYPE(vantor::statusbar::DBusMenuItemKeys)
Q_DECLARE_METATYPE(vantor::statusbar::DBusMenuEvent)
