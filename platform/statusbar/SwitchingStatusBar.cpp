#include "platform/statusbar/SwitchingStatusBar.h"

#include "platform/statusbar/TrayHost.h"

#include <algorithm>
#include <vector>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <QtDebug>

namespace vantor::statusbar {

namespace {
class SwitchingItem;
} // namespace

// What the bar and its items share; an item may outlive the bar and then keeps its state only.
struct SwitchingStatusBar::Shared {
    BackEndMaker makeTray;
    BackEndMaker makeBar;
    std::unique_ptr<StatusBar> tray;
    std::unique_ptr<StatusBar> bar;
    bool onTray = false;
    std::vector<SwitchingItem*> items;

    StatusBar& current() {
        std::unique_ptr<StatusBar>& backEnd = onTray ? tray : bar;
        if (!backEnd) {
            backEnd = onTray ? makeTray() : makeBar();
        }
        return *backEnd;
    }
};

namespace {

class SwitchingItem final : public StatusItem {
public:
    SwitchingItem(const QString& autosaveName, const std::shared_ptr<SwitchingStatusBar::Shared>& shared) :
          StatusItem(autosaveName), shared_(shared) {
        shared->items.push_back(this);
        attach(shared->current());
    }
    ~SwitchingItem() override {
        if (const auto shared = shared_.lock()) {
            std::erase(shared->items, this);
        }
    }

    // Leaves the back end it is on; its place goes with it (a view comes back unplaced).
    void detach() { current_.reset(); }

    // Tells everything again to an item of the back end.
    void attach(StatusBar& backEnd) {
        current_ = backEnd.makeItem(autosaveName());
        connect(current_.get(), &StatusItem::leftClicked, this, &StatusItem::leftClicked);
        connect(current_.get(), &StatusItem::rightClicked, this, &StatusItem::rightClicked);
        current_->setImage(image_);
        current_->setText(text_);
        current_->setIconSquares(squares_);
        current_->setWideImage(wideImage_);
        // The view first: where it sizes the item, a length told before it would fix the item
        // at a width from the back end it left.
        current_->setCustomView(view_.data());
        current_->setLength(length_);
        current_->setMenu(menu_.data());
        current_->setVisible(visible_);
    }

    void setImage(const QImage& image) override {
        image_ = image;
        if (current_) current_->setImage(image);
    }
    void setText(const QString& text) override {
        text_ = text;
        if (current_) current_->setText(text);
    }
    void setIconSquares(const QList<QImage>& squares) override {
        squares_ = squares;
        if (current_) current_->setIconSquares(squares);
    }
    void setWideImage(const QImage& image) override {
        wideImage_ = image;
        if (current_) current_->setWideImage(image);
    }
    void setLength(std::optional<int> length) override {
        length_ = length;
        if (current_) current_->setLength(length);
    }
    void setVisible(bool visible) override {
        visible_ = visible;
        if (current_) current_->setVisible(visible);
    }
    bool isVisible() const override { return visible_; }
    QRect screenRect() const override { return current_ ? current_->screenRect() : QRect(); }
    void setCustomView(QWidget* view) override {
        view_ = view;
        if (current_) current_->setCustomView(view);
    }
    void setMenu(QMenu* menu) override {
        menu_ = menu;
        if (current_) current_->setMenu(menu);
    }

private:
    std::weak_ptr<SwitchingStatusBar::Shared> shared_;
    std::unique_ptr<StatusItem> current_;
    QImage image_;
    QImage wideImage_;
    QList<QImage> squares_;
    QString text_;
    std::optional<int> length_;
    bool visible_ = false;
    QPointer<QWidget> view_;
    QPointer<QMenu> menu_;
};

} // namespace

SwitchingStatusBar::SwitchingStatusBar(StatusBarOptions options) :
      SwitchingStatusBar(
          options, [options] { return makeTrayStatusBar(options); },
          [options] { return makeBarWindowStatusBar(options); }, trayOnSessionBus()) {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    watcher_ = std::make_unique<QDBusServiceWatcher>(QLatin1String(statusNotifierWatcherService), bus,
                                                     QDBusServiceWatcher::WatchForOwnerChange);
    connect(watcher_.get(), &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                if (newOwner.isEmpty()) {
                    trayLeft();
                } else {
                    trayAppeared();
                }
            });
}

SwitchingStatusBar::SwitchingStatusBar(StatusBarOptions options, BackEndMaker makeTray, BackEndMaker makeBar,
                                       bool trayPresent) :
      shared_(std::make_shared<Shared>()) {
    shared_->makeTray = std::move(makeTray);
    shared_->makeBar = std::move(makeBar);
    shared_->onTray = trayPresent;
    grace_.setSingleShot(true);
    grace_.setInterval(options.trayGrace);
    connect(&grace_, &QTimer::timeout, this, &SwitchingStatusBar::trayStayedAway);
}

SwitchingStatusBar::~SwitchingStatusBar() {
    // The items may stay a little longer; they leave the back ends now.
    for (SwitchingItem* item : shared_->items) {
        item->detach();
    }
}

std::unique_ptr<StatusItem> SwitchingStatusBar::makeItem(const QString& autosaveName) {
    return std::make_unique<SwitchingItem>(autosaveName, shared_);
}

QString SwitchingStatusBar::kind() const { return shared_->current().kind(); }

void SwitchingStatusBar::trayAppeared() {
    awaitingTray_ = false;
    grace_.stop();
    moveTo(true);
}

void SwitchingStatusBar::trayLeft() {
    if (shared_->onTray && !awaitingTray_) {
        awaitingTray_ = true;
        grace_.start();
    }
}

void SwitchingStatusBar::trayStayedAway() {
    if (!awaitingTray_) {
        return;
    }
    awaitingTray_ = false;
    grace_.stop();
    moveTo(false);
}

void SwitchingStatusBar::moveTo(bool tray) {
    if (shared_->onTray == tray) {
        return;
    }
    // Every item leaves the old back end before any enters the new one: a view has one place.
    for (SwitchingItem* item : shared_->items) {
        item->detach();
    }
    shared_->onTray = tray;
    StatusBar& backEnd = shared_->current();
    qInfo("The status items are now in the %s", tray ? "tray" : "bar window");
    for (SwitchingItem* item : shared_->items) {
        item->attach(backEnd);
    }
}

} // namespace vantor::statusbar
