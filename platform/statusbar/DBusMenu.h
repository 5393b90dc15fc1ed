#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include "platform/statusbar/DBusMenuTypes.h"

class QAction;
class QMenu;

namespace vantor::statusbar {

// A QMenu as a com.canonical.dbusmenu object, the form in which a desktop panel's tray reads
// and shows a StatusNotifierItem's menu. The panel draws the menu itself from the layout;
// choosing an entry there triggers its QAction here. Each action keeps one entry id for as
// long as it lives (the menu itself is id 0); submenus are followed. Changes to the menu
// (actions added, removed or changed) reach the panel as LayoutUpdated and
// ItemsPropertiesUpdated. AboutToShow lets the menu's owner fill it (QMenu::aboutToShow) just
// before the panel shows it, and the panel's "closed" event sends QMenu::aboutToHide. Export
// it with `connection.registerObject(path, &dbusMenu, DBusMenu::exportOptions)`. Main thread
// only.
class DBusMenu final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)

public:
    static constexpr auto interfaceName = "com.canonical.dbusmenu";
    static constexpr QDBusConnection::RegisterOptions exportOptions =
        QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals | QDBusConnection::ExportAllProperties;

    // The menu may be none, or go before this object: the exported menu is then empty.
    explicit DBusMenu(QMenu* menu = nullptr);
    ~DBusMenu() override;

    QMenu* menu() const;
    void setMenu(QMenu* menu);

    uint version() const { return 3; }
    QString textDirection() const;
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

    // The layout's revision: it grows with every change of the menu's entries.
    uint revision() const { return revision_; }
    // The entry id of the action, assigned on first sight; none (-1) for no action.
    int idOf(QAction* action);

public slots:
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                   vantor::statusbar::DBusMenuLayoutItem& layout);
    vantor::statusbar::DBusMenuItemList GetGroupProperties(const QList<int>& ids, const QStringList& propertyNames);
    QDBusVariant GetProperty(int id, const QString& name);
    void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp);
    QList<int> EventGroup(const vantor::statusbar::DBusMenuEventList& events);
    bool AboutToShow(int id);
    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors);

signals:
    void LayoutUpdated(uint revision, int parent);
    void ItemsPropertiesUpdated(const vantor::statusbar::DBusMenuItemList& updatedProps,
                                const vantor::statusbar::DBusMenuItemKeysList& removedProps);
    void ItemActivationRequested(int id, uint timestamp);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* actionOf(int id) const;
    // The menu whose entries are the children of the entry: the menu for 0, an action's submenu.
    QMenu* menuOf(int id) const;
    void watch(QMenu* menu);
    QVariantMap propertiesOf(int id, const QStringList& names);
    DBusMenuLayoutItem layoutOf(int id, int depth, const QStringList& names);
    bool handleEvent(int id, const QString& eventId);
    void unknownEntry(int id);
    void scheduleFlush();
    // Sends what changed since the last flush; true when anything had.
    bool flush();

    QPointer<QMenu> menu_;
    QHash<QAction*, int> ids_;
    QHash<int, QPointer<QAction>> actions_;
    QList<QPointer<QMenu>> watched_;
    int nextId_ = 1;
    uint revision_ = 1;
    bool layoutChanged_ = false;
    QSet<int> changedEntries_;
    bool flushScheduled_ = false;
};

} // namespace vantor::statusbar
