// The application on the desktops users have, each as a user sees it: the main item in the
// panel, today's day number legible against the panel behind it, one left click opening the
// popover at the item with its grid and list on the screen, a click elsewhere closing it, and
// the item's menu acting. Where the desktop has no pointer (a headless Wayland compositor),
// the item is clicked the way its panel would, over D-Bus, and our X11 windows with xdotool.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTime>

#include "tests/desktopbench/DesktopBench.h"
#include "tests/desktopbench/UserDesktop.h"

namespace vantor::tests {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

enum class Edge { top, bottom };
enum class Clicks {
    pointer, // the desktop's pointer clicks the item, as a user does
    bus,     // no pointer: Activate and ContextMenu over D-Bus, as the panel calls them
};
// What one left click on the item shows.
enum class LeftClick {
    popover, // the popover itself
    menu,    // the item's menu (GNOME's AppIndicator extension); its first entry opens the popover
};

struct DesktopCase {
    const char* name; // the session's name (desktop-session) and the test's
    Edge edge;        // where the panel is
    int panel;        // its thickness
    bool tray;        // a StatusNotifierItem host is there (else the bar window stands in)
    bool clock;       // the panel shows the minutes: the item is looked for between two of them
    Clicks clicks;
    LeftClick leftClick = LeftClick::popover;
};

void PrintTo(const DesktopCase& desktop, std::ostream* out) { *out << desktop.name; }

QString logFolder() {
    const QString folder = qEnvironmentVariable("VANTOR_TEST_LOG_DIR", QDir::currentPath());
    QDir().mkpath(folder);
    return folder;
}

double seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

class OnTheDesktop : public ::testing::TestWithParam<DesktopCase> {
protected:
    void SetUp() override {
        const auto started = Clock::now();
        desktop_.emplace(QString::fromUtf8(GetParam().name));
        std::cout << GetParam().name << " came up in " << seconds(Clock::now() - started) << " s" << std::endl;
        screen_ = QRect(QPoint(0, 0), desktop_->screenSize());
        ASSERT_FALSE(screen_.isEmpty());
        const int thickness = GetParam().panel;
        strip_ = GetParam().edge == Edge::top ? QRect(0, 0, screen_.width(), thickness)
                                              : QRect(0, screen_.height() - thickness, screen_.width(), thickness);
        if (!GetParam().tray) {
            // The bar window is a strip of its own beside the panel, in the area left to windows.
            strip_ = GetParam().edge == Edge::top ? QRect(0, thickness, screen_.width(), 48)
                                                  : QRect(0, screen_.height() - thickness - 48, screen_.width(), 48);
        }
        writeFixture();
    }

    void TearDown() override {
        if (desktop_ && HasFailure()) {
            const QString path = QStringLiteral("%1/%2.png").arg(logFolder(), QString::fromUtf8(GetParam().name));
            desktop_->saveScreenshot(path);
            std::cerr << "Screenshot of the failed test's desktop: " << path.toStdString() << "\n";
            if (app_ != nullptr) {
                std::cerr << "The application's own output:\n" << app_->readAll().toStdString();
            }
        }
    }

    // A calendar with a meeting late today, and settings whose update check asks a closed port.
    void writeFixture() {
        const QString folder = desktop_->folder() + QStringLiteral("/calendars/work");
        QDir().mkpath(folder);
        const std::string day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toStdString();
        std::ofstream(folder.toStdString() + "/meeting.ics", std::ios::binary)
            << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:meeting-1\r\n"
            << "DTSTAMP:" << day << "T080000Z\r\nDTSTART:" << day << "T233000\r\nDTEND:" << day
            << "T235500\r\nSUMMARY:Team meeting\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        std::ofstream(folder.toStdString() + "/displayname") << "Work\n";
        const QString settings = desktop_->home() + QStringLiteral("/.config/vantor-calendar");
        QDir().mkpath(settings);
        std::ofstream(settings.toStdString() + "/settings.json")
            << R"({"update_service_address": "https://127.0.0.1:9/latest"})";
        desktop_->handOver();
    }

