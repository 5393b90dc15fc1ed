#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include <QDir>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace vantor::tests {

// A desktop users have (xfce4-panel, lxqt-panel, sway with waybar, GNOME Shell, KDE Plasma),
// running headless as an ordinary user with private buses, through the `desktop-session`
// script beside this file. Programs run as that user in the session; the screen is read
// with the desktop's own screenshot tool and clicked with its own pointer (xdotool on X11).
// The constructor returns once the desktop's panel and tray host are up (std::runtime_error
// when they do not come); the destructor ends the session and every program in it.
//
//     UserDesktop desktop("sway");
//     QProcess& app = desktop.start(program, {});
//     desktop.click({1300, 12}, 1);
//     QImage screen = desktop.screenshot();
class UserDesktop {
public:
    explicit UserDesktop(const QString& name, std::chrono::seconds startTimeout = std::chrono::seconds(120));
    ~UserDesktop();
    UserDesktop(const UserDesktop&) = delete;
    UserDesktop& operator=(const UserDesktop&) = delete;

    const QString& name() const { return name_; }
    // The session's folder, owned by the desktop's user; its home is `home()`.
    QString folder() const { return dir_.path(); }
    QString home() const { return dir_.filePath(QStringLiteral("home")); }
    QSize screenSize() const { return screen_; }
    // The session's variables (DISPLAY, WAYLAND_DISPLAY, DBUS_SESSION_BUS_ADDRESS, XDG_*).
    const QProcessEnvironment& environment() const { return environment_; }

    // Copies a program into the session (its user may not reach the build folder) and
    // returns where it is now.
    QString install(const QString& program) const;
    // Gives the session's user every file written into the session's folder since.
    void handOver() const;

    // Starts a program in the session, stopped with it at the latest.
    QProcess& start(const QString& program, const QStringList& arguments = {});
    // Runs a program in the session and returns its standard output; empty when it failed.
    QString run(const QString& program, const QStringList& arguments, bool* succeeded = nullptr) const;
    // Calls a D-Bus method on the session bus with dbus-send; its printed reply, empty on failure.
    QString busCall(const QStringList& arguments) const;
    // The items the desktop's StatusNotifierWatcher knows; empty without one.
    QStringList registeredStatusNotifierItems() const;

    QImage screenshot() const;
    // A screenshot once two in a row are alike (the latest at the timeout).
    QImage stillScreenshot(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    void saveScreenshot(const QString& path) const;
    // Moves the desktop's pointer to the point and clicks the button there.
    void click(QPoint point, int button = 1) const;

private:
    QStringList asUser(const QString& program, const QStringList& arguments) const;
    void stop() noexcept;

    QString name_;
    QString user_; // empty when the tests do not run as root: the desktop runs as the tests' user
    QString script_;
    QTemporaryDir dir_{QDir::tempPath() + QStringLiteral("/vantor-desktop-XXXXXX")};
    QSize screen_;
    QProcessEnvironment environment_;
    std::unique_ptr<QProcess> session_;
    std::vector<std::unique_ptr<QProcess>> programs_;
};

// The relative luminance contrast of two colours (1 to 21), as readability guidelines
// measure text against its background.
double contrastRatio(QRgb a, QRgb b);

// The colour most pixels of the area have.
QRgb commonColour(const QImage& image, const QRect& area);

} // namespace vantor::tests
