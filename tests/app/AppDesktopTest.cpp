// The application on a headless desktop: started over a small calendar folder, driven with
// xdotool like a user, looked at through its windows and screenshots.
#include <chrono>
#include <fstream>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QProcess>
#include <QRect>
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
    void TearDown() override { saveScreenshotOnFailure(bench_); }

    QProcess& startApp()
    {
        return bench_.start(QStringLiteral("env"), {QStringLiteral("VANTOR_CALENDAR_DIR=") + calendars_.path(),
                                                    QStringLiteral(VANTOR_APP_PROGRAM)});
    }

    // The visible windows of the application, by geometry.
    std::vector<QRect> windows() const
    {
        std::vector<QRect> frames;
        QString ids;
        try {
            ids = bench_.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                                  QStringLiteral("vantor-calendar")});
        } catch (const std::exception&) {
            return frames; // xdotool fails when nothing matches
        }
        for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QString shell =
                bench_.xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id.trimmed()});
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
            if (w > 1 && h > 1) {
                frames.emplace_back(x, y, w, h);
            }
        }
        return frames;
    }

    // The popover: the visible window below the top edge, waiting up to the timeout.
    std::optional<QRect> popover(std::chrono::milliseconds timeout = 3s) const
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        do {
            for (const QRect& frame : windows()) {
                if (frame.top() > 5 && frame.height() > 100) {
                    return frame;
                }
            }
            std::this_thread::sleep_for(100ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return std::nullopt;
    }

    bool popoverGone(std::chrono::milliseconds timeout = 3s) const
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        do {
            if (!popover(0ms)) {
                return true;
            }
            std::this_thread::sleep_for(100ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }

    void key(const QString& keys) const
    {
        bench_.xdotool({QStringLiteral("key"), keys});
        std::this_thread::sleep_for(400ms);
    }
    void click(int x, int y) const
    {
        bench_.xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y), QStringLiteral("click"),
                        QStringLiteral("1")});
        std::this_thread::sleep_for(400ms);
    }

    DesktopBench bench_;
    QTemporaryDir calendars_;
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
    std::this_thread::sleep_for(500ms);
    const QRect itemArea(screenWidth - 120, 0, 120, bar->height());
    ASSERT_TRUE(hasInk(bench_.screenshot(), itemArea)) << "the main item shows no date";

    // A left click opens the popover below the item.
    click(screenWidth - 30, bar->height() / 2);
    const std::optional<QRect> opened = popover();
    ASSERT_TRUE(opened) << "no popover after a left click";
    EXPECT_GE(opened->top(), bar->bottom());
    EXPECT_GT(opened->width(), 150);
    EXPECT_GE(opened->right(), screenWidth - 200);

    // The arrows move the selection: the grid's pixels change.
    const QImage before = bench_.screenshot().copy(*opened);
    key(QStringLiteral("Right"));
    EXPECT_NE(before, bench_.screenshot().copy(*opened)) << "Right did not move the selection";

    // A click elsewhere closes it.
    click(300, 500);
    EXPECT_TRUE(popoverGone()) << "a click elsewhere left the popover open";

    // Pinned, it stays open on a click elsewhere.
    click(screenWidth - 30, bar->height() / 2);
    const std::optional<QRect> again = popover();
    ASSERT_TRUE(again) << "the item took no second click after the first popover closed";
    // Tomorrow lists nothing, so the popover shrinks to the toolbar, whose pin is then its
    // last row.
    key(QStringLiteral("Right"));
    const std::optional<QRect> shrunk = popover();
    ASSERT_TRUE(shrunk);
    EXPECT_LT(shrunk->height(), again->height()) << "the popover did not follow the list";
    click(shrunk->left() + 8 + 11, shrunk->bottom() - 8 - 11);
    click(300, 500);
    EXPECT_TRUE(popover(500ms)) << "the pinned popover closed on a click elsewhere";

    // Ctrl+Q quits.
    click(again->center().x(), again->top() + 20);
    key(QStringLiteral("ctrl+q"));
    EXPECT_TRUE(app.waitForFinished(10000)) << "Ctrl+Q did not quit";
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
}

class AppInPanel : public AppOnDesktop {
protected:
    AppInPanel() : AppOnDesktop(DesktopBench::Options{}) {}
};

TEST_F(AppInPanel, MainItemRegistersWithThePanelsTray)
{
    startApp();
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    QStringList items;
    while (items.isEmpty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(200ms);
        items = bench_.registeredStatusNotifierItems();
    }
    EXPECT_FALSE(items.isEmpty()) << "the main item never reached the panel's tray";
}

} // namespace
} // namespace vantor::tests
