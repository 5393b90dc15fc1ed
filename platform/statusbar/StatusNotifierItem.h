#pragma once

#include <memory>

#include <QMenu>
#include <QPointer>

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>

#include "platform/statusbar/DBusMenu.h"
#include "platform/statusbar/StatusBar.h"
#include "platform/statusbar/StatusNotifierTypes.h"

namespace vantor::statusbar {

class StatusNotifierItem;

// The org.kde.StatusNotifierItem interface of one item, as a panel's tray reads it.
class StatusNotifierItemAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(vantor::statusbar::SniPixmaps IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ emptyName)
    Q_PROPERTY(vantor::statusbar::SniPixmaps OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ emptyName)
    Q_PROPERTY(vantor::statusbar::SniPixmaps AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(vantor::statusbar::SniToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)
    Q_PROPERTY(QString XAyatanaLabel READ label)
    Q_PROPERTY(QString XAyatanaLabelGuide READ label)

public:
    StatusNotifierItemAdaptor(QObject* exported, StatusNotifierItem& item);

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const;
    QString title() const;
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    QString iconName() const { return {}; }
    SniPixmaps iconPixmap() const;
    QString emptyName() const { return {}; }
    SniPixmaps noPixmaps() const { return {}; }
    SniToolTip toolTip() const;
    bool itemIsMenu() const { return false; }
    QDBusObjectPath menu() const;
    QString label() const;

public slots:
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void ContextMenu(int x, int y);
    void Scroll(int delta, const QString& orientation);

signals:
    void NewTitle();
    void NewIcon();
    void NewToolTip();
    void NewStatus(const QString& status);
    void XAyatanaNewLabel(const QString& label, const QString& guide);

private:
    StatusNotifierItem& item_;
};

// A status item shown by a desktop panel's tray: our own StatusNotifierItem on its own
// connection to the session bus, registered with the watcher, and registered again
// whenever a watcher appears (a restarted panel).
class StatusNotifierItem final : public StatusItem {
    Q_OBJECT

public:
    StatusNotifierItem(const QString& autosaveName, QString applicationName);
    ~StatusNotifierItem() override;

    void setImage(const QImage& image) override;
    void setText(const QString& text) override;
    void setLength(std::optional<int> length) override;
    void setVisible(bool visible) override;
    bool isVisible() const override { return visible_; }
    QRect screenRect() const override { return lastClick_; }
    void setCustomView(QWidget* view) override;
    void setMenu(QMenu* menu) override;
    void setIconSquares(const QList<QImage>& squares) override;

    // The well-known name this item owns on the bus while visible.
    const QString& serviceName() const { return serviceName_; }

private:
    friend class StatusNotifierItemAdaptor;

    // Registers the item in a later turn, once, whatever else changes in this one.
    void publish();
    void publishNow();
    void withdraw();
    void registerWithWatcher();
    void clicked(QPoint point, bool left);
    // Signals a new icon when what the tray is offered differs from what it was offered before.
    void tellIfIconChanged(const SniPixmaps& published);
    // What the tray shows as the item's menu: the item's own, headed by an entry that does what
    // a left click does where the tray's left click shows the menu instead.
    void exportMenu();
    // Where a popover opened from that entry hangs.
    QPoint menuEntryPoint() const;

    QString applicationName_;
    QString serviceName_;
    QDBusConnection connection_;
    std::unique_ptr<QObject> exported_;
    StatusNotifierItemAdaptor* adaptor_; // owned by exported_
    DBusMenu menu_;
    QDBusServiceWatcher watcherWatch_;
    QImage image_;
    QList<QImage> squares_;
    QString text_;
    bool visible_ = false;
    bool publishPending_ = false;
    bool registered_ = false;
    // Told at each registration from the watcher's process; icon-only until known.
    bool hostShowsLabels_ = false;
    bool hostShowsMenuOnLeftClick_ = false;
    QPointer<QMenu> ownMenu_;
    // The item's own menu headed by the left-click entry, for such a tray.
    std::unique_ptr<QMenu> headedMenu_;
    QRect lastClick_;
};

} // namespace vantor::statusbar
