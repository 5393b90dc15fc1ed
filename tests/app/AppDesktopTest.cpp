// The application on a headless desktop: started over a small calendar folder, driven with
// xdotool like a user, looked at through its windows and screenshots.
#include <chrono>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "tests/desktopbench/DesktopBench.h"

namespace vantor::tests {
namespace {

using namespace std::chrono_literals;

constexpr int screenWidth = 1280;

// A calendar folder with a meeting late today, so the grid marks today.
void writeFixture(const QString& root)
{
    const QString folder = root + QStringLiteral("/home/work");
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::string today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toStdString();
    std::ofstream(folder.toStdString() + "/meeting.ics")
        << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:meeting-1\r\n"
        << "DTSTAMP:" << today << "T080000Z\r\nDTSTART:" << today << "T233000\r\nDTEND:" << today
        << "T235500\r\nSUMMARY:Team meeting\r\nDESCRIPTION:https://zoom.us/j/123456\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    std::ofstream(folder.toStdString() + "/displayname") << "Work\n";
}

class AppOnDesktop : public ::testing::Test {
protected:
    explicit AppOnDesktop(DesktopBench::Options options = {.panel = false}) : bench_(options) {}

    void SetUp() override
    {
        ASSERT_TRUE(calendars_.isValid());
        writeFixture(calendars_.path());
        // The About tab's update check asks a closed port on this machine, never the network.
        const QString settings = bench_.environment().value(QStringLiteral("XDG_CONFIG_HOME")) +
                                 QStringLiteral("/vantor-calendar");
        ASSERT_TRUE(QDir().mkpath(settings));
        std::ofstream((settings + QStringLiteral("/settings.json")).toStdString())
            << R"({"update_service_address": "https://127.0.0.1:9/latest"})";
    }
    void TearDown() override
    {
        saveScreenshotOnFailure(bench_);
        if (HasFailure() && app_ != nullptr) {
            std::cerr << "The application's own output:\n"
                      << app_->readAllStandardOutput().toStdString() << app_->readAllStandardError().toStdString();
        }
    }

    QProcess& startApp()
    {
        app_ = &bench_.start(QStringLiteral("env"), {QStringLiteral("VANTOR_CALENDAR_DIR=") + calendars_.path(),
                                                     QStringLiteral(VANTOR_APP_PROGRAM)});
        return *app_;
    }

    struct Window {
        QString id;
        QRect frame;
    };

    // The frame of the window, none once it is gone.
    std::optional<QRect> frameOf(const QString& id) const
    {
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
    std::vector<Window> visibleWindows() const
    {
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

    std::vector<QRect> windows() const
    {
        std::vector<QRect> frames;
        for (const Window& window : visibleWindows()) {
            frames.push_back(window.frame);
        }
        return frames;
    }

    // The popover: the visible window below the top edge, waiting up to the timeout.
    std::optional<QRect> popover(std::chrono::milliseconds timeout = 15s) const
    {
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
    bool popoverGone(std::chrono::milliseconds timeout = 15s) const
    {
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
    bool changes(const QRect& area, const QImage& before, std::chrono::milliseconds timeout = 15s) const
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        do {
            if (bench_.stillScreenshot().copy(area) != before) {
                return true;
            }
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }

    // Proves an absence as far as a test can: the screen has stood still for a while.
    void letItSettle() const
    {
        bench_.stillScreenshot();
        std::this_thread::sleep_for(1s);
        bench_.stillScreenshot();
    }

    DesktopBench bench_;
    QTemporaryDir calendars_;
    mutable QString popoverId_;
    QProcess* app_ = nullptr; // owned by the bench
};

// The bar window along the top edge holds the main item; it shows the date's text.
std::optional<QRect> waitForBar(const AppOnDesktop& test, const std::function<std::vector<QRect>()>& windows)
{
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

bool hasInk(const QImage& image, const QRect& area)
{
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

TEST_F(AppOnDesktop, MainItemOpensThePopoverThatKeysSteerAndCtrlQQuits)
{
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
    const std::optional<QRect> again = popover();
    ASSERT_TRUE(again) << "the item took no second click after the first popover closed";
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

class AppInPanel : public AppOnDesktop {
protected:
    AppInPanel() : AppOnDesktop(DesktopBench::Options{}) {}
};

// The item's service and object path on the bus, as the watcher lists it.
std::pair<QString, QString> serviceAndPath(const QString& registered)
{
    const qsizetype slash = registered.indexOf(QLatin1Char('/'));
    if (slash < 0) {
        return {registered, QStringLiteral("/StatusNotifierItem")};
    }
    return {registered.left(slash), registered.mid(slash)};
}

TEST_F(AppInPanel, MainItemShowsTodayInThePanelOpensThePopoverAndItsMenuQuits)
{
    const QImage before = bench_.stillScreenshot();
    QProcess& app = startApp();
    const std::optional<QRect> icon = bench_.newTrayItems(before);
    ASSERT_TRUE(icon) << "the main item never appeared in the panel";
    const QStringList items = bench_.registeredStatusNotifierItems();
    ASSERT_EQ(items.size(), 1);
    const auto [service, path] = serviceAndPath(items.front());

    // Its label (and tool tip) is today's date.
    const QString label =
        bench_.busCall({QStringLiteral("--dest=") + service, path, QStringLiteral("org.freedesktop.DBus.Properties.Get"),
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
    click(300, 500);
    ASSERT_TRUE(popoverGone()) << "a click elsewhere left the popover open";

    // A right click shows the menu with "Preferences" and "Quit", drawn by the panel.
    const QString layout = bench_.busCall({QStringLiteral("--dest=") + service, QStringLiteral("/MenuBar"),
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

} // namespace
} // namespace vantor::tests
