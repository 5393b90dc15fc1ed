// The application on a headless desktop: started over a small calendar folder, driven with
// xdotool like a user, looked at through its windows, screenshots and what it tells the
// accessibility bus.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QList>
#include <QLocale>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include "core/icons/DateSquare.h"
#include "tests/desktopbench/DesktopBench.h"

namespace vantor::tests {
namespace {

using namespace std::chrono_literals;

constexpr int screenWidth = 1280;

// Writes one event into the calendar folder: `properties` are the VEVENT's lines without
// the line ends.
void writeEvent(const QString& folder, const QString& fileName, const std::vector<std::string>& properties) {
    std::ofstream file((folder + QLatin1Char('/') + fileName).toStdString(), std::ios::binary);
    file << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\n";
    for (const std::string& property : properties) {
        file << property << "\r\n";
    }
    file << "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

std::string today() { return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toStdString(); }

// An event of today from `start` to `end` (local times, "hhmmss").
std::vector<std::string> eventToday(const std::string& uid, const std::string& start, const std::string& end,
                                    const std::string& title) {
    return {"UID:" + uid, "DTSTAMP:" + today() + "T080000Z", "DTSTART:" + today() + "T" + start,
            "DTEND:" + today() + "T" + end, "SUMMARY:" + title};
}

// The calendar folder of the fixture.
QString workFolder(const QString& root) { return root + QStringLiteral("/home/work"); }

// A calendar folder with a meeting late today, so the grid marks today.
void writeFixture(const QString& root) {
    const QString folder = workFolder(root);
    ASSERT_TRUE(QDir().mkpath(folder));
    std::vector<std::string> meeting = eventToday("meeting-1", "233000", "235500", "Team meeting");
    meeting.push_back("DESCRIPTION:https://zoom.us/j/123456");
    writeEvent(folder, QStringLiteral("meeting.ics"), meeting);
    std::ofstream(folder.toStdString() + "/displayname") << "Work\n";
}

class AppOnDesktop : public ::testing::Test {
protected:
    explicit AppOnDesktop(DesktopBench::Options options = {.panel = false}) : bench_(options) {}

    void SetUp() override {
        ASSERT_TRUE(calendars_.isValid());
        writeFixture(calendars_.path());
        // The About tab's update check asks a closed port on this machine, never the network.
        const QString settings =
            bench_.environment().value(QStringLiteral("XDG_CONFIG_HOME")) + QStringLiteral("/vantor-calendar");
        ASSERT_TRUE(QDir().mkpath(settings));
        writeSettings({});
    }
    void TearDown() override {
        saveScreenshotOnFailure(bench_);
        if (HasFailure() && app_ != nullptr) {
            std::cerr << "The application's own output:\n"
                      << app_->readAllStandardOutput().toStdString() << app_->readAllStandardError().toStdString();
        }
    }

    // The settings file, with these entries (JSON members) besides the update service's address.
    void writeSettings(const std::vector<std::string>& entries) const {
        const QString file = bench_.environment().value(QStringLiteral("XDG_CONFIG_HOME")) +
                             QStringLiteral("/vantor-calendar/settings.json");
        std::ofstream settings(file.toStdString());
        settings << R"({"update_service_address": "https://127.0.0.1:9/latest")";
        for (const std::string& entry : entries) {
            settings << ", " << entry;
        }
        settings << "}";
    }

    // Starts the application (the one built beside the tests, or the installed one that
    // VANTOR_TEST_INSTALLED_PROGRAM names), with the program arguments after the variables;
    // its widgets are on the accessibility bus (see showing()).
    QProcess& startApp(const QStringList& variables = {}, const QStringList& programArguments = {}) {
        QStringList arguments{QStringLiteral("VANTOR_CALENDAR_DIR=") + calendars_.path(),
                              QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1")};
        arguments.append(extraEnvironment_);
        arguments.append(variables);
        arguments.append(qEnvironmentVariable("VANTOR_TEST_INSTALLED_PROGRAM", QStringLiteral(VANTOR_APP_PROGRAM)));
        arguments.append(programArguments);
        app_ = &bench_.start(QStringLiteral("env"), arguments);
        return *app_;
    }

    // What the application shows now, as the accessibility bus says.
    std::vector<DesktopBench::Accessible> showing() const {
        return bench_.showingAccessibles(QStringLiteral("vantor-calendar"));
    }

    // The frame of the first shown object of the role and name, waiting up to the timeout.
    std::optional<QRect> shown(const QString& role, const QString& name,
                               std::chrono::milliseconds timeout = 15s) const {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        do {
            for (const DesktopBench::Accessible& object : showing()) {
                if (object.role == role && object.name == name) {
                    return object.frame;
                }
            }
            std::this_thread::sleep_for(100ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return std::nullopt;
    }

    // Of the texts, those that a shown label carries.
    QStringList shownLabels(const QStringList& texts) const {
        QStringList found;
        const std::vector<DesktopBench::Accessible> objects = showing();
        for (const QString& text : texts) {
            const bool isShown = std::any_of(objects.begin(), objects.end(), [&text](const auto& object) {
                return object.role == QLatin1String("label") && object.name == text;
            });
            if (isShown) {
                found.append(text);
            }
        }
        return found;
    }

    // Waits until, of the texts, exactly `expected` are shown as labels; returns the last ones found.
    QStringList waitForLabels(const QStringList& texts, const QStringList& expected,
                              std::chrono::milliseconds timeout = 15s) const {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        QStringList found;
        do {
            found = shownLabels(texts);
            if (found == expected) {
                break;
            }
            std::this_thread::sleep_for(100ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return found;
    }

    struct Window {
        QString id;
        QRect frame;
    };

    // The frame of the window, none once it is gone.
    std::optional<QRect> frameOf(const QString& id) const {
        QString shell;
        try {
            shell = bench_.xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
        } catch (const std::exception&) {
            return std::nullopt; // the window went after the search
        }
        int x = 0, y = 0, w = 0, h = 0;
        for (const QString& line : shell.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const auto pair = line.split(QLatin1Char('='));
            if (pair.size() != 2) {
                continue;
            }
            const int value = pair[1].toInt();
            if (pair[0] == QLatin1String("X")) x = value;
            if (pair[0] == QLatin1String("Y")) y = value;
            if (pair[0] == QLatin1String("WIDTH")) w = value;
            if (pair[0] == QLatin1String("HEIGHT")) h = value;
        }
        return QRect(x, y, w, h);
    }

    // The visible windows of the application.
    std::vector<Window> visibleWindows() const {
        std::vector<Window> found;
        QString ids;
        try {
            ids = bench_.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                                  QStringLiteral("vantor-calendar")});
        } catch (const std::exception&) {
            return found; // xdotool fails when nothing matches
        }
        for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const auto frame = frameOf(id.trimmed());
            if (frame && frame->width() > 1 && frame->height() > 1) {
                found.push_back({id.trimmed(), *frame});
            }
        }
        return found;
    }

    // The frame of a visible window that was not among `before`, waiting up to the timeout.
    std::optional<QRect> newWindow(const std::vector<Window>& before, std::chrono::milliseconds timeout = 15s) const {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        do {
            for (const Window& window : visibleWindows()) {
                const auto same = [&window](const Window& old) { return old.id == window.id; };
                if (std::none_of(before.begin(), before.end(), same)) {
                    return window.frame;
                }
            }
            std::this_thread::sleep_for(100ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return std::nullopt;
    }

    std::vector<QRect> windows() const {
        std::vector<QRect> frames;
        for (const Window& window : visibleWindows()) {
            frames.push_back(window.frame);
        }
        return frames;
    }

    // The popover: the visible window below the top edge, waiting up to the timeout.
    std::optional<QRect> popover(std::chrono::milliseconds timeout = 15s) const {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        do {
            for (const Window& window : visibleWindows()) {
                if (window.frame.top() > 5 && window.frame.height() > 100) {
                    popoverId_ = window.id;
                    return window.frame;
                }
            }
            std::this_thread::sleep_for(100ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return std::nullopt;
    }

    // Waits until the popover last found is closed and released (its window destroyed): the
    // item takes the next click only then, one popover per click.
    bool popoverGone(std::chrono::milliseconds timeout = 15s) const {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        do {
            if (!popover(0ms) && (popoverId_.isEmpty() || !frameOf(popoverId_))) {
                return true;
            }
            std::this_thread::sleep_for(100ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }

    void key(const QString& keys) const { bench_.xdotool({QStringLiteral("key"), keys}); }
    void click(int x, int y, int button = 1) const { bench_.click(QPoint(x, y), button); }

    // Waits until the area of the screen looks different from `before` (a still screenshot
    // of the same area) and stands still again.
    bool changes(const QRect& area, const QImage& before, std::chrono::milliseconds timeout = 15s) const {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        do {
            if (bench_.stillScreenshot().copy(area) != before) {
                return true;
            }
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }

    // Proves an absence as far as a test can: the screen has stood still for a while.
    void letItSettle() const {
        bench_.stillScreenshot();
        std::this_thread::sleep_for(1s);
        bench_.stillScreenshot();
    }

    DesktopBench bench_;
    QTemporaryDir calendars_;
    mutable QString popoverId_;
    QProcess* app_ = nullptr;      // owned by the bench
    QStringList extraEnvironment_; // NAME=value entries for the application
};

// The bar window along the top edge holds the main item; it shows the date's text.
std::optional<QRect> waitForBar(const AppOnDesktop& test, const std::function<std::vector<QRect>()>& windows) {
    (void)test;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    do {
        for (const QRect& frame : windows()) {
            if (frame.top() == 0 && frame.width() == screenWidth) {
                return frame;
            }
        }
        std::this_thread::sleep_for(100ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

bool hasInk(const QImage& image, const QRect& area) {
    const QRgb background = image.pixel(area.topLeft());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) != background) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(AppOnDesktop, MainItemOpensThePopoverThatKeysSteerAndCtrlQQuits) {
    QProcess& app = startApp();
    const std::optional<QRect> bar = waitForBar(*this, [this] { return windows(); });
    ASSERT_TRUE(bar) << "no bar window at the top edge";
    const QRect itemArea(screenWidth - 120, 0, 120, bar->height());
    ASSERT_TRUE(hasInk(bench_.stillScreenshot(), itemArea)) << "the main item shows no date";

    // A left click opens the popover below the item.
    click(screenWidth - 30, bar->height() / 2);
    const std::optional<QRect> opened = popover();
    ASSERT_TRUE(opened) << "no popover after a left click";
    EXPECT_GE(opened->top(), bar->bottom());
    EXPECT_GT(opened->width(), 150);
    EXPECT_GE(opened->right(), screenWidth - 200);

    // The arrows move the selection: the grid's pixels change.
    const QImage before = bench_.stillScreenshot().copy(*opened);
    key(QStringLiteral("Right"));
    EXPECT_TRUE(changes(*opened, before)) << "Right did not move the selection";

    // A click elsewhere closes it.
    click(300, 500);
    EXPECT_TRUE(popoverGone()) << "a click elsewhere left the popover open";

    // Pinned, it stays open on a click elsewhere.
    click(screenWidth - 30, bar->height() / 2);
    ASSERT_TRUE(popover()) << "the item took no second click after the first popover closed";
    // Its height once the list shows today's meeting: the list may come after the window.
    ASSERT_TRUE(shown(QStringLiteral("label"), QStringLiteral("Team meeting"))) << "the list shows no meeting today";
    letItSettle();
    const std::optional<QRect> again = popover();
    ASSERT_TRUE(again);
    // Tomorrow lists nothing, so the popover shrinks to the toolbar, whose pin at its left
    // end is then the popover's last row.
    key(QStringLiteral("Right"));
    letItSettle();
    const std::optional<QRect> shrunk = popover();
    ASSERT_TRUE(shrunk);
    EXPECT_LT(shrunk->height(), again->height()) << "the popover did not follow the list";
    const QRect pin(shrunk->left() + 8, shrunk->bottom() - 8 - 22, 22, 22);
    const QImage unpinned = bench_.stillScreenshot().copy(pin);
    click(pin.center().x(), pin.center().y());
    ASSERT_TRUE(changes(pin, unpinned)) << "the pin did not turn on";
    click(300, 500);
    letItSettle();
    EXPECT_TRUE(popover(0ms)) << "the pinned popover closed on a click elsewhere";

    // Ctrl+Q quits.
    click(again->center().x(), again->top() + 20);
    key(QStringLiteral("ctrl+q"));
    EXPECT_TRUE(app.waitForFinished(30000)) << "Ctrl+Q did not quit";
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
}

TEST_F(AppOnDesktop, ASecondClickOnTheBarsItemClosesThePopoverAndSoDoesCtrlW) {
    startApp();
    const std::optional<QRect> bar = waitForBar(*this, [this] { return windows(); });
    ASSERT_TRUE(bar) << "no bar window at the top edge";
    ASSERT_TRUE(hasInk(bench_.stillScreenshot(), QRect(screenWidth - 120, 0, 120, bar->height())))
        << "the main item shows no date";
    const QPoint item(screenWidth - 30, bar->height() / 2);

    click(item.x(), item.y());
    ASSERT_TRUE(popover()) << "no popover after a left click";
    click(item.x(), item.y());
    EXPECT_TRUE(popoverGone()) << "a second click on the item left the popover open";
    letItSettle();
    EXPECT_FALSE(popover(0ms)) << "the second click opened a new popover";

    click(item.x(), item.y());
    ASSERT_TRUE(popover()) << "the item took no click after the popover closed";
    key(QStringLiteral("ctrl+w"));
    EXPECT_TRUE(popoverGone()) << "Ctrl+W did not close the popover";
}

class AppInPanel : public AppOnDesktop {
protected:
    explicit AppInPanel(DesktopBench::Options options = {}) : AppOnDesktop(options) {}

    // Starts the application, waits for its item in the panel and opens the popover with a
    // left click on it; the popover's frame, none when a step failed (reported).
    std::optional<QRect> startAndOpenPopover(const QStringList& variables = {}) {
        const QImage before = bench_.stillScreenshot();
        startApp(variables);
        const std::optional<QRect> icon = bench_.newTrayItems(before);
        if (!icon) {
            ADD_FAILURE() << "the main item never appeared in the panel";
            return std::nullopt;
        }
        click(icon->center().x(), icon->center().y());
        const std::optional<QRect> opened = popover();
        if (!opened) {
            ADD_FAILURE() << "no popover after a left click on the tray item";
        }
        return opened;
    }

    // Right-clicks the popover's row of that title and chooses "Open", the first entry of its
    // menu, with the keys (Qt leaves menus out of the accessibility tree).
    void openFromRowMenu(const QString& title) {
        const std::optional<QRect> row = shown(QStringLiteral("label"), title);
        ASSERT_TRUE(row) << "the popover does not list " << title.toStdString();
        const std::vector<Window> before = visibleWindows();
        click(row->center().x(), row->center().y(), 3);
        const std::optional<QRect> menu = newWindow(before);
        ASSERT_TRUE(menu) << "no menu after a right click on the row";
        const QImage unhighlighted = bench_.stillScreenshot().copy(*menu);
        key(QStringLiteral("Tab"));
        ASSERT_TRUE(changes(*menu, unhighlighted)) << "Tab moved no highlight in the menu";
        key(QStringLiteral("Return"));
    }
};

// The item's service and object path on the bus, as the watcher lists it.
std::pair<QString, QString> serviceAndPath(const QString& registered) {
    const qsizetype slash = registered.indexOf(QLatin1Char('/'));
    if (slash < 0) {
        return {registered, QStringLiteral("/StatusNotifierItem")};
    }
    return {registered.left(slash), registered.mid(slash)};
}

// The strings of a status item's property as dbus-send prints them, one per line: the text
// of XAyatanaLabel, the title and text of ToolTip.
QString itemProperty(const DesktopBench& bench, const QString& registered, const QString& property) {
    const auto [service, path] = serviceAndPath(registered);
    const QString reply =
        bench.busCall({QStringLiteral("--dest=") + service, path, QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                       QStringLiteral("string:org.kde.StatusNotifierItem"), QStringLiteral("string:") + property});
    QStringList strings;
    auto matches = QRegularExpression(QStringLiteral("string \"(.*)\"")).globalMatch(reply);
    while (matches.hasNext()) {
        strings.append(matches.next().captured(1));
    }
    return strings.join(QLatin1Char('\n'));
}

TEST_F(AppInPanel, MainItemShowsTodayInThePanelOpensThePopoverAndItsMenuQuits) {
    const QImage before = bench_.stillScreenshot();
    QProcess& app = startApp();
    const std::optional<QRect> icon = bench_.newTrayItems(before);
    ASSERT_TRUE(icon) << "the main item never appeared in the panel";
    const QStringList items = bench_.registeredStatusNotifierItems();
    ASSERT_EQ(items.size(), 1);
    const auto [service, path] = serviceAndPath(items.front());

    // Its label (and tool tip) is today's date.
    const QString label = bench_.busCall(
        {QStringLiteral("--dest=") + service, path, QStringLiteral("org.freedesktop.DBus.Properties.Get"),
         QStringLiteral("string:org.kde.StatusNotifierItem"), QStringLiteral("string:XAyatanaLabel")});
    const QString day = QString::number(QDate::currentDate().day());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\b%1\\b").arg(day)).match(label).hasMatch())
        << "the label shows no " << day.toStdString() << ": " << label.toStdString();

    // A left click opens the popover below the item.
    click(icon->center().x(), icon->center().y());
    const std::optional<QRect> opened = popover();
    ASSERT_TRUE(opened) << "no popover after a left click on the tray item";
    EXPECT_GE(opened->top(), DesktopBench::panelHeight - 1) << "below the panel";
    EXPECT_GE(opened->right(), icon->left() - 1) << "at the item";
    EXPECT_LE(opened->right(), screenWidth);
    // Its header names this month (at least its short name) and year, in the bench's English.
    const QDate today = QDate::currentDate();
    const QString month = QLocale::c().monthName(today.month(), QLocale::ShortFormat);
    const QString year = QString::number(today.year());
    const auto titled = [&] {
        const std::vector<DesktopBench::Accessible> objects = showing();
        return std::any_of(objects.begin(), objects.end(), [&](const DesktopBench::Accessible& object) {
            return object.role == QLatin1String("label") && object.name.contains(month) && object.name.contains(year) &&
                   opened->contains(object.frame.center());
        });
    };
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (!titled() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
    }
    if (!titled()) {
        QStringList seen;
        for (const DesktopBench::Accessible& object : showing()) {
            seen.append(object.role + QLatin1Char(':') + object.name);
        }
        ADD_FAILURE() << "the popover shows no title with " << month.toStdString() << " " << year.toStdString()
                      << "; shown: " << seen.join(QStringLiteral(", ")).toStdString();
    }
    click(300, 500);
    ASSERT_TRUE(popoverGone()) << "a click elsewhere left the popover open";

    // A right click shows the menu with "Preferences" and "Quit", drawn by the panel.
    const QString layout =
        bench_.busCall({QStringLiteral("--dest=") + service, QStringLiteral("/MenuBar"),
                        QStringLiteral("com.canonical.dbusmenu.GetLayout"), QStringLiteral("int32:0"),
                        QStringLiteral("int32:-1"), QStringLiteral("array:string:label,type")});
    EXPECT_TRUE(layout.contains(QStringLiteral("\"Preferences\""))) << layout.toStdString();
    EXPECT_TRUE(layout.contains(QStringLiteral("\"Quit\""))) << layout.toStdString();
    EXPECT_LT(layout.indexOf(QStringLiteral("\"Preferences\"")), layout.indexOf(QStringLiteral("\"Quit\"")));
    const QImage closed = bench_.stillScreenshot();
    click(icon->center().x(), icon->center().y(), 3);
    const QRect below(0, DesktopBench::panelHeight, screenWidth, 800 - DesktopBench::panelHeight);
    QRect menu;
    for (int attempt = 0; attempt < 20 && menu.height() < 40; ++attempt) {
        menu = changedArea(closed, bench_.stillScreenshot(), below);
    }
    ASSERT_GE(menu.height(), 40) << "no menu of two entries below the panel";

    // Its last entry quits.
    key(QStringLiteral("Up"));
    key(QStringLiteral("Return"));
    EXPECT_TRUE(app.waitForFinished(30000)) << "choosing Quit in the panel's menu did not quit";
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
}

// Another start of the program while one runs (an autostart entry, a menu entry clicked
// again) ends with a line of its own, and the desktop keeps one set of items; a start with
// --toggle (a compositor's key binding) opens the popover of the running program and closes it.
TEST_F(AppInPanel, ASecondStartHandsOverInOneLineAndToggleOpensAndClosesThePopover) {
    const QImage before = bench_.stillScreenshot();
    QProcess& first = startApp();
    const std::optional<QRect> icon = bench_.newTrayItems(before);
    ASSERT_TRUE(icon) << "the main item never appeared in the panel";
    ASSERT_EQ(bench_.registeredStatusNotifierItems().size(), 1);

    const auto finished = [this](QProcess& process) {
        const bool ended = process.waitForFinished(30000);
        app_ = nullptr;
        return ended;
    };
    QProcess& second = startApp();
    ASSERT_TRUE(finished(second)) << "a second start keeps running";
    EXPECT_EQ(second.exitCode(), 0);
    const QString said = QString::fromUtf8(second.readAllStandardError());
    EXPECT_EQ(said.count(QLatin1Char('\n')), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("runs already"))) << said.toStdString();
    letItSettle();
    EXPECT_EQ(bench_.registeredStatusNotifierItems().size(), 1) << "a second set of items";
    EXPECT_EQ(first.state(), QProcess::Running);

    QProcess& open = startApp({}, {QStringLiteral("--toggle")});
    ASSERT_TRUE(finished(open));
    EXPECT_EQ(open.exitCode(), 0) << open.readAllStandardError().toStdString();
    const std::optional<QRect> opened = popover();
    ASSERT_TRUE(opened) << "--toggle opened no popover";
    EXPECT_GE(opened->top(), DesktopBench::panelHeight - 1) << "below the panel";

    QProcess& close = startApp({}, {QStringLiteral("--toggle")});
    ASSERT_TRUE(finished(close));
    EXPECT_EQ(close.exitCode(), 0) << close.readAllStandardError().toStdString();
    EXPECT_TRUE(popoverGone()) << "a second --toggle left the popover open";
    app_ = &first;
}

// Task bars list windows to switch to: the popover is part of its item and stays out of them
// (and out of pagers), and shows the application's icon wherever a desktop shows it.
TEST_F(AppInPanel, ThePopoverStaysOutOfTaskBarsAndPagersAndCarriesTheApplicationsIcon) {
    ASSERT_TRUE(startAndOpenPopover());
    ASSERT_FALSE(popoverId_.isEmpty());
    QProcess& xprop =
        bench_.start(QStringLiteral("xprop"), {QStringLiteral("-id"), popoverId_, QStringLiteral("_NET_WM_STATE"),
                                               QStringLiteral("_NET_WM_ICON")});
    ASSERT_TRUE(xprop.waitForFinished(10000));
    const QString properties = QString::fromUtf8(xprop.readAllStandardOutput());
    EXPECT_TRUE(properties.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"))) << properties.toStdString();
    EXPECT_TRUE(properties.contains(QStringLiteral("_NET_WM_STATE_SKIP_PAGER"))) << properties.toStdString();
    EXPECT_TRUE(properties.contains(QStringLiteral("Icon (")))
        << "no _NET_WM_ICON: " << properties.left(300).toStdString();
}

TEST_F(AppInPanel, SearchKeepsTheMatchingRowsAndEscapeBringsAllBack) {
    const QString folder = workFolder(calendars_.path());
    writeEvent(folder, QStringLiteral("coffee.ics"), eventToday("coffee-1", "120000", "121500", "Coffee chat"));
    writeEvent(folder, QStringLiteral("budget.ics"), eventToday("budget-1", "150000", "153000", "Budget review"));
    ASSERT_TRUE(startAndOpenPopover());
    // Of the day's rows only one has "budg", in any case, in its title, notes or link.
    const QStringList rows{QStringLiteral("Coffee chat"), QStringLiteral("Budget review"),
                           QStringLiteral("Team meeting")};
    ASSERT_EQ(waitForLabels(rows, rows), rows) << "the popover does not list today's rows";

    key(QStringLiteral("ctrl+f"));
    ASSERT_TRUE(shown(QStringLiteral("text"), QString())) << "Ctrl+F showed no search field";
    bench_.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("bUDg")});
    EXPECT_EQ(waitForLabels(rows, {QStringLiteral("Budget review")}), QStringList{QStringLiteral("Budget review")})
        << "the search does not keep just the row whose title matches";

    key(QStringLiteral("Escape"));
    EXPECT_EQ(waitForLabels(rows, rows), rows) << "Escape did not bring every row back";
    EXPECT_FALSE(shown(QStringLiteral("text"), QString(), 0ms)) << "the search field stayed after Escape";
    EXPECT_TRUE(popover(0ms)) << "Escape that ended the search closed the popover too";
}

// A click on a day of the next month, shown faded at the end of the grid, selects that day:
// the grid moves to its month and the list shows its item.
TEST_F(AppInPanel, AClickOnADayOfTheNextMonthShowsThatDaysList) {
    const QDate first = QDate::currentDate().addMonths(1).addDays(1 - QDate::currentDate().addMonths(1).day());
    const std::string day = first.toString(QStringLiteral("yyyyMMdd")).toStdString();
    writeEvent(workFolder(calendars_.path()), QStringLiteral("next-month.ics"),
               {"UID:next-month-1", "DTSTAMP:" + today() + "T080000Z", "DTSTART:" + day + "T100000",
                "DTEND:" + day + "T110000", "SUMMARY:Kick-off of the month"});
    const std::optional<QRect> opened = startAndOpenPopover();
    ASSERT_TRUE(opened);
    // Two day labels read "1": this month's first, and below it the next month's.
    std::optional<QRect> nextFirst;
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (!nextFirst && std::chrono::steady_clock::now() < deadline) {
        std::vector<QRect> ones;
        for (const DesktopBench::Accessible& object : showing()) {
            if (object.role == QLatin1String("label") && object.name == QLatin1String("1") &&
                opened->contains(object.frame.center())) {
                ones.push_back(object.frame);
            }
        }
        if (ones.size() == 2) {
            nextFirst = ones[0].top() > ones[1].top() ? ones[0] : ones[1];
        } else {
            std::this_thread::sleep_for(100ms);
        }
    }
    ASSERT_TRUE(nextFirst) << "the grid shows no first day of the next month";
    const QStringList row{QStringLiteral("Kick-off of the month")};
    EXPECT_TRUE(waitForLabels(row, {}, 1s).isEmpty()) << "the list shows today, not the next month";

    click(nextFirst->center().x(), nextFirst->center().y());
    EXPECT_EQ(waitForLabels(row, row), row) << "the list does not show the clicked day's item";
    const QString month = QLocale::c().monthName(first.month(), QLocale::ShortFormat);
    const auto titled = [&] {
        const std::vector<DesktopBench::Accessible> objects = showing();
        return std::any_of(objects.begin(), objects.end(), [&](const DesktopBench::Accessible& object) {
            return object.role == QLatin1String("label") && object.name.contains(month) &&
                   object.name.contains(QString::number(first.year()));
        });
    };
    EXPECT_TRUE(titled()) << "the grid did not move to " << month.toStdString();
}

TEST_F(AppInPanel, EventItemShowsTheComingEventsTitleAndCountdown) {
    writeSettings({R"("show_event_status_item": true)"});
    const QString folder = workFolder(calendars_.path());
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/meeting.ics"))); // the one coming event is ours
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(10 * 60);
    const auto utc = [](const QDateTime& time) {
        return time.toString(QStringLiteral("yyyyMMdd'T'hhmmss'Z'")).toStdString();
    };
    writeEvent(folder, QStringLiteral("review.ics"),
               {"UID:review-1", "DTSTAMP:" + utc(start.addDays(-1)), "DTSTART:" + utc(start),
                "DTEND:" + utc(start.addSecs(30 * 60)), "SUMMARY:Design review"});
    startApp();

    // A second item comes next to the main item.
    QStringList items;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while ((items = bench_.registeredStatusNotifierItems()).size() < 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_EQ(items.size(), 2) << "no second item on the bus: " << items.join(QLatin1Char(' ')).toStdString();

    // Its label and tool tip say the event's title and the minutes until it starts.
    const QRegularExpression titleAndCountdown(QStringLiteral("^Design review\\s+in (\\d+)m$"));
    QString label;
    for (const QString& item : items) {
        const QString text = itemProperty(bench_, item, QStringLiteral("XAyatanaLabel"));
        if (text.contains(QStringLiteral("Design review"))) {
            label = text;
            const QRegularExpressionMatch match = titleAndCountdown.match(label);
            ASSERT_TRUE(match.hasMatch()) << "the label is no title and countdown: " << label.toStdString();
            EXPECT_GE(match.captured(1).toInt(), 1);
            EXPECT_LE(match.captured(1).toInt(), 11) << "the event starts in 10 minutes";
            const QString toolTip = itemProperty(bench_, item, QStringLiteral("ToolTip"));
            EXPECT_TRUE(toolTip.split(QLatin1Char('\n')).filter(titleAndCountdown).size() == 1)
                << "the tool tip says no title and countdown: " << toolTip.toStdString();
        }
    }
    EXPECT_FALSE(label.isEmpty()) << "no item's label names the coming event";
}

// The lines of a calendar file, folded lines joined.
QStringList unfoldedLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QRegularExpression(QStringLiteral("\r?\n[ \t]")), QString());
    return text.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
}

// The ATTENDEE line of the address, empty when there is none.
QString attendeeLine(const QStringList& lines, const QString& address) {
    for (const QString& line : lines) {
        if (line.startsWith(QStringLiteral("ATTENDEE"), Qt::CaseInsensitive) &&
            line.endsWith(QStringLiteral(":mailto:") + address, Qt::CaseInsensitive)) {
            return line;
        }
    }
    return {};
}

TEST_F(AppInPanel, AcceptInARowsMenuAnswersTheInvitationInItsFile) {
    const QString folder = workFolder(calendars_.path());
    std::ofstream((folder + QStringLiteral("/addresses")).toStdString()) << "me@example.com\n";
    std::vector<std::string> invitation = eventToday("planning-1", "100000", "110000", "Roadmap planning");
    invitation.push_back("ORGANIZER;CN=Boss:mailto:boss@example.com");
    invitation.push_back("ATTENDEE;CN=Boss;PARTSTAT=TENTATIVE:mailto:boss@example.com");
    invitation.push_back("ATTENDEE;CN=Me;PARTSTAT=NEEDS-ACTION;RSVP=TRUE:mailto:me@example.com");
    const QString file = folder + QStringLiteral("/planning.ics");
    writeEvent(folder, QStringLiteral("planning.ics"), invitation);
    ASSERT_TRUE(startAndOpenPopover());

    // A right click on the row opens its menu at the click: "Open", then the answers not yet
    // given, "Accept" first. Qt leaves menus out of the accessibility tree, so the keys pick
    // the entry: Tab is the menu's own "next entry" key.
    const std::optional<QRect> row = shown(QStringLiteral("label"), QStringLiteral("Roadmap planning"));
    ASSERT_TRUE(row) << "the popover does not list the invitation";
    const std::vector<Window> before = visibleWindows();
    click(row->center().x(), row->center().y(), 3);
    const std::optional<QRect> menu = newWindow(before);
    ASSERT_TRUE(menu) << "no menu after a right click on the row";
    EXPECT_TRUE(menu->contains(row->center() + QPoint(1, 1))) << "the menu is not at the click";
    // Each Tab moves the highlight, so the menu has the keyboard.
    for (int entry = 0; entry < 2; ++entry) {
        const QImage highlighted = bench_.stillScreenshot().copy(*menu);
        key(QStringLiteral("Tab"));
        ASSERT_TRUE(changes(*menu, highlighted)) << "Tab moved no highlight in the menu";
    }
    key(QStringLiteral("Return"));

    // The file says so for the user's address, and only for it.
    QString mine;
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    do {
        mine = attendeeLine(unfoldedLines(file), QStringLiteral("me@example.com"));
        if (mine.contains(QStringLiteral("PARTSTAT=ACCEPTED"))) {
            break;
        }
        std::this_thread::sleep_for(100ms);
    } while (std::chrono::steady_clock::now() < deadline);
    EXPECT_TRUE(mine.contains(QStringLiteral("PARTSTAT=ACCEPTED")))
        << "the user's attendee line: " << mine.toStdString();
    EXPECT_FALSE(mine.contains(QStringLiteral("NEEDS-ACTION"))) << mine.toStdString();
    const QStringList lines = unfoldedLines(file);
    EXPECT_TRUE(attendeeLine(lines, QStringLiteral("boss@example.com")).contains(QStringLiteral("PARTSTAT=TENTATIVE")))
        << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("SUMMARY:Roadmap planning")))
        << lines.join(QLatin1Char('\n')).toStdString();
}

// The journey of a user through the popover, at the bench's scale and at twice it.
class PopoverJourney : public AppInPanel, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        AppInPanel::SetUp();
        extraEnvironment_.append(QStringLiteral("QT_SCALE_FACTOR=%1").arg(GetParam()));
        writeSettings({R"("global_shortcut_showMainPopover": "Ctrl+Alt+K")"});
        // An invitation on the first day of next month: its details have an options button.
        const QString folder = workFolder(calendars_.path());
        std::ofstream((folder + QStringLiteral("/addresses")).toStdString()) << "me@example.com\n";
        const std::string day = QDate::currentDate().addMonths(1).toString(QStringLiteral("yyyyMM01")).toStdString();
        writeEvent(folder, QStringLiteral("kickoff.ics"),
                   {"UID:kickoff-1", "DTSTAMP:" + today() + "T080000Z", "DTSTART:" + day + "T100000",
                    "DTEND:" + day + "T110000", "SUMMARY:Kickoff", "DESCRIPTION:Agenda at https://example.org/a",
                    "ORGANIZER;CN=Boss:mailto:boss@example.com",
                    "ATTENDEE;CN=Me;PARTSTAT=NEEDS-ACTION;RSVP=TRUE:mailto:me@example.com"});
    }

    // Accessible frames are in the units of the screen (device pixels) or logical ones: the
    // point to click for a frame, on the screen.
    QPoint onScreen(const QRect& frame, const QRect& window) const {
        // A frame inside the window's screen rectangle is in device pixels already.
        if (window.contains(frame.center())) {
            return frame.center();
        }
        return frame.center() * GetParam();
    }

    // The label of the next month's first day in the grid: the last "1" among the day cells.
    std::optional<QRect> nextMonthsFirst() const {
        std::optional<QRect> found;
        for (const DesktopBench::Accessible& object : showing()) {
            if (object.role == QLatin1String("label") && object.name == QLatin1String("1") &&
                (!found || object.frame.y() > found->y())) {
                found = object.frame;
            }
        }
        return found;
    }

    // The window last found as the popover is still shown where it was: found by its id, as a
    // menu or a details popover opened from it is a window of the same size class, listed
    // before it at times.
    bool stillOpen(const QRect& frame) const {
        letItSettle();
        const std::vector<Window> shownNow = visibleWindows();
        const auto it = std::find_if(shownNow.begin(), shownNow.end(),
                                     [this](const Window& window) { return window.id == popoverId_; });
        return it != shownNow.end() && it->frame.intersects(frame);
    }
};

TEST_P(PopoverJourney, NextMonthsDayDetailsAndItsMenuKeepThePopoverEscapeClosesEachAndAHeldShortcutOpensOnce) {
    const std::optional<QRect> opened = startAndOpenPopover();
    ASSERT_TRUE(opened);
    ASSERT_TRUE(shown(QStringLiteral("label"), QStringLiteral("Team meeting"))) << "the list shows no meeting today";

    // A day of the next month: the list shows that day.
    const std::optional<QRect> first = nextMonthsFirst();
    ASSERT_TRUE(first) << "no day 1 in the grid";
    const QPoint day = onScreen(*first, *opened);
    click(day.x(), day.y());
    // At twice the scale the accessibility bus leaves the list's rows out: there the row is
    // found by its place, the popover's last (looked at in screenshots).
    const bool rowsListed = GetParam() == 1;
    std::optional<QRect> row;
    if (rowsListed) {
        row = shown(QStringLiteral("label"), QStringLiteral("Kickoff"), 5s);
        EXPECT_TRUE(row) << "the list does not show the next month's first day (a click on a day of another month "
                            "selected another day: fixed with the grid's cell dates)";
    }
    ASSERT_TRUE(stillOpen(*opened)) << "a click on the grid closed the popover";
    if (!row) {
        // The grid shows next month now: the rest of the journey from its first day, clicked
        // among the month's own days.
        std::optional<QRect> inMonth;
        for (const DesktopBench::Accessible& object : showing()) {
            if (object.role == QLatin1String("label") && object.name == QLatin1String("1")) {
                inMonth = object.frame;
                break;
            }
        }
        ASSERT_TRUE(inMonth);
        const QPoint firstInMonth = onScreen(*inMonth, *opened);
        click(firstInMonth.x(), firstInMonth.y());
        if (rowsListed) {
            row = shown(QStringLiteral("label"), QStringLiteral("Kickoff"));
        } else {
            letItSettle();
            const std::optional<QRect> now = popover(0ms);
            ASSERT_TRUE(now);
            row = QRect(now->center().x() / GetParam(), (now->bottom() - 40) / GetParam(), 1, 1);
        }
        ASSERT_TRUE(row) << "the list does not show the first day of next month";
    }
    const std::optional<QRect> moved = popover(0ms);
    ASSERT_TRUE(moved);

    // Its row's details, a popover beside the main one.
    const std::vector<Window> before = visibleWindows();
    const QPoint rowPoint = onScreen(*row, *moved);
    click(rowPoint.x(), rowPoint.y());
    const std::optional<QRect> details = newWindow(before);
    ASSERT_TRUE(details) << "a click on the row opened no details";
    bench_.saveScreenshot(QStringLiteral("%1/journey-details-%2.png")
                              .arg(qEnvironmentVariable("VANTOR_TEST_LOG_DIR", QStringLiteral(".")))
                              .arg(GetParam()));

    // A click inside the details (its title) keeps both open.
    std::optional<QRect> title;
    for (const DesktopBench::Accessible& object : showing()) {
        if (object.role == QLatin1String("label") && object.name == QLatin1String("Kickoff") &&
            details->contains(onScreen(object.frame, *details))) {
            title = object.frame;
        }
    }
    if (!title && GetParam() != 1) {
        title = QRect((details->center().x()) / GetParam(), (details->top() + 24) / GetParam(), 1, 1);
    }
    ASSERT_TRUE(title) << "the details show no title";
    const QPoint titlePoint = onScreen(*title, *details);
    click(titlePoint.x(), titlePoint.y());
    EXPECT_TRUE(stillOpen(*moved)) << "a click in the details closed the main popover";
    EXPECT_TRUE(frameOf(visibleWindows().back().id)) << "the details closed";

    // Its options button opens its menu; the main popover stays.
    std::optional<QRect> options;
    for (const DesktopBench::Accessible& object : showing()) {
        if (object.role == QLatin1String("push button") && !object.name.isEmpty() &&
            details->contains(onScreen(object.frame, *details))) {
            options = object.frame;
        }
    }
    ASSERT_TRUE(options) << "the details show no options button";
    const std::vector<Window> withDetails = visibleWindows();
    const QPoint optionsPoint = onScreen(*options, *details);
    click(optionsPoint.x(), optionsPoint.y());
    const std::optional<QRect> menu = newWindow(withDetails);
    EXPECT_TRUE(menu) << "the options button opened no menu";
    EXPECT_TRUE(stillOpen(*moved)) << "opening the options menu closed the main popover";
    if (menu) {
        key(QStringLiteral("Escape")); // the menu goes
        letItSettle();
    }

    // Escape closes the details, then the popover.
    key(QStringLiteral("Escape"));
    letItSettle();
    EXPECT_EQ(visibleWindows().size(), before.size())
        << "Escape did not close the details (the details' own Escape key closes them)";
    EXPECT_TRUE(popover(0ms)) << "the first Escape closed the main popover too";
    key(QStringLiteral("Escape"));
    EXPECT_TRUE(popoverGone()) << "the second Escape did not close the popover (it went to the details left open)";
    if (!popoverGone(0ms)) {
        click(300, 500); // the rest of the journey starts with no popover
        ASSERT_TRUE(popoverGone());
    }

    // The global shortcut held for two seconds opens the popover once, at its release.
    QProcess hold;
    hold.setProcessEnvironment(bench_.environment());
    hold.start(QStringLiteral("xdotool"), {QStringLiteral("keydown"), QStringLiteral("ctrl+alt+k")});
    ASSERT_TRUE(hold.waitForFinished(10000));
    const auto heldUntil = std::chrono::steady_clock::now() + 2s;
    while (std::chrono::steady_clock::now() < heldUntil) {
        EXPECT_FALSE(popover(0ms)) << "the popover opened while the shortcut was held";
        std::this_thread::sleep_for(200ms);
    }
    bench_.xdotool({QStringLiteral("keyup"), QStringLiteral("k"), QStringLiteral("keyup"), QStringLiteral("ctrl+alt")});
    const std::optional<QRect> byShortcut = popover();
    ASSERT_TRUE(byShortcut) << "the released shortcut did not open the popover";
    EXPECT_TRUE(stillOpen(*byShortcut)) << "the popover opened and closed again";
}

class ScaledPanel : public AppInPanel, public ::testing::WithParamInterface<int> {};

TEST_P(ScaledPanel, TheShortcutBeforeAnyClickOpensAtThePanelsCornerAndAClickOnTheItemCloses) {
    writeSettings({R"("global_shortcut_showMainPopover": "Ctrl+Alt+K")"});
    extraEnvironment_.append(QStringLiteral("QT_SCALE_FACTOR=%1").arg(GetParam()));
    const QImage before = bench_.stillScreenshot();
    startApp();
    const std::optional<QRect> icon = bench_.newTrayItems(before);
    ASSERT_TRUE(icon) << "the main item never appeared in the panel";

    // No click yet: the popover hangs at the top right corner, below the panel.
    key(QStringLiteral("ctrl+alt+k"));
    const std::optional<QRect> byShortcut = popover();
    ASSERT_TRUE(byShortcut) << "the shortcut opened no popover";
    EXPECT_GE(byShortcut->top(), DesktopBench::panelHeight - 1);
    EXPECT_GE(byShortcut->right(), screenWidth - 2) << "not at the panel's corner";
    key(QStringLiteral("ctrl+alt+k"));
    ASSERT_TRUE(popoverGone()) << "the shortcut did not close the popover";

    // A click on the item opens it, the next click on the item closes it for good.
    click(icon->center().x(), icon->center().y());
    ASSERT_TRUE(popover()) << "no popover after a left click on the tray item";
    click(icon->center().x(), icon->center().y());
    EXPECT_TRUE(popoverGone()) << "a second click on the item left the popover open";
    letItSettle();
    EXPECT_FALSE(popover(0ms)) << "the second click opened a new popover";
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledPanel, ::testing::Values(1, 2),
                         [](const auto& scale) { return "scale" + std::to_string(scale.param); });

INSTANTIATE_TEST_SUITE_P(Scales, PopoverJourney, ::testing::Values(1, 2),
                         [](const auto& scale) { return "scale" + std::to_string(scale.param); });

// The status items on trays of every shape: the date readable in an icon-only tray at each
// icon size and panel edge, the next items without windows of their own and with menus the
// panel draws, and the bar window standing in while no tray is there.

// The fonts of this process for drawing the pictures the tray is compared with.
void ensureGuiApplication() {
    static int argc = 1;
    static char name[] = "app_desktop_tests";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance() == nullptr) {
        new QGuiApplication(argc, argv); // lives for the whole test program
    }
}

// Which cells of a `cells` x `cells` grid over the ink's bounding box hold ink.
std::vector<bool> inkGrid(const std::function<bool(int, int)>& isInk, const QRect& area, int cells = 20) {
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (isInk(x, y)) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    std::vector<bool> grid(static_cast<std::size_t>(cells * cells), false);
    if (box.isEmpty()) {
        return grid;
    }
    for (int row = 0; row < cells; ++row) {
        for (int column = 0; column < cells; ++column) {
            const int x = box.left() + (2 * column + 1) * box.width() / (2 * cells);
            const int y = box.top() + (2 * row + 1) * box.height() / (2 * cells);
            grid[static_cast<std::size_t>(row * cells + column)] = isInk(x, y);
        }
    }
    return grid;
}

double mismatch(const std::vector<bool>& a, const std::vector<bool>& b) {
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        differing += a[i] != b[i] ? 1 : 0;
    }
    return static_cast<double>(differing) / static_cast<double>(a.size());
}

// Whether a colour is the dark ink of the day number (the sheet's red band and its white
// paper are not).
bool isDigitInk(const QColor& colour) {
    return colour.alpha() > 110 && 0.299 * colour.red() + 0.587 * colour.green() + 0.114 * colour.blue() < 90;
}

// The digits' ink of a drawn square picture of the day number.
std::vector<bool> drawnDay(int day, int side, DateSquareFrame frame) {
    const QImage square = drawDateSquare(side, frame, std::to_string(day), "MON");
    return inkGrid([&square](int x, int y) { return isDigitInk(square.pixelColor(x, y)); }, square.rect());
}

struct TrayCase {
    const char* name;
    int iconSize;
    bool bottom;
    bool showIcon;
};

class AppInIconOnlyTray : public AppOnDesktop, public ::testing::WithParamInterface<TrayCase> {
protected:
    AppInIconOnlyTray() :
          AppOnDesktop(DesktopBench::Options{.panelAtBottom = GetParam().bottom,
                                             .panelSize = std::max(28, GetParam().iconSize + 8),
                                             .trayIconSize = GetParam().iconSize}) {}
};

// What the panel shows is read back from the screen, not from what the program publishes: its
// ink must be today's day number as the item draws it, not another day's.
TEST_P(AppInIconOnlyTray, TheTrayShowsTodaysDayNumber) {
    const TrayCase& c = GetParam();
    writeSettings({std::string(R"("status_item_icon_enabled": )") + (c.showIcon ? "true" : "false")});
    const QImage before = bench_.stillScreenshot();
    startApp();
    const std::optional<QRect> icon = bench_.newTrayItems(before);
    ASSERT_TRUE(icon) << "the main item never appeared in the panel";
    const QImage after = bench_.stillScreenshot();
    const QString shot =
        QStringLiteral("%1/tray-%2.png").arg(qEnvironmentVariable("VANTOR_TEST_LOG_DIR", QStringLiteral(".")), c.name);
    after.copy(bench_.panelArea().adjusted(bench_.panelArea().width() - 200, 0, 0, 0))
        .scaled(800, 4 * bench_.panelArea().height())
        .save(shot);
    EXPECT_GE(std::max(icon->width(), icon->height()), c.iconSize * 2 / 3) << "the date fills the tray's icon size";

    // The picture carries its own paper: its dark digits are what was not dark before.
    const auto isInk = [&](int x, int y) {
        return isDigitInk(after.pixelColor(x, y)) && !isDigitInk(before.pixelColor(x, y));
    };
    const std::vector<bool> shown = inkGrid(isInk, *icon);
    ensureGuiApplication();
    const DateSquareFrame frame = c.showIcon ? DateSquareFrame::sheet : DateSquareFrame::plain;
    const int today = QDate::currentDate().day();
    const double toToday = mismatch(shown, drawnDay(today, c.iconSize, frame));
    for (const int other : {today % 28 + 1, (today + 13) % 28 + 1}) {
        EXPECT_LT(toToday, mismatch(shown, drawnDay(other, c.iconSize, frame)))
            << "the tray looks more like day " << other << " than today (" << today << "); see " << shot.toStdString();
    }
    EXPECT_LT(toToday, 0.2) << "the tray's picture is not today's date; see " << shot.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    SizesAndEdges, AppInIconOnlyTray,
    ::testing::Values(TrayCase{"top16icon", 16, false, true}, TrayCase{"bottom16plain", 16, true, false},
                      TrayCase{"top22plain", 22, false, false}, TrayCase{"bottom22icon", 22, true, true},
                      TrayCase{"top32plain", 32, false, false}, TrayCase{"bottom32icon", 32, true, true}),
    [](const ::testing::TestParamInfo<TrayCase>& param) { return std::string(param.param.name); });

// The labels of a dbusmenu layout's entries that a keyboard reaches, in order: no separators,
// nothing disabled.
QStringList reachableEntries(const QString& layout) {
    QStringList entries;
    const QStringList chunks = layout.split(QRegularExpression(QStringLiteral("\n\\s*int32 \\d+\n")));
    const QRegularExpression label(QStringLiteral("string \"label\"\\s*variant\\s*string \"([^\"]*)\""));
    const QRegularExpression disabled(QStringLiteral("string \"enabled\"\\s*variant\\s*boolean false"));
    for (qsizetype i = 1; i < chunks.size(); ++i) {
        const QString& chunk = chunks[i];
        if (chunk.contains(QStringLiteral("\"separator\"")) || disabled.match(chunk).hasMatch()) {
            continue;
        }
        const QRegularExpressionMatch match = label.match(chunk);
        if (match.hasMatch()) {
            entries.append(match.captured(1));
        }
    }
    return entries;
}

// Where the panel shows pixels of a strong colour (the next items' squares).
QRect colouredArea(const QImage& screen, const QRect& area) {
    QRect found;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor color = screen.pixelColor(x, y);
            if (color.hsvSaturation() > 120 && color.value() > 80) {
                found |= QRect(x, y, 1, 1);
            }
        }
    }
    return found;
}

TEST_F(AppInPanel, NextItemsMapNoWindowAndTheirMenuInThePanelSkipsToTheNextCandidate) {
    writeSettings({R"("show_event_status_item": true)"});
    const QString folder = workFolder(calendars_.path());
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/meeting.ics")));
    std::ofstream((folder + QStringLiteral("/color")).toStdString()) << "#D03030\n";
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto utc = [](const QDateTime& time) {
        return time.toString(QStringLiteral("yyyyMMdd'T'hhmmss'Z'")).toStdString();
    };
    writeEvent(folder, QStringLiteral("review.ics"),
               {"UID:review-1", "DTSTAMP:" + utc(now), "DTSTART:" + utc(now.addSecs(10 * 60)),
                "DTEND:" + utc(now.addSecs(40 * 60)), "SUMMARY:Design review"});
    writeEvent(folder, QStringLiteral("retro.ics"),
               {"UID:retro-1", "DTSTAMP:" + utc(now), "DTSTART:" + utc(now.addSecs(50 * 60)),
                "DTEND:" + utc(now.addSecs(80 * 60)), "SUMMARY:Retro"});
    const QImage before = bench_.stillScreenshot();
    startApp();
    QStringList items;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while ((items = bench_.registeredStatusNotifierItems()).size() < 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_EQ(items.size(), 2) << items.join(QLatin1Char(' ')).toStdString();
    QString eventItem;
    for (const QString& item : items) {
        if (itemProperty(bench_, item, QStringLiteral("XAyatanaLabel")).startsWith(QStringLiteral("Design review"))) {
            eventItem = item;
        }
    }
    ASSERT_FALSE(eventItem.isEmpty()) << "no item names the coming event";
    ASSERT_TRUE(bench_.newTrayItems(before));
    letItSettle();
    EXPECT_TRUE(windows().empty()) << "a window of ours is mapped besides the tray's items";

    // The event's item is the square of the calendar's colour.
    const QImage shown = bench_.stillScreenshot();
    const QRect square = colouredArea(shown, bench_.panelArea());
    ASSERT_GE(square.width(), 12) << "no square of the calendar's colour in the tray";
    shown.copy(bench_.panelArea().adjusted(bench_.panelArea().width() - 200, 0, 0, 0))
        .scaled(800, 4 * DesktopBench::panelHeight)
        .save(qEnvironmentVariable("VANTOR_TEST_LOG_DIR", QStringLiteral(".")) +
              QStringLiteral("/tray-next-items.png"));

    const auto [service, path] = serviceAndPath(eventItem);
    const QString layout =
        bench_.busCall({QStringLiteral("--dest=") + service, QStringLiteral("/MenuBar"),
                        QStringLiteral("com.canonical.dbusmenu.GetLayout"), QStringLiteral("int32:0"),
                        QStringLiteral("int32:-1"), QStringLiteral("array:string:label,type,enabled")});
    const QStringList entries = reachableEntries(layout);
    EXPECT_TRUE(entries.contains(QStringLiteral("Open"))) << entries.join(QLatin1Char(',')).toStdString();
    const qsizetype skip = entries.indexOf(QStringLiteral("Skip"));
    ASSERT_GE(skip, 0) << entries.join(QLatin1Char(',')).toStdString();

    // A right click: the panel shows our menu; its Skip moves the item to the next event.
    click(square.center().x(), square.center().y(), 3);
    const QRect below = bench_.panelArea().bottom() < 400 ? QRect(0, bench_.panelArea().bottom() + 1, screenWidth, 500)
                                                          : QRect(0, 0, screenWidth, bench_.panelArea().top());
    QRect menu;
    for (int attempt = 0; attempt < 20 && menu.height() < 40; ++attempt) {
        menu = changedArea(shown, bench_.stillScreenshot(), below);
    }
    ASSERT_GE(menu.height(), 40) << "no menu below the next item";
    for (qsizetype down = 0; down <= skip; ++down) {
        key(QStringLiteral("Down"));
    }
    key(QStringLiteral("Return"));
    QString label;
    const auto skipped = std::chrono::steady_clock::now() + 15s;
    do {
        label = itemProperty(bench_, eventItem, QStringLiteral("XAyatanaLabel"));
        if (label.startsWith(QStringLiteral("Retro"))) {
            break;
        }
        std::this_thread::sleep_for(100ms);
    } while (std::chrono::steady_clock::now() < skipped);
    EXPECT_TRUE(label.startsWith(QStringLiteral("Retro"))) << "after Skip the item shows " << label.toStdString();
    EXPECT_TRUE(windows().empty()) << "a window of ours is mapped besides the tray's items";
}

// A click on a next item opens its details; a click on the item while they are open only
// closes them (the press closes them, the panel's report of the click comes after).
TEST_F(AppInPanel, ASecondClickOnANextItemClosesItsDetailsAndOpensNoOther) {
    writeSettings({R"("show_event_status_item": true)"});
    const QString folder = workFolder(calendars_.path());
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/meeting.ics")));
    std::ofstream((folder + QStringLiteral("/color")).toStdString()) << "#D03030\n";
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto utc = [](const QDateTime& time) {
        return time.toString(QStringLiteral("yyyyMMdd'T'hhmmss'Z'")).toStdString();
    };
    writeEvent(folder, QStringLiteral("review.ics"),
               {"UID:review-1", "DTSTAMP:" + utc(now), "DTSTART:" + utc(now.addSecs(10 * 60)),
                "DTEND:" + utc(now.addSecs(40 * 60)), "SUMMARY:Design review"});
    const QImage before = bench_.stillScreenshot();
    startApp();
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (bench_.registeredStatusNotifierItems().size() < 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(bench_.newTrayItems(before));
    letItSettle();
    const QRect square = colouredArea(bench_.stillScreenshot(), bench_.panelArea());
    ASSERT_GE(square.width(), 12) << "no square of the calendar's colour in the tray";

    click(square.center().x(), square.center().y());
    ASSERT_TRUE(newWindow({})) << "no details after a click on the next item";
    click(square.center().x(), square.center().y());
    const auto closing = std::chrono::steady_clock::now() + 5s;
    while (!windows().empty() && std::chrono::steady_clock::now() < closing) {
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(windows().empty()) << "the second click left the details open";
    letItSettle();
    EXPECT_TRUE(windows().empty()) << "the second click opened the details again";
}

TEST_F(AppInPanel, WhenThePanelGoesTheItemsMoveToTheBarWindowAndBackWhenItReturns) {
    const QImage before = bench_.stillScreenshot();
    startApp();
    ASSERT_TRUE(bench_.newTrayItems(before)) << "the main item never appeared in the panel";
    EXPECT_TRUE(windows().empty());

    bench_.stopPanel();
    std::optional<QRect> bar;
    const auto moved = std::chrono::steady_clock::now() + 10s;
    while (!bar && std::chrono::steady_clock::now() < moved) {
        for (const QRect& frame : windows()) {
            if (frame.top() == 0 && frame.height() <= 30 && frame.width() > screenWidth / 2) {
                bar = frame;
            }
        }
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(bar) << "no bar window within ten seconds of the panel's going";
    // It keeps maximised windows out of its strip.
    for (const Window& window : visibleWindows()) {
        if (window.frame == *bar) {
            QProcess xprop;
            xprop.setProcessEnvironment(bench_.environment());
            xprop.start(QStringLiteral("xprop"),
                        {QStringLiteral("-id"), window.id, QStringLiteral("_NET_WM_STRUT_PARTIAL")});
            ASSERT_TRUE(xprop.waitForFinished(10000));
            const QString strut = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
            EXPECT_TRUE(strut.contains(
                QStringLiteral("= 0, 0, %1, 0, 0, 0, 0, 0, 0, %2, 0, 0").arg(bar->height()).arg(screenWidth - 1)))
                << strut.toStdString();
        }
    }
    bench_.stillScreenshot()
        .copy(QRect(screenWidth - 300, 0, 300, 30))
        .scaled(1200, 120)
        .save(qEnvironmentVariable("VANTOR_TEST_LOG_DIR", QStringLiteral(".")) + QStringLiteral("/bar-window.png"));

    bench_.startPanel();
    const auto back = std::chrono::steady_clock::now() + 15s;
    while ((!windows().empty() || bench_.registeredStatusNotifierItems().size() != 1) &&
           std::chrono::steady_clock::now() < back) {
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(windows().empty()) << "the bar window stayed after the panel came back";
    EXPECT_EQ(bench_.registeredStatusNotifierItems().size(), 1) << "the item is not in the panel's tray again";
}

// A tray that shows no text: the user asks for the bar window, and the items stay out of the tray.
// The bar goes below the top panel, not over it.
TEST_F(AppInPanel, TheBarSettingPutsTheItemsInTheBarWindowBesideATray) {
    writeSettings({R"("status_bar": "bar")"});
    startApp();
    // The bar window, once it has taken its place below the panel (it may first map before
    // the window manager counts the panel's strip).
    std::optional<QRect> bar;
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while ((!bar || bar->top() < DesktopBench::panelHeight) && std::chrono::steady_clock::now() < deadline) {
        for (const QRect& frame : windows()) {
            if (frame.top() < 100 && frame.height() <= 30 && frame.width() > screenWidth / 2) {
                bar = frame;
            }
        }
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(bar) << "no bar window";
    EXPECT_GE(bar->top(), DesktopBench::panelHeight) << "the bar window covers the top panel";
    EXPECT_TRUE(bench_.registeredStatusNotifierItems().isEmpty()) << "an item went into the tray too";
}

// A program that writes each of its arguments on a line of its own into the log file, once
// it has them all.
QString writeLoggingProgram(const QString& folder, const QString& log) {
    const QString program = folder + QStringLiteral("/log-arguments");
    {
        std::ofstream script(program.toStdString());
        script << "#!/bin/sh\nfor argument in \"$@\"; do printf '%s\\n' \"$argument\"; done > '" << log.toStdString()
               << ".part'\nmv '" << log.toStdString() << ".part' '" << log.toStdString() << "'\n";
    }
    QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return program;
}

// The lines of the file once it is there, waiting up to the timeout; empty when it never came.
QStringList linesOnceWritten(const QString& path, std::chrono::milliseconds timeout = 15s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        }
        std::this_thread::sleep_for(100ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return {};
}

TEST_F(AppInPanel, OpenInARowsMenuRunsTheConfiguredCalendarCommandWithTheItem) {
    QTemporaryDir programs;
    ASSERT_TRUE(programs.isValid());
    const QString log = programs.filePath(QStringLiteral("arguments.log"));
    const QString program = writeLoggingProgram(programs.path(), log);
    writeSettings({R"("calendar_app_command": [")" + program.toStdString() + R"(", "{date}", "{id}", "{url}"])"});
    ASSERT_TRUE(startAndOpenPopover());
    openFromRowMenu(QStringLiteral("Team meeting"));

    // The command ran with the meeting's day, its identifier and its link, each one argument.
    const QStringList arguments = linesOnceWritten(log);
    ASSERT_EQ(arguments.size(), 3) << "the calendar command did not run with three arguments: "
                                   << arguments.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(arguments[0], QDate::currentDate().toString(Qt::ISODate));
    // The store knows an item by its file's path under the calendar folder.
    const QString& id = arguments[1];
    EXPECT_EQ(id, QStringLiteral("home/work/meeting.ics"));
    EXPECT_EQ(arguments[2], QStringLiteral("ical://ekevent/") + QString::fromLatin1(QUrl::toPercentEncoding(id)) +
                                QStringLiteral("?method=show&options=more"));
}

TEST_F(AppInPanel, OpenInAReminderRowsMenuRunsTheConfiguredRemindersCommandWithTheItem) {
    const QString folder = workFolder(calendars_.path());
    {
        std::ofstream file((folder + QStringLiteral("/call.ics")).toStdString(), std::ios::binary);
        file << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VTODO\r\nUID:call-1\r\n"
             << "DTSTAMP:" << today() << "T080000Z\r\nDUE:" << today() << "T220000\r\nSUMMARY:Call the plumber\r\n"
             << "END:VTODO\r\nEND:VCALENDAR\r\n";
    }
    QTemporaryDir programs;
    ASSERT_TRUE(programs.isValid());
    const QString log = programs.filePath(QStringLiteral("arguments.log"));
    const QString program = writeLoggingProgram(programs.path(), log);
    writeSettings({R"("reminders_app_command": [")" + program.toStdString() + R"(", "{date}", "{id}", "{url}"])"});
    ASSERT_TRUE(startAndOpenPopover());
    openFromRowMenu(QStringLiteral("Call the plumber"));

    const QStringList arguments = linesOnceWritten(log);
    ASSERT_EQ(arguments.size(), 3) << "the reminders command did not run with three arguments: "
                                   << arguments.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(arguments[0], QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(arguments[1], QStringLiteral("home/work/call.ics"));
    EXPECT_EQ(arguments[2], QStringLiteral("x-apple-reminderkit://remcdreminder/") +
                                QString::fromLatin1(QUrl::toPercentEncoding(arguments[1])));
}

// Outlook writes a Teams invitation's notes as plain text, each link in angle brackets after
// its text: the row offers the join button, and a click opens the meeting in the application
// registered for Teams links.
TEST_F(AppInPanel, AnOutlookTeamsInvitationsJoinButtonOpensTheMeetingInTheTeamsApplication) {
    QTemporaryDir programs;
    ASSERT_TRUE(programs.isValid());
    const QString log = programs.filePath(QStringLiteral("arguments.log"));
    const QString program = writeLoggingProgram(programs.path(), log);
    const QString data = programs.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/applications")));
    std::ofstream(data.toStdString() + "/applications/teams-stand-in.desktop")
        << "[Desktop Entry]\nType=Application\nName=Teams\nExec=" << program.toStdString()
        << " %u\nMimeType=x-scheme-handler/msteams;\n";
    std::ofstream(bench_.environment().value(QStringLiteral("XDG_CONFIG_HOME")).toStdString() + "/mimeapps.list")
        << "[Default Applications]\nx-scheme-handler/msteams=teams-stand-in.desktop\n";
    const std::string join = "https://teams.microsoft.com/l/meetup-join/19%3ameeting_NzQ1ZDk%40thread.v2/"
                             "0?context=%7b%22Tid%22%3a%2272f9%22%2c%22Oid%22%3a%22c0b1%22%7d";
    std::vector<std::string> invitation = eventToday("teams-1", "220000", "223000", "Quarterly sync");
    invitation.push_back("LOCATION:Microsoft Teams Meeting");
    invitation.push_back("DESCRIPTION:___\\nMicrosoft Teams meeting\\nJoin on your computer or mobile app\\nClick "
                         "here to join the meeting<" +
                         join + ">\\nLearn More<https://aka.ms/JoinTeamsMeeting>\\n___\\n");
    writeEvent(workFolder(calendars_.path()), QStringLiteral("sync.ics"), invitation);
    const QStringList dataHome{QStringLiteral("XDG_DATA_HOME=") + data};
    extraEnvironment_ = dataHome;
    ASSERT_TRUE(startAndOpenPopover());

    const std::optional<QRect> title = shown(QStringLiteral("label"), QStringLiteral("Quarterly sync"));
    ASSERT_TRUE(title) << "the popover does not list the invitation";
    // The row's link button sits on the line below its title.
    std::optional<QRect> button;
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    do {
        for (const DesktopBench::Accessible& object : showing()) {
            if (object.role == QLatin1String("push button") && object.frame.top() >= title->top() &&
                object.frame.top() <= title->bottom() + 30 && object.frame.width() > 0) {
                button = object.frame;
            }
        }
        std::this_thread::sleep_for(100ms);
    } while (!button && std::chrono::steady_clock::now() < deadline);
    ASSERT_TRUE(button) << "the row shows no join button";
    click(button->center().x(), button->center().y());

    const QStringList arguments = linesOnceWritten(log);
    ASSERT_EQ(arguments.size(), 1) << arguments.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(arguments[0].toStdString(), "msteams://" + join.substr(std::string("https://").size()));
}

// "Complete" on a weekly reminder completes this week's repetition: the reminder leaves today's
// list and is due again a week later, where the list shows it.
TEST_F(AppInPanel, CompleteOnAWeeklyReminderLeavesNextWeeksRepetitionInTheList) {
    const QString folder = workFolder(calendars_.path());
    const QString file = folder + QStringLiteral("/bins.ics");
    {
        std::ofstream out(file.toStdString(), std::ios::binary);
        out << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Some todo program//EN\r\nBEGIN:VTODO\r\nUID:bins-1\r\n"
            << "DTSTAMP:" << today() << "T080000Z\r\nDUE:" << today() << "T220000\r\nSUMMARY:Put the bins out\r\n"
            << "RRULE:FREQ=WEEKLY\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
    }
    ASSERT_TRUE(startAndOpenPopover());
    const std::optional<QRect> row = shown(QStringLiteral("label"), QStringLiteral("Put the bins out"));
    ASSERT_TRUE(row) << "the popover does not list the reminder";
    // Its menu: "Open", a separator, "Complete": the second entry the Tab key reaches.
    const std::vector<Window> before = visibleWindows();
    click(row->center().x(), row->center().y(), 3);
    const std::optional<QRect> menu = newWindow(before);
    ASSERT_TRUE(menu) << "no menu after a right click on the row";
    for (int entry = 0; entry < 2; ++entry) {
        const QImage highlighted = bench_.stillScreenshot().copy(*menu);
        key(QStringLiteral("Tab"));
        ASSERT_TRUE(changes(*menu, highlighted)) << "Tab moved no highlight in the menu";
    }
    key(QStringLiteral("Return"));

    const QString nextWeek = QDate::currentDate().addDays(7).toString(QStringLiteral("yyyyMMdd"));
    QStringList lines;
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    do {
        lines = unfoldedLines(file);
        if (lines.contains(QStringLiteral("DUE:") + nextWeek + QStringLiteral("T220000"))) {
            break;
        }
        std::this_thread::sleep_for(100ms);
    } while (std::chrono::steady_clock::now() < deadline);
    EXPECT_TRUE(lines.contains(QStringLiteral("DUE:") + nextWeek + QStringLiteral("T220000")))
        << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("RRULE:FREQ=WEEKLY")));
    const QStringList items = QDir(folder).entryList({QStringLiteral("*.ics")}, QDir::Files);
    EXPECT_EQ(items.size(), 3) << "the meeting, the reminder and its completed repetition: "
                               << items.join(QLatin1Char(' ')).toStdString();

    const QStringList title{QStringLiteral("Put the bins out")};
    EXPECT_EQ(waitForLabels(title, {}), QStringList()) << "today's list still shows the reminder";
    // A week on (the down arrow moves the selected day by a week), the list shows it again.
    key(QStringLiteral("Down"));
    EXPECT_EQ(waitForLabels(title, title), title) << "next week's list does not show the reminder";
}

// Runs a program on the bench's desktop and returns its standard output, empty when it failed.
QString runOnDesktop(const DesktopBench& bench, const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(bench.environment());
    process.start(program, arguments);
    if (!process.waitForFinished(10000) || process.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The numbers of an X property as xprop prints it ("_NET_WORKAREA(CARDINAL) = 0, 28, 1280, 772").
QList<int> cardinals(const QString& printed) {
    QList<int> numbers;
    const qsizetype equals = printed.indexOf(QLatin1Char('='));
    if (equals < 0) {
        return numbers;
    }
    for (const QString& part : printed.mid(equals + 1).split(QLatin1Char(','))) {
        bool ok = false;
        const int number = part.trimmed().toInt(&ok);
        if (ok) {
            numbers.append(number);
        }
    }
    return numbers;
}

// The window's frame on the screen: its own area, from xwininfo, widened by the frame the
// window manager put around it (_NET_FRAME_EXTENTS: left, right, top, bottom).
std::optional<QRect> windowFrame(const DesktopBench& bench, const QString& id) {
    const QString info = runOnDesktop(bench, QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    const auto field = [&info](const QString& name) {
        const QRegularExpressionMatch match =
            QRegularExpression(QRegularExpression::escape(name) + QStringLiteral(":\\s+(-?\\d+)")).match(info);
        return match.hasMatch() ? std::optional(match.captured(1).toInt()) : std::nullopt;
    };
    const auto x = field(QStringLiteral("Absolute upper-left X"));
    const auto y = field(QStringLiteral("Absolute upper-left Y"));
    const auto width = field(QStringLiteral("Width"));
    const auto height = field(QStringLiteral("Height"));
    const QList<int> extents = cardinals(runOnDesktop(
        bench, QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")}));
    if (!x || !y || !width || !height || extents.size() != 4) {
        return std::nullopt;
    }

    return QRect(*x, *y, *width, *height).adjusted(-extents[0], -extents[2], extents[1], extents[3]);
}

// The area the window manager leaves to windows (_NET_WORKAREA of the first desktop).
std::optional<QRect> workArea(const DesktopBench& bench) {
    const QList<int> area = cardinals(
        runOnDesktop(bench, QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")}));
    if (area.size() < 4) {
        return std::nullopt;
    }
    return QRect(area[0], area[1], area[2], area[3]);
}

struct ScreenCase {
    int width;
    int height;
    int scale;
};

class SettingsWindowOnScreen : public AppInPanel, public ::testing::WithParamInterface<ScreenCase> {
protected:
    SettingsWindowOnScreen() :
          AppInPanel(DesktopBench::Options{.panel = true, .width = GetParam().width, .height = GetParam().height}) {}
};

TEST_P(SettingsWindowOnScreen, OpensWithItsWholeFrameInsideTheUsableArea) {
    const ScreenCase screen = GetParam();
    QStringList variables;
    if (screen.scale != 1) {
        variables << QStringLiteral("QT_SCALE_FACTOR=%1").arg(screen.scale);
    }
    ASSERT_TRUE(startAndOpenPopover(variables));
    const std::optional<QRect> usable = workArea(bench_);
    ASSERT_TRUE(usable) << "the window manager names no work area";
    ASSERT_LT(usable->height(), screen.height) << "the panel reserves its strip";

    // Ctrl+Comma in the popover opens the settings window, for the first time.
    const std::vector<Window> before = visibleWindows();
    key(QStringLiteral("ctrl+comma"));
    QString settings;
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (settings.isEmpty() && std::chrono::steady_clock::now() < deadline) {
        for (const Window& window : visibleWindows()) {
            const auto same = [&window](const Window& old) { return old.id == window.id; };
            if (std::none_of(before.begin(), before.end(), same) && window.frame.height() > 150) {
                settings = window.id;
            }
        }
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_FALSE(settings.isEmpty()) << "Ctrl+Comma opened no settings window";
    letItSettle();
    const std::optional<QRect> frame = windowFrame(bench_, settings);
    ASSERT_TRUE(frame) << "the settings window has no frame";
    bench_.saveScreenshot(QStringLiteral("%1/settings-window-%2x%3-scale%4.png")
                              .arg(qEnvironmentVariable("VANTOR_TEST_LOG_DIR", QStringLiteral(".")))
                              .arg(screen.width)
                              .arg(screen.height)
                              .arg(screen.scale));
    EXPECT_TRUE(usable->contains(*frame)) << "frame " << frame->x() << "," << frame->y() << " " << frame->width() << "x"
                                          << frame->height() << " reaches out of the usable area " << usable->x() << ","
                                          << usable->y() << " " << usable->width() << "x" << usable->height();
    // Its title is empty, as the window has none of its own.
    const QString title =
        runOnDesktop(bench_, QStringLiteral("xprop"), {QStringLiteral("-id"), settings, QStringLiteral("_NET_WM_NAME")})
            .trimmed();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^_NET_WM_NAME\\(UTF8_STRING\\) =( \"\")?$")).match(title).hasMatch())
        << title.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, SettingsWindowOnScreen,
                         ::testing::Values(ScreenCase{1280, 800, 1}, ScreenCase{1024, 600, 1},
                                           ScreenCase{1280, 800, 2}),
                         [](const auto& named) {
                             return std::to_string(named.param.width) + "x" + std::to_string(named.param.height) +
                                    "Scale" + std::to_string(named.param.scale);
                         });

} // namespace
} // namespace vantor::tests
