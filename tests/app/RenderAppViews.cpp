// Renders what a person sees of the running application in a locale, on a screen of a size
// and at a calendar scaling, to PNG files for a person to look at: the main item's image,
// the open popover (grid and list), the next items, the next event's details and the
// settings window's tabs. Prints the windows' sizes against the screen.
//   app_render <folder> <locale> <width>x<height> <scaling> [<month>] [dark]
// for example `app_render out de_DE 1024x600 1.2 9`: the day is the 2nd of the month of 2026
// (March when not given). "dark" gives the application a dark palette; QT_SCALE_FACTOR=2
// renders for a screen of twice the pixel density.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include "controls/Popover.h"
#include "core/dates/DateProvider.h"
#include "events/view/EventListView.h"
#include "platform/desktop/AutoLauncher.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/settingsstore/SettingsStore.h"
#include "settings/view/SettingsViewController.h"
#include "shell/app/MainViewController.h"
#include "shell/app/NextItemsController.h"
#include "shell/popover/view/PopoverContentView.h"
#include "tests/app/ControllerFakes.h"
#include "tests/events/NotesGeometry.h"

using namespace vantor;
using namespace vantor::shell;
using namespace std::chrono_literals;

namespace {

struct Options {
    QDir out;
    std::string locale;
    int width = 0;
    int height = 0;
    double scaling = 1.0;
    int month = 3;
    bool dark = false;
};

// A dark palette, as a desktop in dark mode gives its applications.
QPalette darkPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    palette.setColor(QPalette::AlternateBase, QColor(0x35, 0x35, 0x35));
    palette.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3a));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText}) {
        palette.setColor(role, QColor(0xee, 0xee, 0xee));
    }
    palette.setColor(QPalette::PlaceholderText, QColor(0xa0, 0xa0, 0xa0));
    palette.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xe4));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x78, 0xae, 0xed));
    return palette;
}

// The offscreen platform with one screen of the given size.
void pinPlatform(const Options& options, const QTemporaryDir& scratch) {
    const QString config = scratch.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(config));
        std::exit(1);
    }
    file.write(QStringLiteral(R"({"screens":[{"name":"screen","x":0,"y":0,"width":%1,"height":%2,"logicalDpi":96}]})")
                   .arg(options.width)
                   .arg(options.height)
                   .toUtf8());
    file.close();
    ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.toStdString()).c_str(), 1);
    const std::string lang = options.locale + ".UTF-8";
    ::setenv("LANG", lang.c_str(), 1);
    ::setenv("LC_ALL", lang.c_str(), 1);
    ::setenv("TZ", "Europe/Berlin", 1);
    ::tzset();
}

void save(const QImage& image, const Options& options, const char* name) {
    const QString path = options.out.filePath(QString::fromUtf8(name));
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot save %s\n", qPrintable(path));
    }
}

