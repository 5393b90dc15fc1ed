// A month change as the screen shows it: an X client beside the application polls the
// popover window's geometry and pixels as fast as the server answers, from the click on the
// header's next-month button until the popover stands still, and fails on any frame in
// which the popover collapsed: a height outside the span from the old height to the new one,
// a height that turns back (the window shrinks and grows again), or a list area left blank
// (but for the moment of a resize itself, which the server shows unpainted and the test
// reports).
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/desktopbench/DesktopBench.h"

namespace vantor::tests {
namespace {

using namespace std::chrono_literals;

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

// One polled frame of the popover window.
struct Frame {
    int height = 0;
    bool listShown = false; // ink in the list's band
};

std::string day(const QDate& date) { return date.toString(QStringLiteral("yyyyMMdd")).toStdString(); }

std::string event(const std::string& uid, const QDate& date, int hour, const std::string& title) {
    char start[8];
    char end[8];
    std::snprintf(start, sizeof start, "%02d0000", hour);
    std::snprintf(end, sizeof end, "%02d4500", hour);
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20260101T000000Z\r\nDTSTART:" + day(date) + "T" + start +
           "\r\nDTEND:" + day(date) + "T" + end + "\r\nSUMMARY:" + title + "\r\nEND:VEVENT\r\n";
}

// Today six rows, the same day of the next month two, and the rest of the next month's days
// full of items, so that its query takes a while, as over a large folder.
void writeCalendar(const QString& folder, const QDate& today, const QDate& target) {
    std::ofstream file((folder + QStringLiteral("/items.ics")).toStdString(), std::ios::binary);
    file << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n";
    for (int i = 0; i < 6; ++i) {
        file << event("today-" + std::to_string(i), today, 9 + i, "Today row " + std::to_string(i + 1));
    }
    for (int i = 0; i < 2; ++i) {
        file << event("target-" + std::to_string(i), target, 10 + i, "Next month row " + std::to_string(i + 1));
    }
    const QDate first(target.year(), target.month(), 1);
    for (int n = 0; n < 3000; ++n) {
        const QDate date = first.addDays(n % first.daysInMonth());
        if (date == target || date == today) continue;
        file << event("bulk-" + std::to_string(n), date, 8 + n % 12, "Busy " + std::to_string(n));
    }
    file << "END:VCALENDAR\r\n";
}

class PopoverFrames : public ::testing::Test {
protected:
    void TearDown() override { saveScreenshotOnFailure(bench_); }

    // The popover window's id: the application's visible window below the panel.
    std::optional<xcb_window_t> popoverWindow() const {
        QString ids;
        try {
            ids = bench_.xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                                  QStringLiteral("vantor-calendar")});
        } catch (const std::exception&) {
            return std::nullopt;
        }
        for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const xcb_window_t window = id.trimmed().toUInt();
            const auto height = heightOf(window);
            if (height && *height > 100) return window;
        }
        return std::nullopt;
    }

    std::optional<int> heightOf(xcb_window_t window) const {
        xcb_get_geometry_reply_t* reply =
            xcb_get_geometry_reply(connection_.get(), xcb_get_geometry(connection_.get(), window), nullptr);
        if (reply == nullptr) return std::nullopt;
        const int height = reply->height;
        std::free(reply);
        return height;
    }

    // The window's height and whether the band of its list (from `listTop` down to the
    // smaller of the two heights, less the margin) holds anything but the background.
    std::optional<Frame> poll(xcb_window_t window, int listTop, int bandBottom) const {
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(connection_.get(), xcb_get_geometry(connection_.get(), window), nullptr);
        if (geometry == nullptr) return std::nullopt;
        Frame frame;
        frame.height = geometry->height;
        const int width = geometry->width;
        std::free(geometry);
        const int bottom = std::min(bandBottom, frame.height);
        if (bottom <= listTop) return frame;
        xcb_get_image_reply_t* image = xcb_get_image_reply(
            connection_.get(),
            xcb_get_image(connection_.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, static_cast<int16_t>(listTop),
                          static_cast<uint16_t>(width), static_cast<uint16_t>(bottom - listTop), ~0u),
            nullptr);
        if (image == nullptr) return frame;
        const auto* pixels = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image));
        const int count = xcb_get_image_data_length(image) / 4;
        const uint32_t background = count > 0 ? pixels[0] & 0xffffff : 0;
        frame.listShown = std::any_of(pixels, pixels + count,
                                      [background](uint32_t pixel) { return (pixel & 0xffffff) != background; });
        std::free(image);
        return frame;
    }

    DesktopBench bench_;
    Connection connection_;
};

