// Renders the main status item's image in every icon style, with and without the date, the
// birthday mark and the background, and the next-event view, to PNG files for a person to
// look at: shell_render <folder>.
#include <cstdio>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPainterPath>

#include "core/streams/SecondTicks.h"
#include "platform/settingsstore/SettingsStore.h"
#include "shell/next/view/NextEventView.h"
#include "shell/status/model/StatusItemViewModel.h"
#include "tests/shell/ShellFakes.h"
#include "tests/support/TemporaryFolder.h"

using namespace vantor;
using namespace vantor::testing;

namespace {

// A stand-in for the catalogue's gift symbol: a box with a ribbon and a bow.
TemplateImage drawnGift(double pointSize) {
    const double s = pointSize;
    return TemplateImage{QSizeF(s, s), [s](QPainter& p) {
                             QPainterPath box;
                             box.addRoundedRect(QRectF(0.1 * s, 0.35 * s, 0.8 * s, 0.6 * s), 1, 1);
                             box.addRect(QRectF(0.05 * s, 0.25 * s, 0.9 * s, 0.15 * s));
                             p.fillPath(box, Qt::black);
                             p.setCompositionMode(QPainter::CompositionMode_Clear);
                             p.fillRect(QRectF(0.44 * s, 0.25 * s, 0.12 * s, 0.7 * s), Qt::transparent);
                             p.setCompositionMode(QPainter::CompositionMode_SourceOver);
                             p.setPen(QPen(Qt::black, 0.09 * s));
                             p.setBrush(Qt::NoBrush);
                             p.drawEllipse(QRectF(0.22 * s, 0.03 * s, 0.26 * s, 0.2 * s));
                             p.drawEllipse(QRectF(0.52 * s, 0.03 * s, 0.26 * s, 0.2 * s));
                         }};
}

// The template image as a bar shows it: coloured with the bar's text colour.
QImage onBar(const TemplateImage& image, double scale, QColor bar, QColor ink) {
    const QImage mask = image.render(scale);
    QImage tinted = mask;
    {
        QPainter p(&tinted);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(QRectF(QPointF(0, 0), image.size), ink);
    }
    QImage out(int((image.width() + 16) * scale), int(24 * scale), QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(scale);
    out.fill(bar);
    QPainter p(&out);
    p.drawImage(QPointF(8, (24 - image.height()) / 2), tinted);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: shell_render <folder>\n");
        return 2;
    }
    QApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    auto main = std::make_shared<rx::VirtualTimeScheduler>();
    main->advanceTo(virtualTime(berlin(10, 9, 30)));
    auto dates = pinnedDates(main);

    const std::pair<StatusItemIconStyle, const char*> styles[] = {{StatusItemIconStyle::calendar, "calendar"},
                                                                  {StatusItemIconStyle::date, "date"},
                                                                  {StatusItemIconStyle::dayOfWeek, "dayOfWeek"}};
    for (const auto& [style, styleName] : styles) {
        for (const bool date : {true, false}) {
            for (const bool birthday : {false, true}) {
                for (const bool background : {false, true}) {
                    FakeItemSettings settings;
                    settings.iconStyle.onNext(style);
                    settings.showDate.onNext(date);
                    settings.background.onNext(background);
                    auto service = std::make_shared<FakeItemService>();
                    if (birthday) {
                        EventModel e;
                        e.type = EventType::birthday();
                        service->items = {e};
                    }
                    rx::PublishSubject<rx::Unit> refresh;
                    rx::BehaviorSubject<std::vector<Text>> ids{{"birthdays"}};
                    NotificationCenter center;
                    StatusItemViewModel model(refresh.asObservable(), ids.asObservable(), settings, dates,
                                              std::make_shared<FakeScreens>(), service, center, main,
                                              wholeSecondTicks(main), drawnGift);
                    Recorder image(model.image());
                    main->advanceBy(std::chrono::nanoseconds(1));
                    const QString name = QString("main-%1-%2-%3-%4.png")
                                             .arg(styleName, date ? "date" : "nodate", birthday ? "birthday" : "plain",
                                                  background ? "background" : "clear");
                    onBar(image.last(), 4, QColor(236, 236, 236), Qt::black).save(out.filePath(name));
                    onBar(image.last(), 4, QColor(40, 40, 40), Qt::white).save(out.filePath("dark-" + name));
                }
            }
        }
    }

    // The next-event view: an accepted event ahead, an event answered maybe in progress.
    test::TemporaryFolder folder;
    const StatusItemPositions positions(std::make_shared<SettingsStore>(folder.path() / "settings.json"));
    const auto render = [&](EventModel e, TimePoint now, const char* name) {
        main->advanceTo(virtualTime(now));
        FakeItemSettings settings;
        auto service = std::make_shared<FakeItemService>();
        service->items = {std::move(e)};
        auto screens = std::make_shared<FakeScreens>();
        rx::BehaviorSubject<std::vector<Text>> ids{{"work"}};
        NextEventViewModel model(NextEventType::event, positions, settings, ids.asObservable(), dates, service, screens,
                                 rx::Observable<rx::Unit>(), wholeSecondTicks(main));
        NextEventView view(model);
        screens->screens.onNext(Screen{});
        view.adjustSize();
        QImage image(view.size() * 3, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(3);
        image.fill(QColor(236, 236, 236));
        view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        image.save(out.filePath(name));
    };
    EventModel e;
    e.id = "e";
    e.title = "Quarterly planning meeting";
    e.start = berlin(10, 10, 0);
    e.end = berlin(10, 11, 0);
    e.type = EventType::event(EventStatus::accepted);
    e.calendar = CalendarModel{"work", "account", "Work", Color::rgba(0.2, 0.5, 0.9)};
    render(e, berlin(10, 9, 35, 30), "next-ahead.png");
    e.type = EventType::event(EventStatus::maybe);
    e.calendar.color = Color::rgba(0.9, 0.3, 0.3);
    e.title = "Lunch";
    render(e, berlin(10, 10, 20), "next-maybe-in-progress.png");
    std::printf("rendered into %s\n", argv[1]);
    return 0;
}