QImage onBar(QWidget& view) {
    QImage image(view.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(QColor(236, 236, 236));
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

void report(const char* what, const QWidget& window, QRect screen) {
    const QRect frame = window.frameGeometry();
    std::printf("%-10s %4dx%-4d at %4d,%-4d %s\n", what, window.width(), window.height(), frame.x(), frame.y(),
                screen.contains(frame) ? "on the screen" : "OFF THE SCREEN");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: app_render <folder> <locale> <width>x<height> <scaling> [<month>] [dark]\n");
        return 2;
    }
    Options options;
    options.out = QDir(QString::fromLocal8Bit(argv[1]));
    options.locale = argv[2];
    if (std::sscanf(argv[3], "%dx%d", &options.width, &options.height) != 2) {
        std::fprintf(stderr, "screen size as <width>x<height>\n");
        return 2;
    }
    options.scaling = std::atof(argv[4]);
    if (argc > 5) {
        options.month = std::atoi(argv[5]);
    }
    options.dark = argc > 6 && std::string(argv[6]) == "dark";
    QDir().mkpath(options.out.path());
    const QTemporaryDir scratch;
    pinPlatform(options, scratch);
    QApplication app(argc, argv);
    if (options.dark) {
        QApplication::setPalette(darkPalette());
    }

    const TimeZone berlin{"Europe/Berlin"};
    const Calendar calendar = Calendar::forLocale(options.locale, berlin);
    const Calendar gregorian = Calendar::make("gregorian", options.locale, berlin);
    const auto at = [&](int day, int hour, int minute = 0) { // in the month of 2026
        DateComponents c;
        c.year = 2026;
        c.month = options.month;
        c.day = day;
        c.hour = hour;
        c.minute = minute;
        return *gregorian.date(c);
    };
    auto scheduler = std::make_shared<rx::VirtualTimeScheduler>(at(2, 9, 0));
    auto dateProvider = std::make_shared<DateProvider>(
        calendar, [s = scheduler] { return std::chrono::time_point_cast<std::chrono::milliseconds>(s->now()); });

    auto service = std::make_shared<testfakes::FakeCalendarService>();
    using vantor::testing::timed;
    auto planning = timed("Quartalsplanungsbesprechung der Entwicklungsabteilung", at(2, 9, 30), at(2, 10, 45));
    planning.notes = Text(vantor::testing::longNotes());
    planning.location = Text("Konferenzraum Sonnenblume, Erdgeschoss");
    auto holiday = timed("Internationaler Frauentag", at(2, 0), at(3, 0), vantor::testing::homeCalendar());
    holiday.isAllDay = true;
    auto reminder = timed("Steuererklärung abschicken", at(2, 11, 30), at(2, 23, 59));
    reminder.type = EventType::reminder();
    service->items = {holiday,
                      planning,
                      timed("会議 — 設計レビュー", at(2, 11), at(2, 12)),
                      timed("اجتماع الفريق الأسبوعي", at(2, 13), at(2, 14)),
                      reminder,
                      timed("Dentist", at(2, 16), at(2, 17)),
                      timed("Standup", at(3, 9, 30), at(3, 9, 45))};
    // A crowded day: items from twelve calendars on the 5th, eight on the 6th.
    for (int n = 0; n < 20; ++n) {
        const std::string id = "crowded" + std::to_string(n % 12);
        const double hue = (n % 12) / 12.0;
        const CalendarModel crowded{Text(id), Text("Crowd"), Text(id), Color::rgba(hue, 1.0 - hue, 0.4 + hue / 2)};
        service->items.push_back(
            timed("Crowd " + std::to_string(n), at(n < 12 ? 5 : 6, 8 + n % 8), at(n < 12 ? 5 : 6, 9 + n % 8), crowded));
    }

    auto screens = std::make_shared<testfakes::FixedScreens>();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int bar = 24;
    screens->screen.onNext(Screen{QRectF(0, bar, screen.width(), screen.height() - bar), false});
    testfakes::FakeStatusBar statusBar;
    statusBar.rightEdge = screen.width() - 10;

    const QTemporaryDir folder;
    auto store = std::make_shared<SettingsStore>(std::filesystem::path(folder.path().toStdString()) / "settings.json");
    store->set("show_event_status_item", true);
    store->set("calendar_scaling", options.scaling);
    store->set("show_week_numbers", true);
    NotificationCenter notifications;
    ShellPlatform platform;
    platform.statusBar = &statusBar;
    platform.mainScheduler = scheduler;
    platform.mainAsyncScheduler = scheduler;
    platform.wallTimeScheduler = scheduler;
    platform.quit = [] {};
    auto launcher = std::make_shared<AutoLauncher>(
        std::filesystem::path(folder.path().toStdString()) / "autostart" / "vantor-calendar.desktop", "/bin/true");
    auto workspace = std::make_shared<vantor::testing::RecordingWorkspace>();
    auto controller = std::make_unique<MainViewController>(launcher, workspace, service, dateProvider, screens, store,
                                                           notifications, std::move(platform));
    const auto settle = [&](std::chrono::milliseconds by = 300ms) {
        for (int i = 0; i < 3; ++i) {
            scheduler->advanceBy(by / 3);
            QApplication::sendPostedEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
        }
    };
    service->changes.onNext(rx::unit);
    settle();
    const QRect available = screens->screen.value().visibleFrame.toRect();
    std::printf("%s %dx%d scaling %.2f, available %dx%d\n", options.locale.c_str(), screen.width(), screen.height(),
                options.scaling, available.width(), available.height());

    auto& mainItem = *statusBar.items.at("main_status_item");
    for (const char* style : {"date", "dayOfWeek", "calendar"}) {
        store->set("status_item_icon_style", std::string(style));
        settle();
        save(mainItem.image(), options, (std::string("main-item-") + style + ".png").c_str());
    }
    std::printf("%-20s text \"%s\"\n", "main_status_item", qPrintable(mainItem.text()));
    for (const char* name : {"event_status_item", "reminder_status_item"}) {
        auto& item = *statusBar.items.at(name);
        std::printf("%-20s visible %d text \"%s\"\n", name, item.isVisible(), qPrintable(item.text()));
        if (item.customView() != nullptr && item.isVisible()) {
            item.customView()->adjustSize();
            save(onBar(*item.customView()), options, (std::string(name) + ".png").c_str());
        }
    }

    mainItem.leftClick();
    settle();
    if (controller->popover() != nullptr) {
        QVariantAnimation& animation = controller->popover()->resizeAnimation();
        if (animation.state() == QAbstractAnimation::Running) {
            animation.setCurrentTime(animation.duration());
        }
        settle();
        save(controller->popover()->grab().toImage(), options, "popover.png");
        report("popover", *controller->popover(), screen);
        std::printf("list %d wide in a viewport %d wide\n", controller->popoverContent().eventListView().width(),
                    controller->popoverContent().eventListScrollView().viewport()->width());
        std::printf("popover limit %d\n", static_cast<int>(0.9 * available.height()) + 2 * 8);
        controller->popover()->close();
        settle();
    }

    auto& eventItem = *statusBar.items.at("event_status_item");
    eventItem.leftClick();
    settle();
    if (controls::Popover* details = controller->nextItems().details(eventItem)) {
        save(details->grab().toImage(), options, "details.png");
        report("details", *details, screen);
        details->close();
        settle();
    }

    controller->openSettings();
    settle();
    settings::SettingsViewController& window = controller->settingsViewController();
    save(window.grab().toImage(), options, "settings-general.png");
    report("settings", window, screen);
    window.selectTab(1);
    settle();
    save(window.grab().toImage(), options, "settings-calendars.png");
    report("calendars", window, screen);
    window.close();
    settle();
    controller.reset();
    settle();
    return 0;
}