    QProcess& startApp() {
        const QString program = desktop_->install(QStringLiteral(VANTOR_APP_PROGRAM));
        app_ = &desktop_->start(QStringLiteral("env"), {QStringLiteral("VANTOR_CALENDAR_DIR=") + desktop_->folder() +
                                                            QStringLiteral("/calendars"),
                                                        QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"), program});
        app_->setProcessChannelMode(QProcess::MergedChannels);
        return *app_;
    }

    // Where the panel shows something new since `before`, once it stands still.
    std::optional<QRect> newItem(const QImage& before, std::chrono::seconds timeout = 20s) const {
        const auto deadline = Clock::now() + timeout;
        QRect previous;
        while (Clock::now() < deadline) {
            const QRect changed = changedArea(before, desktop_->stillScreenshot(), strip_);
            if (!changed.isEmpty() && changed == previous) {
                return changed;
            }
            previous = changed;
            std::this_thread::sleep_for(200ms);
        }
        return std::nullopt;
    }

    // The item's service and object path on the bus.
    std::pair<QString, QString> itemAddress() const {
        const QStringList items = desktop_->registeredStatusNotifierItems();
        if (items.isEmpty()) {
            return {};
        }
        const QString& item = items.front();
        const qsizetype slash = item.indexOf(QLatin1Char('/'));
        return slash < 0 ? std::pair{item, QStringLiteral("/StatusNotifierItem")}
                         : std::pair{item.left(slash), item.mid(slash)};
    }

    // Clicks the item with the button (1 left, 3 right) as this desktop's panel can.
    void clickItem(const QRect& item, int button) const {
        if (GetParam().clicks == Clicks::pointer) {
            desktop_->click(item.center(), button);
            return;
        }
        const auto [service, path] = itemAddress();
        ASSERT_FALSE(service.isEmpty()) << "no item on the bus to call";
        const QString method = button == 1 ? QStringLiteral("Activate") : QStringLiteral("ContextMenu");
        const QString reply = desktop_->busCall(
            {QStringLiteral("--dest=") + service, path, QStringLiteral("org.kde.StatusNotifierItem.") + method,
             QStringLiteral("int32:%1").arg(item.center().x()), QStringLiteral("int32:%1").arg(item.center().y())});
        EXPECT_FALSE(reply.isEmpty()) << "the item did not answer " << method.toStdString();
    }

    // Our visible X11 windows of at least 100 px height: the popover.
    std::optional<QRect> popover() const {
        bool found = false;
        const QString ids = desktop_->run(QStringLiteral("xdotool"),
                                          {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                           QStringLiteral("--class"), QStringLiteral("vantor-calendar")},
                                          &found);
        for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QString shell = desktop_->run(QStringLiteral("xdotool"),
                                                {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
            QRect frame;
            for (const QString& line : shell.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                const QStringList pair = line.split(QLatin1Char('='));
                if (pair.size() != 2) continue;
                const int value = pair[1].toInt();
                if (pair[0] == QLatin1String("X")) frame.moveLeft(value);
                if (pair[0] == QLatin1String("Y")) frame.moveTop(value);
                if (pair[0] == QLatin1String("WIDTH")) frame.setWidth(value);
                if (pair[0] == QLatin1String("HEIGHT")) frame.setHeight(value);
            }
            if (frame.height() >= 100) {
                return frame;
            }
        }
        return std::nullopt;
    }

    std::optional<QRect> waitForPopover(std::chrono::seconds timeout = 15s) const {
        const auto deadline = Clock::now() + timeout;
        do {
            if (auto frame = popover()) {
                return frame;
            }
            std::this_thread::sleep_for(200ms);
        } while (Clock::now() < deadline);
        return std::nullopt;
    }

    bool popoverGone(std::chrono::seconds timeout = 10s) const {
        const auto deadline = Clock::now() + timeout;
        do {
            if (!popover()) {
                return true;
            }
            std::this_thread::sleep_for(200ms);
        } while (Clock::now() < deadline);
        return false;
    }

    // The labels the application shows, with their frames, as the accessibility bus says; the
    // frames moved to where the window really is (`window`), as the program may believe its
    // window elsewhere (the frame of the tree's first object).
    std::vector<std::pair<QString, QRect>> shownLabels(std::optional<QRect> window = std::nullopt) const {
        bool ok = false;
        const QString listed = desktop_->run(accessibleTree_, {QStringLiteral("vantor-calendar")}, &ok);
        std::vector<std::pair<QString, QRect>> labels;
        std::optional<QPoint> shift;
        for (const QString& line : listed.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            if (fields.size() != 6) {
                continue;
            }
            const QRect frame(fields[1].toInt(), fields[2].toInt(), fields[3].toInt(), fields[4].toInt());
            if (!shift) {
                shift = window ? window->topLeft() - frame.topLeft() : QPoint();
            }
            if (fields[0] == QLatin1String("label")) {
                labels.emplace_back(fields[5], frame.translated(*shift));
            }
        }
        return labels;
    }

    // The frame of the shown label of the text inside the popover's frame on the screen,
    // waiting up to the timeout.
    std::optional<QRect> shownLabel(const QString& text, const QRect& popover,
                                    std::chrono::seconds timeout = 10s) const {
        const auto deadline = Clock::now() + timeout;
        do {
            const QRect now = this->popover().value_or(popover); // it may grow as its list fills
            for (const auto& [name, frame] : shownLabels(now)) {
                if (name == text && (now & screen_).contains(frame.center())) {
                    return frame;
                }
            }
            std::this_thread::sleep_for(200ms);
        } while (Clock::now() < deadline);
        return std::nullopt;
    }

    static QString describe(const std::vector<std::pair<QString, QRect>>& labels) {
        QStringList said;
        for (const auto& [name, frame] : labels) {
            said.append(QStringLiteral("\"%1\" at %2,%3").arg(name).arg(frame.x()).arg(frame.y()));
        }
        return QStringLiteral("shown labels: ") + said.join(QStringLiteral(", "));
    }

    // The popover opened by a click on the item: at the item, whole, on the screen, its grid
    // and list showing; a click elsewhere closes it.
    void seeThePopover(const QRect& item, const QRect& frame, const QImage& closed) const {
        const DesktopCase& desktop = GetParam();
        EXPECT_TRUE(screen_.contains(frame)) << "the popover reaches off the screen";
        if (desktop.edge == Edge::top) {
            EXPECT_GE(frame.top(), strip_.bottom() - 1) << "the popover covers the panel";
            EXPECT_LE(frame.top(), strip_.bottom() + 48) << "the popover is not below the item: top " << frame.top();
        } else {
            EXPECT_LE(frame.bottom(), strip_.top() + 1) << "the popover covers the panel";
            EXPECT_GE(frame.bottom(), strip_.top() - 48)
                << "the popover is not above the item: bottom " << frame.bottom();
        }
        EXPECT_TRUE(frame.left() <= item.right() + 8 && frame.right() >= item.left() - 8)
            << "the popover (" << frame.left() << ".." << frame.right() << ") is not at the item (" << item.left()
            << ".." << item.right() << ")";
        const QString day = QString::number(QDate::currentDate().day());
        const QImage open = desktop_->stillScreenshot();
        open.save(QStringLiteral("%1/%2-popover.png").arg(logFolder(), QString::fromUtf8(desktop.name)));
        const QRect drawn = changedArea(closed, open, frame);
        EXPECT_GE(drawn.width() * drawn.height(), frame.width() * frame.height() * 3 / 4)
            << "the popover is hidden on the screen";
        EXPECT_TRUE(shownLabel(day, frame)) << "the grid shows no day " << day.toStdString() << " on the screen; "
                                            << describe(shownLabels(frame)).toStdString();
        EXPECT_TRUE(shownLabel(QStringLiteral("Team meeting"), frame)) << "the list shows no meeting on the screen";

        // (d) A click elsewhere closes it.
        desktop_->click(elsewhere(frame), 1);
        EXPECT_TRUE(popoverGone()) << "a click elsewhere left the popover open";
    }

    // The middle of the lowest line of text in the menu: the rows with ink against the menu's
    // colour, not across its whole width (a border, a separator).
    static std::optional<QPoint> firstEntry(const QImage& screen, const QRect& menu) {
        const QRgb background = commonColour(screen, menu);
        const QRect inside = menu.adjusted(4, 4, -4, -4);
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            int ink = 0;
            for (int x = inside.left(); x <= inside.right(); ++x) {
                ink += contrastRatio(screen.pixel(x, y), background) >= 2.0 ? 1 : 0;
            }
            if (ink > 0 && ink < inside.width() * 4 / 5) {
                return QPoint(inside.left() + inside.width() / 3, y + 5); // a text line's upper half
            }
        }
        return std::nullopt;
    }

    // The area a menu took on the screen since the screenshot, waiting for it up to 10 s.
    QRect waitForMenu(const QImage& before) const {
        QRect menu;
        const auto deadline = Clock::now() + 10s;
        while (menu.height() < 40 && Clock::now() < deadline) {
            menu = changedArea(before, desktop_->stillScreenshot(), screen_);
        }
        return menu;
    }

    static std::optional<QPoint> lastEntry(const QImage& screen, const QRect& menu) {
        const QRgb background = commonColour(screen, menu);
        const QRect inside = menu.adjusted(4, 4, -4, -4);
        for (int y = inside.bottom(); y >= inside.top(); --y) {
            int ink = 0;
            for (int x = inside.left(); x <= inside.right(); ++x) {
                ink += contrastRatio(screen.pixel(x, y), background) >= 2.0 ? 1 : 0;
            }
            if (ink > 0 && ink < inside.width() * 4 / 5) {
                return QPoint(inside.left() + inside.width() / 3, y - 5); // a text line's lower half
            }
        }
        return std::nullopt;
    }

    // Of the columns that differ between two screenshots inside the area, the first run (runs
    // part where four columns in a row are alike), with the rows that differ in it.
    static QRect leftmostChange(const QImage& before, const QImage& after, const QRect& area) {
        int first = -1;
        int last = -1;
        for (int x = area.left(); x <= area.right(); ++x) {
            bool differs = false;
            for (int y = area.top(); y <= area.bottom() && !differs; ++y) {
                differs = before.pixel(x, y) != after.pixel(x, y);
            }
            if (differs) {
                first = first < 0 ? x : first;
                last = x;
            } else if (first >= 0 && x - last > 4) {
                break;
            }
        }
        if (first < 0) {
            return area;
        }
        return changedArea(before, after, QRect(first, area.top(), last - first + 1, area.height()));
    }

    // The pixels unlike the strip's own colour at its right end.
    static std::optional<QRect> inkAtRightEnd(const QImage& screen, const QRect& strip) {
        const QRgb background = commonColour(screen, strip);
        const QRect end = QRect(strip.right() - 199, strip.top(), 200, strip.height()) & strip;
        QRect ink;
        for (int y = end.top(); y <= end.bottom(); ++y) {
            for (int x = end.left(); x <= end.right(); ++x) {
                const QRgb pixel = screen.pixel(x, y);
                const int distance = std::abs(qRed(pixel) - qRed(background)) +
                                     std::abs(qGreen(pixel) - qGreen(background)) +
                                     std::abs(qBlue(pixel) - qBlue(background));
                if (distance > 40) {
                    ink |= QRect(x, y, 1, 1);
                }
            }
        }
        return ink.isEmpty() ? std::nullopt : std::optional(ink);
    }

    // Where the panel holds the item when its picture cannot be seen: the pointer goes along
    // the panel from its end, where trays sit, until the panel lights the item up under it.
    std::optional<QRect> itemUnderPointer() const {
        if (GetParam().clicks != Clicks::pointer || !GetParam().tray) {
            return std::nullopt;
        }
        const int y = strip_.center().y();
        for (int x = strip_.right() - 4; x > strip_.right() - 240; x -= 6) {
            const QImage before = desktop_->screenshot();
            desktop_->run(QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"), QString::number(x), QString::number(y)});
            std::this_thread::sleep_for(150ms);
            const QRect lit = changedArea(before, desktop_->stillScreenshot(2s), strip_);
            if (lit.width() >= 8) {
                // The item is under the pointer (a tool tip may light up beside it); the
                // pointer leaves, so that the item is seen as it is without it.
                desktop_->run(QStringLiteral("xdotool"),
                              {QStringLiteral("mousemove"), QString::number(screen_.center().x()),
                               QString::number(screen_.center().y())});
                std::this_thread::sleep_for(500ms);
                return QRect(x - 8, strip_.top() + 2, 16, strip_.height() - 4) & lit;
            }
        }
        return std::nullopt;
    }

    // A point on the desktop away from the panel and the popover.
    QPoint elsewhere(const QRect& popover) const {
        const int y = screen_.height() / 2;
        const int x = popover.left() > screen_.width() / 2 ? screen_.width() / 6 : screen_.width() * 5 / 6;
        return {x, y};
    }

    std::optional<UserDesktop> desktop_;
    QRect screen_;
    QRect strip_;
    QProcess* app_ = nullptr; // owned by the desktop
    QString accessibleTree_;
};

TEST_P(OnTheDesktop, TheDateIsLegibleOneClickOpensThePopoverAtTheItemAClickElsewhereClosesItAndTheMenuQuits) {
    const DesktopCase& desktop = GetParam();
    const auto testStart = Clock::now();
    accessibleTree_ = desktop_->install(QStringLiteral(VANTOR_ACCESSIBLE_TREE));
    if (desktop.clock && QTime::currentTime().second() > 30) {
        std::this_thread::sleep_for(std::chrono::seconds(61 - QTime::currentTime().second()));
    }
    const QImage bare = desktop_->stillScreenshot();
    QProcess& app = startApp();

    // (a) The main item shows in the panel.
    std::optional<QRect> item = newItem(bare);
    EXPECT_TRUE(item) << "nothing of ours appeared in the panel";
    if (!item) {
        item = itemUnderPointer(); // the rest of what a user does, for the user who finds it
        ASSERT_TRUE(item) << "no item in the panel, even under the pointer";
    }
    const QImage shown = desktop_->stillScreenshot();
    std::cout << desktop.name << ": new on the screen at " << item->x() << "," << item->y() << " " << item->width()
              << "x" << item->height() << std::endl;
    if (desktop.tray) {
        // A tray puts a new item at its left end and moves the others aside.
        item = leftmostChange(bare, shown, *item);
        EXPECT_FALSE(desktop_->registeredStatusNotifierItems().isEmpty()) << "the item is not in the panel's tray";
    } else {
        // The bar window: a strip of its own below the panel, the item at its right end.
        const QRect bar = *item;
        ASSERT_GE(bar.height(), 16) << "no bar window beside the panel: only a strip of " << bar.height()
                                    << " px changed (a shadow)";
        EXPECT_GE(bar.width(), screen_.width() / 2) << "no bar window along the panel";
        strip_ = desktop.edge == Edge::top ? QRect(0, 0, screen_.width(), bar.bottom() + 1)
                                           : QRect(0, bar.top(), screen_.width(), screen_.height() - bar.top());
        item = inkAtRightEnd(shown, bar);
        ASSERT_TRUE(item) << "the bar window holds no item";
    }
    const QRect around = item->adjusted(-24, 0, 24, 0) & strip_;
    shown.copy(around)
        .scaled(around.size() * 6)
        .save(QStringLiteral("%1/%2-item.png").arg(logFolder(), QString::fromUtf8(desktop.name)));

    // (b) Today's day number stands out from the panel behind it: enough of the picture's ink
    // has the contrast readable text needs against the panel's colour.
    // The panel's colour right behind the item: what most pixels just around it show (a tray
    // may have a colour of its own on the panel).
    const QRgb panel = commonColour(shown, item->adjusted(-3, -3, 3, 3) & strip_);
    int strong = 0;
    for (int y = item->top(); y <= item->bottom(); ++y) {
        for (int x = item->left(); x <= item->right(); ++x) {
            strong += contrastRatio(shown.pixel(x, y), panel) >= 3.0 ? 1 : 0;
        }
    }
    const int area = item->width() * item->height();
    EXPECT_GE(strong, std::max(12, area / 20))
        << "the date is not legible on the panel (" << QColor(panel).name().toStdString() << "): " << strong << " of "
        << area << " pixels have a contrast of 3:1";

    // (c) One left click opens the popover at the item, whole and on the screen; where the
    // tray shows the item's menu on a left click, its first entry does.
    const QImage closed = desktop_->stillScreenshot();
    clickItem(*item, 1);
    if (desktop.leftClick == LeftClick::menu) {
        const QRect menu = waitForMenu(closed);
        ASSERT_GE(menu.height(), 40) << "a left click on the item showed no menu";
        const std::optional<QPoint> first = firstEntry(desktop_->stillScreenshot(), menu);
        ASSERT_TRUE(first) << "the menu shows no entries";
        desktop_->click(*first, 1);
    }
    const std::optional<QRect> opened = waitForPopover();
    EXPECT_TRUE(opened) << "one left click on the item (or the first entry of the menu it shows) opened no popover";
    if (opened) {
        seeThePopover(*item, *opened, closed);
    } else {
        desktop_->click(elsewhere(*item), 1); // away with what the click opened instead
        std::this_thread::sleep_for(1s);
    }

    // (e) A right click shows the item's menu; its last entry quits.
    if (!popoverGone(0s)) {
        clickItem(*item, 1); // a second click on the item closes it for the rest of the test
        popoverGone();
    }
    const QImage beforeMenu = desktop_->stillScreenshot();
    clickItem(*item, 3);
    const QRect menu = waitForMenu(beforeMenu);
    ASSERT_GE(menu.height(), 40) << "a right click on the item showed no menu";
    const std::optional<QPoint> last = lastEntry(desktop_->stillScreenshot(), menu);
    ASSERT_TRUE(last) << "the menu shows no entries";
    desktop_->click(*last, 1);
    EXPECT_TRUE(app.waitForFinished(15000)) << "the menu's last entry did not quit";
    EXPECT_EQ(app.exitCode(), 0);
    std::cout << desktop.name << " test took " << seconds(Clock::now() - testStart) << " s after the desktop came up"
              << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Desktops, OnTheDesktop,
                         ::testing::Values(DesktopCase{"xfce", Edge::top, 28, true, false, Clicks::pointer},
                                           DesktopCase{"xfce-dark", Edge::top, 28, true, false, Clicks::pointer},
                                           DesktopCase{"lxqt", Edge::bottom, 32, true, false, Clicks::pointer},
                                           DesktopCase{"sway", Edge::top, 26, true, false, Clicks::bus},
                                           // No tray: the top bar (32 px) and below it the bar window.
                                           DesktopCase{"gnome", Edge::top, 32, false, true, Clicks::pointer},
                                           DesktopCase{"gnome-appindicator", Edge::top, 32, true, true, Clicks::pointer,
                                                       LeftClick::menu},
                                           DesktopCase{"kde", Edge::bottom, 50, true, true, Clicks::pointer}),
                         [](const ::testing::TestParamInfo<DesktopCase>& named) {
                             std::string name = named.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace vantor::tests
