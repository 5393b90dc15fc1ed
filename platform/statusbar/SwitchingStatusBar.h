#pragma once

#include <functional>
#include <memory>

#include <QDBusServiceWatcher>
#include <QObject>
#include <QTimer>

#include "platform/statusbar/StatusBar.h"

namespace vantor::statusbar {

// A status bar whose items live in a tray while one is there and in the bar window while
// none is. Each item keeps what it was told (image, text, view, menu, visibility) and tells
// it again to the back end it moves to.
class SwitchingStatusBar final : public QObject, public StatusBar {
    Q_OBJECT

public:
    using BackEndMaker = std::function<std::unique_ptr<StatusBar>()>;

    // Follows the tray watcher on the session bus.
    explicit SwitchingStatusBar(StatusBarOptions options);
    // Made with the given back ends, starting in the tray when `trayPresent`; trayAppeared()
    // and trayLeft() drive it.
    SwitchingStatusBar(StatusBarOptions options, BackEndMaker makeTray, BackEndMaker makeBar, bool trayPresent);
    ~SwitchingStatusBar() override;

    std::unique_ptr<StatusItem> makeItem(const QString& autosaveName) override;
    QString kind() const override;

    // A tray came: the items move into it at once.
    void trayAppeared();
    // The tray went: the items move to the bar window unless a tray comes within the grace time.
    void trayLeft();
    // The grace after trayLeft() is over (its timer says so): the items move to the bar window
    // unless a tray came meanwhile.
    void trayStayedAway();

    struct Shared;

private:
    void moveTo(bool tray);

    std::shared_ptr<Shared> shared_;
    std::unique_ptr<QDBusServiceWatcher> watcher_;
    QTimer grace_;
    bool awaitingTray_ = false;
};

} // namespace vantor::statusbar
