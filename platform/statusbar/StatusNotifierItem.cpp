#include "platform/statusbar/StatusNotifierItem.h"

#include "platform/log/Log.h"
#include "platform/statusbar/TrayHost.h"

#include <algorithm>
#include <atomic>
#include <string>

#include <QApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <QtDebug>
#include <unistd.h>

#include "controls/ScreenInput.h"

namespace vantor::statusbar {

namespace {

constexpr auto itemPath = "/StatusNotifierItem";
constexpr auto menuPath = "/MenuBar";
// What the "Menu" property says when the item has no menu: the tray shows its own.
constexpr auto noMenuPath = "/NO_DBUSMENU";
constexpr auto watcherPath = "/StatusNotifierWatcher";
constexpr auto watcherInterface = "org.kde.StatusNotifierWatcher";

int nextItemNumber() {
    static std::atomic<int> number{0};
    return ++number;
}

// Template images take the text colour of the application's palette, which follows the
// desktop's theme and so, as a rule, the panel's.
QImage shownImage(const QImage& image) {
    if (image.format() != QImage::Format_Alpha8) {
        return image;
    }
    QImage painted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&painted);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(painted.rect(), QApplication::palette().color(QPalette::WindowText));
    return painted;
}

// A point that another process sends, in the X server's device pixels, in Qt's logical ones
// and on the screens, whatever the sender wrote.
QPoint fromHost(int x, int y) {
    const QPoint logical = controls::logicalScreenPoint(QPoint(x, y));
    return clampedToArea(logical.x(), logical.y(), screensArea());
}

} // namespace

StatusNotifierItemAdaptor::StatusNotifierItemAdaptor(QObject* exported, StatusNotifierItem& item) :
      QDBusAbstractAdaptor(exported), item_(item) {
    setAutoRelaySignals(false);
}

QString StatusNotifierItemAdaptor::id() const {
    return item_.applicationName_ + QLatin1Char('-') + item_.autosaveName();
}

QString StatusNotifierItemAdaptor::title() const { return item_.applicationName_; }

SniPixmaps StatusNotifierItemAdaptor::iconPixmap() const {
    // A tray that squares icons shows the squares, which say on their own what the label
    // says; one that shows labels shows the image beside the label. Never nothing while
    // there is something to show.
    const bool squares = !item_.squares_.isEmpty() && (!item_.hostShowsLabels_ || item_.image_.isNull());
    if (squares) {
        SniPixmaps pixmaps;
        for (const QImage& square : item_.squares_) {
            pixmaps.append(toSniPixmap(shownImage(square)));
        }
        return pixmaps;
    }
    if (item_.image_.isNull()) {
        return {};
    }
    return {toSniPixmap(shownImage(item_.image_))};
}

SniToolTip StatusNotifierItemAdaptor::toolTip() const {
    return SniToolTip{QString(), {}, item_.text_.isEmpty() ? item_.applicationName_ : item_.text_, QString()};
}

QDBusObjectPath StatusNotifierItemAdaptor::menu() const {
    return QDBusObjectPath(QLatin1String(item_.menu_.menu() != nullptr ? menuPath : noMenuPath));
}

QString StatusNotifierItemAdaptor::label() const { return item_.text_; }

// The point comes from another process, in the X server's device pixels: it is taken to
// Qt's logical ones, as the item's rectangle and the popover placed below it, and kept on the
// screens.
void StatusNotifierItemAdaptor::Activate(int x, int y) { item_.clicked(fromHost(x, y), true); }

// A middle click (xfce4-panel's tray sends it so): nothing, as for every other button.
void StatusNotifierItemAdaptor::SecondaryActivate(int, int) {}

void StatusNotifierItemAdaptor::ContextMenu(int x, int y) { item_.clicked(fromHost(x, y), false); }

void StatusNotifierItemAdaptor::Scroll(int, const QString&) {}

StatusNotifierItem::StatusNotifierItem(const QString& autosaveName, QString applicationName) :
      StatusItem(autosaveName), applicationName_(std::move(applicationName)),
      serviceName_(QStringLiteral("org.kde.StatusNotifierItem-%1-%2").arg(::getpid()).arg(nextItemNumber())),
      connection_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, serviceName_)),
      exported_(std::make_unique<QObject>()), adaptor_(new StatusNotifierItemAdaptor(exported_.get(), *this)),
      watcherWatch_(QLatin1String(watcherInterface), connection_, QDBusServiceWatcher::WatchForRegistration) {
    registerSniTypes();
    connect(&watcherWatch_, &QDBusServiceWatcher::serviceRegistered, this, [this] {
        if (registered_) {
            registerWithWatcher();
        }
    });
}

StatusNotifierItem::~StatusNotifierItem() {
    withdraw();
    QDBusConnection::disconnectFromBus(serviceName_);
}

void StatusNotifierItem::setImage(const QImage& image) {
    const SniPixmaps published = adaptor_->iconPixmap();
    image_ = image;
    tellIfIconChanged(published);
}

void StatusNotifierItem::setIconSquares(const QList<QImage>& squares) {
    const SniPixmaps published = adaptor_->iconPixmap();
    squares_ = squares;
    tellIfIconChanged(published);
}

void StatusNotifierItem::tellIfIconChanged(const SniPixmaps& published) {
    // A tray reads the whole item again at every signal: only a picture that shows otherwise is told.
    const SniPixmaps now = adaptor_->iconPixmap();
    const auto same = [](const SniPixmap& a, const SniPixmap& b) {
        return a.width == b.width && a.height == b.height && a.argb == b.argb;
    };
    if (!std::equal(now.begin(), now.end(), published.begin(), published.end(), same)) {
        emit adaptor_->NewIcon();
    }
}

