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

struct DesktopCase {
    const char* name; // the session's name (desktop-session) and the test's
    Edge edge;        // where the panel is
    int panel;        // its thickness
    bool tray;        // a StatusNotifierItem host is there (else the bar window stands in)
    Clicks clicks;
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
    std::optional<QRect> newItem(const QImage& before, std::chrono::seconds timeout = 30s) const {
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
        (void)reply; // a one-way call in effect: the reply carries nothing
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

    // The labels the application shows, with their frames, as the accessibility bus says.
    std::vector<std::pair<QString, QRect>> shownLabels() const {
        bool ok = false;
        const QString listed = desktop_->run(accessibleTree_, {QStringLiteral("vantor-calendar")}, &ok);
        std::vector<std::pair<QString, QRect>> labels;
        for (const QString& line : listed.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList fields = line.split(QLatin1Char('\t'));
            if (fields.size() == 6 && fields[0] == QLatin1String("label")) {
                labels.emplace_back(fields[5],
                                    QRect(fields[1].toInt(), fields[2].toInt(), fields[3].toInt(), fields[4].toInt()));
            }
        }
        return labels;
    }

    // The frame of the shown label of the text inside the area, waiting up to the timeout.
    std::optional<QRect> shownLabel(const QString& text, const QRect& area, std::chrono::seconds timeout = 10s) const {
        const auto deadline = Clock::now() + timeout;
        do {
            for (const auto& [name, frame] : shownLabels()) {
                if (name == text && area.contains(frame.center())) {
                    return frame;
                }
            }
            std::this_thread::sleep_for(200ms);
        } while (Clock::now() < deadline);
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
    const QImage bare = desktop_->stillScreenshot();
    QProcess& app = startApp();

    // (a) The main item shows in the panel.
    const std::optional<QRect> item = newItem(bare);
    ASSERT_TRUE(item) << "nothing of ours appeared in the panel";
    if (desktop.tray) {
        EXPECT_FALSE(desktop_->registeredStatusNotifierItems().isEmpty()) << "the item is not in the panel's tray";
    }
    const QImage shown = desktop_->stillScreenshot();
    const QRect around = item->adjusted(-24, 0, 24, 0) & strip_;
    shown.copy(around)
        .scaled(around.size() * 6)
        .save(QStringLiteral("%1/%2-item.png").arg(logFolder(), QString::fromUtf8(desktop.name)));

    // (b) Today's day number stands out from the panel behind it: enough of the picture's ink
    // has the contrast readable text needs against the panel's colour.
    const QRgb panel = commonColour(shown, QRect(strip_.left(), item->top(), strip_.width(), item->height()));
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

    // (c) One left click opens the popover at the item, whole and on the screen.
    const QImage closed = desktop_->stillScreenshot();
    clickItem(*item, 1);
    const std::optional<QRect> opened = waitForPopover();
    ASSERT_TRUE(opened) << "one left click on the item opened no popover";
    const QRect frame = *opened;
    EXPECT_TRUE(screen_.contains(frame)) << "the popover reaches off the screen";
    if (desktop.edge == Edge::top) {
        EXPECT_GE(frame.top(), strip_.bottom() - 1) << "the popover covers the panel";
        EXPECT_LE(frame.top(), strip_.bottom() + 48) << "the popover is not below the item: top " << frame.top();
    } else {
        EXPECT_LE(frame.bottom(), strip_.top() + 1) << "the popover covers the panel";
        EXPECT_GE(frame.bottom(), strip_.top() - 48) << "the popover is not above the item: bottom " << frame.bottom();
    }
    EXPECT_TRUE(frame.left() <= item->right() + 8 && frame.right() >= item->left() - 8)
        << "the popover (" << frame.left() << ".." << frame.right() << ") is not at the item (" << item->left() << ".."
        << item->right() << ")";
    const QString day = QString::number(QDate::currentDate().day());
    const QImage open = desktop_->stillScreenshot();
    open.save(QStringLiteral("%1/%2-popover.png").arg(logFolder(), QString::fromUtf8(desktop.name)));
    const QRect drawn = changedArea(closed, open, frame);
    EXPECT_GE(drawn.width() * drawn.height(), frame.width() * frame.height() * 3 / 4)
        << "the popover is hidden on the screen";
    const QRect visible = frame & screen_;
    EXPECT_TRUE(shownLabel(day, visible)) << "the grid shows no day " << day.toStdString() << " on the screen";
    EXPECT_TRUE(shownLabel(QStringLiteral("Team meeting"), visible)) << "the list shows no meeting on the screen";

    // (d) A click elsewhere closes it.
    desktop_->click(elsewhere(frame), 1);
    EXPECT_TRUE(popoverGone()) << "a click elsewhere left the popover open";

    // (e) A right click shows the item's menu; its last entry quits.
    if (!popoverGone(0s)) {
        clickItem(*item, 1); // a second click on the item closes it for the rest of the test
        popoverGone();
    }
    const QImage beforeMenu = desktop_->stillScreenshot();
    clickItem(*item, 3);
    const QRect rest = desktop.edge == Edge::top
                           ? QRect(0, strip_.bottom() + 1, screen_.width(), screen_.height() - strip_.height())
                           : QRect(0, 0, screen_.width(), strip_.top());
    QRect menu;
    const auto menuDeadline = Clock::now() + 10s;
    while (menu.height() < 40 && Clock::now() < menuDeadline) {
        menu = changedArea(beforeMenu, desktop_->stillScreenshot(), rest);
    }
    ASSERT_GE(menu.height(), 40) << "a right click on the item showed no menu";
    desktop_->click(QPoint(menu.center().x(), menu.bottom() - 10), 1);
    EXPECT_TRUE(app.waitForFinished(15000)) << "the menu's last entry did not quit";
    EXPECT_EQ(app.exitCode(), 0);
    std::cout << desktop.name << " test took " << seconds(Clock::now() - testStart) << " s after the desktop came up"
              << std::endl;
}

INSTANTIATE_TEST_SUITE_P(Desktops, OnTheDesktop,
                         ::testing::Values(DesktopCase{"xfce", Edge::top, 28, true, Clicks::pointer},
                                           DesktopCase{"xfce-dark", Edge::top, 28, true, Clicks::pointer},
                                           DesktopCase{"lxqt", Edge::bottom, 32, true, Clicks::pointer},
                                           DesktopCase{"sway", Edge::top, 26, true, Clicks::bus}),
                         [](const ::testing::TestParamInfo<DesktopCase>& named) {
                             std::string name = named.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace vantor::tests
