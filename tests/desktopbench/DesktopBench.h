#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace vantor::tests {

// A headless desktop for end-to-end tests: Xvfb, a private session bus, the xfwm4 window
// manager, xfce4-panel with a tray (a real StatusNotifierItem host) at the top edge, and
// the xfce4-notifyd notification server. The constructor starts them and waits until the
// panel's watcher and host are on the bus and the panel has been drawn and stands still
// (std::runtime_error when something does not come up); the destructor stops everything it
// started. Every wait is for a condition, bounded by a timeout that only a broken desktop
// reaches.
//
//     DesktopBench bench;                              // or DesktopBench({.panel = false})
//     QProcess& app = bench.start(programPath, {"--flag"});
//     bench.xdotool({"mousemove", "100", "10", "click", "1"});
//     bench.saveScreenshot("/tmp/desktop.png");
class DesktopBench {
public:
    static constexpr int panelHeight = 28; // as the seeded configuration says, by default

    struct Options {
        bool panel = true; // xfce4-panel and its tray; without it no watcher is on the bus
        bool notifications = true;
        int width = 1280;
        int height = 800;
        bool panelAtBottom = false;
        int panelSize = panelHeight;
        int trayIconSize = 22; // the size the tray squares icons to
    };

    DesktopBench();
    explicit DesktopBench(Options options);
    ~DesktopBench();
    DesktopBench(const DesktopBench&) = delete;
    DesktopBench& operator=(const DesktopBench&) = delete;

    // DISPLAY, DBUS_SESSION_BUS_ADDRESS, XDG_CONFIG_HOME, XDG_RUNTIME_DIR of this desktop,
    // QT_QPA_PLATFORM=xcb; the rest of the test's own environment.
    const QProcessEnvironment& environment() const { return environment_; }
    const QString& display() const { return display_; }
    const QString& busAddress() const { return busAddress_; }

    // Starts a program on this desktop; it is stopped with the bench at the latest.
    QProcess& start(const QString& program, const QStringList& arguments = {});
    // Runs xdotool on this desktop and returns its standard output; throws when it fails.
    QString xdotool(const QStringList& arguments) const;
    // Calls a D-Bus method with dbus-send on the private bus and returns its printed reply.
    QString busCall(const QStringList& arguments) const;
    // The items the panel's watcher knows, empty without a panel.
    QStringList registeredStatusNotifierItems() const;

    // An object a program shows, as the accessibility bus (AT-SPI) describes it: a widget's
    // role ("label", "push button", "menu item"), its text and its frame on the screen.
    struct Accessible {
        QString role;
        QString name;
        QRect frame;
    };
    // The objects the Qt program of that application name is showing now, depth first; empty
    // while it is not on the accessibility bus, or when an object went while they were read
    // (ask again). Qt puts a program there when it is started with
    // QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1; the bus itself is started on demand. Menus are
    // not in it: Qt leaves popups out.
    std::vector<Accessible> showingAccessibles(const QString& application) const;

    // Moves the pointer to the point and presses and releases the mouse button there.
    void click(QPoint point, int button = 1) const;

    // The panel's strip of the screen (at the top or the bottom edge).
    QRect panelArea() const;
    // Stops the panel (its tray's watcher leaves the bus) and starts it again; startPanel()
    // returns once a watcher and host are registered again.
    void stopPanel();
    void startPanel();

    QImage screenshot() const;
    // A screenshot taken once the screen stands still: two in a row alike. The latest one when
    // it still changes at the timeout.
    QImage stillScreenshot(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    bool saveScreenshot(const QString& path) const;

    // Where the panel shows tray items that were not in `before` (a still screenshot taken
    // before they came), once they stand still; none when nothing came within the timeout.
    std::optional<QRect> newTrayItems(const QImage& before,
                                      std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;

private:
    void startX();
    void startBus();
    void startDesktop();
    void waitForTray();
    void waitForPanelDrawn();
    QProcess& launch(const QString& program, const QStringList& arguments);
    void seedPanelConfiguration();
    void stopAll() noexcept;

    Options options_;
    QTemporaryDir home_;
    QString display_;
    QString busAddress_;
    QProcessEnvironment environment_;
    std::vector<std::unique_ptr<QProcess>> processes_; // in start order; stopped in reverse
    QProcess* panel_ = nullptr;                        // one of processes_
};

// The bounding box of the pixels that differ between two screenshots inside the area (all
// of it when their sizes differ).
QRect changedArea(const QImage& before, const QImage& after, const QRect& area);

// Saves a screenshot of the desktop for the test that is running now when it has failed,
// next to the test logs (the folder in VANTOR_TEST_LOG_DIR, else the working folder), and
// prints where. Call it at the end of a test, e.g. from TearDown().
void saveScreenshotOnFailure(const DesktopBench& bench);

} // namespace vantor::tests