void StatusNotifierItem::setText(const QString& text) {
    if (text_ == text) {
        return;
    }
    text_ = text;
    if (headedMenu_ && !headedMenu_->actions().isEmpty()) {
        headedMenu_->actions().front()->setText(text_.isEmpty() ? applicationName_ : text_);
    }
    // The title is the application's name: it does not change with the text.
    emit adaptor_->XAyatanaNewLabel(text_, text_);
    emit adaptor_->NewToolTip();
}

void StatusNotifierItem::setLength(std::optional<int>) {}

void StatusNotifierItem::setCustomView(QWidget*) {}

void StatusNotifierItem::setMenu(QMenu* menu) {
    ownMenu_ = menu;
    exportMenu();
}

QPoint StatusNotifierItem::menuEntryPoint() const {
    // The tray tells no point with a menu entry: the item's latest click, else the top right
    // of the usable area, where that tray's top bar keeps its items.
    if (lastClick_.isValid()) {
        return lastClick_.topLeft();
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
    return area.isEmpty() ? QPoint() : QPoint(area.right(), area.top());
}

void StatusNotifierItem::exportMenu() {
    QMenu* menu = ownMenu_.data();
    std::unique_ptr<QMenu> previous = std::move(headedMenu_);
    if (menu != nullptr && hostShowsMenuOnLeftClick_) {
        // The entry repeats the item's label: for the main item today's date, which opens the
        // month; for a next item its event, which opens the details.
        headedMenu_ = std::make_unique<QMenu>();
        QAction* leftClick = headedMenu_->addAction(text_.isEmpty() ? applicationName_ : text_);
        connect(leftClick, &QAction::triggered, this, [this] { clicked(menuEntryPoint(), true); });
        headedMenu_->addSeparator();
        headedMenu_->addActions(menu->actions());
        menu = headedMenu_.get();
    }
    const bool hadMenu = menu_.menu() != nullptr;
    menu_.setMenu(menu);
    if (previous) {
        previous.release()->deleteLater(); // its entry may be the one being chosen now
    }
    if (registered_ && hadMenu != (menu != nullptr)) {
        // Trays read the "Menu" property when the item registers: register it anew.
        withdraw();
        publish();
    }
}

void StatusNotifierItem::setVisible(bool visible) {
    if (visible == visible_) {
        return;
    }
    visible_ = visible;
    if (visible) {
        publish();
    } else {
        withdraw();
    }
}

void StatusNotifierItem::publish() {
    if (publishPending_) {
        return;
    }
    publishPending_ = true;
    QTimer::singleShot(0, this, [this] {
        publishPending_ = false;
        if (visible_ && !registered_) {
            publishNow();
        }
    });
}

void StatusNotifierItem::publishNow() {
    const std::string name = autosaveName().toStdString();
    if (!connection_.isConnected()) {
        log::warning("Status item " + name + ": no session bus");
        return;
    }
    if (!connection_.registerObject(QLatin1String(itemPath), exported_.get(), QDBusConnection::ExportAdaptors)) {
        log::warning("Status item " + name + ": cannot export " + itemPath);
    }
    if (!connection_.registerObject(QLatin1String(menuPath), &menu_, DBusMenu::exportOptions)) {
        log::warning("Status item " + name + ": cannot export " + menuPath);
    }
    if (!connection_.registerService(serviceName_)) {
        log::warning("Status item " + name + ": cannot own " + serviceName_.toStdString());
    }
    registered_ = true;
    registerWithWatcher();
}

void StatusNotifierItem::withdraw() {
    if (!connection_.isConnected() || !registered_) {
        return;
    }
    registered_ = false;
    // The watcher drops an item when its name leaves the bus.
    connection_.unregisterService(serviceName_);
    connection_.unregisterObject(QLatin1String(itemPath));
    connection_.unregisterObject(QLatin1String(menuPath));
}

void StatusNotifierItem::registerWithWatcher() {
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(watcherInterface), QLatin1String(watcherPath),
                                       QLatin1String(watcherInterface), QStringLiteral("RegisterStatusNotifierItem"));
    call << serviceName_;
    const QString host = trayWatcherProcessName(connection_);
    hostShowsLabels_ = trayShowsLabels(host);
    if (hostShowsMenuOnLeftClick_ != trayShowsMenuOnLeftClick(host)) {
        hostShowsMenuOnLeftClick_ = !hostShowsMenuOnLeftClick_;
        exportMenu();
    }
    connection_.asyncCall(call);
}

void StatusNotifierItem::clicked(QPoint point, bool left) {
    lastClick_ = QRect(point, QSize(1, 1));
    if (left) {
        emit leftClicked(point);
    } else {
        emit rightClicked(point);
    }
}

std::unique_ptr<StatusBar> makeTrayStatusBar(StatusBarOptions options) {
    class TrayStatusBar final : public StatusBar {
    public:
        explicit TrayStatusBar(StatusBarOptions options) : options_(std::move(options)) {}
        std::unique_ptr<StatusItem> makeItem(const QString& autosaveName) override {
            return std::make_unique<StatusNotifierItem>(autosaveName, options_.applicationName);
        }
        QString kind() const override { return QStringLiteral("tray"); }

    private:
        StatusBarOptions options_;
    };
    return std::make_unique<TrayStatusBar>(std::move(options));
}

} // namespace vantor::statusbar