TEST_F(PopoverFrames, AMonthChangeKeepsTheListUntilTheNewOneIsLaidOutAndResizesTheWindowOnce) {
    QTemporaryDir calendars;
    const QString folder = calendars.path() + QStringLiteral("/work");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QDate today = QDate::currentDate();
    writeCalendar(folder, today, today.addMonths(1));

    const QImage before = bench_.stillScreenshot();
    bench_.start(QStringLiteral("env"),
                 {QStringLiteral("VANTOR_CALENDAR_DIR=") + calendars.path(),
                  QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"), QStringLiteral(VANTOR_APP_PROGRAM)});
    const std::optional<QRect> icon = bench_.newTrayItems(before);
    ASSERT_TRUE(icon) << "the main item never appeared in the panel";
    connection_.reset(xcb_connect(bench_.display().toUtf8().constData(), nullptr));
    ASSERT_EQ(xcb_connection_has_error(connection_.get()), 0);
    bench_.click(icon->center());

    // Today's rows are listed; the next-month button is the rightmost button of the title's row.
    std::optional<QRect> firstRow;
    std::optional<QRect> next;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while ((!firstRow || !next) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
        firstRow.reset();
        next.reset();
        std::optional<QRect> title;
        const auto objects = bench_.showingAccessibles(QStringLiteral("vantor-calendar"));
        for (const auto& object : objects) {
            if (object.role == QLatin1String("label") && object.name == QLatin1String("Today row 1")) {
                firstRow = object.frame;
            }
            if (object.role == QLatin1String("label") && object.name.contains(QString::number(today.year())) &&
                !title) {
                title = object.frame;
            }
        }
        for (const auto& object : objects) {
            if (title && object.role == QLatin1String("push button") &&
                std::abs(object.frame.center().y() - title->center().y()) < 8 &&
                (!next || object.frame.left() > next->left())) {
                next = object.frame;
            }
        }
    }
    ASSERT_TRUE(firstRow) << "the popover does not list today's rows";
    ASSERT_TRUE(next) << "no next-month button in the popover's header";
    bench_.stillScreenshot();
    const std::optional<xcb_window_t> window = popoverWindow();
    ASSERT_TRUE(window) << "no popover window";
    xcb_get_geometry_reply_t* placed =
        xcb_get_geometry_reply(connection_.get(), xcb_get_geometry(connection_.get(), *window), nullptr);
    ASSERT_NE(placed, nullptr);
    const int windowTop = placed->y;
    const int oldHeight = placed->height;
    std::free(placed);
    const int listTop = firstRow->top() - windowTop - 4;

    // The click, then every frame until the window has stood still for half a second.
    bench_.click(next->center());
    std::vector<Frame> frames;
    const auto started = std::chrono::steady_clock::now();
    auto lastChange = started;
    while (std::chrono::steady_clock::now() - lastChange < 1500ms && std::chrono::steady_clock::now() - started < 10s) {
        const auto frame = poll(*window, listTop, oldHeight - 10);
        ASSERT_TRUE(frame) << "the popover closed during the month change";
        if (frames.empty() || frame->height != frames.back().height || frame->listShown != frames.back().listShown) {
            lastChange = std::chrono::steady_clock::now();
        }
        frames.push_back(*frame);
    }
    ASSERT_GT(frames.size(), 20u) << "too few frames polled to judge";
    std::cerr << frames.size() << " frames polled; heights and list ink by frame:";
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (i == 0 || frames[i].height != frames[i - 1].height || frames[i].listShown != frames[i - 1].listShown) {
            std::cerr << " " << i << ":" << frames[i].height << (frames[i].listShown ? "+" : "-");
        }
    }
    std::cerr << "\n";
    const int newHeight = frames.back().height;
    EXPECT_LT(newHeight, oldHeight) << "the next month's two rows take less room than today's six";

    const int low = std::min(oldHeight, newHeight);
    const int high = std::max(oldHeight, newHeight);
    int turns = 0;
    int direction = 0;
    int unpaintedResizes = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Frame& frame = frames[i];
        EXPECT_TRUE(frame.height >= low && frame.height <= high)
            << "frame " << i << " is " << frame.height << " px high, outside " << low << " to " << high;
        // A resize shows the window's new area unpainted for a moment on a server without a
        // compositor: a blank frame right at a change of height is that, reported apart.
        const bool atResize = (i > 0 && frames[i - 1].height != frame.height) ||
                              (i + 1 < frames.size() && frames[i + 1].height != frame.height);
        if (!frame.listShown && atResize) {
            ++unpaintedResizes;
        } else {
            EXPECT_TRUE(frame.listShown) << "frame " << i << " shows a blank list";
        }
        if (i > 0 && frame.height != frames[i - 1].height) {
            const int step = frame.height > frames[i - 1].height ? 1 : -1;
            if (direction != 0 && step != direction) ++turns;
            direction = step;
        }
    }
    EXPECT_EQ(turns, 0) << "the window's height turned back during the change";
    std::cerr << unpaintedResizes << " frames at a resize showed the list's area unpainted\n";
}

} // namespace
} // namespace vantor::tests
