// Renders the main status item's image in every icon style, with and without the date, the
// birthday mark and the background, and the next-event view, to PNG files for a person to
// look at: shell_render <folder>.
#include <cstdio>
#include <iterator>
#include <memory>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPainterPath>

#include "core/icons/CountdownSquare.h"
#include "core/icons/DateSquare.h"
#include "core/streams/SecondTicks.h"
#include "platform/settingsstore/SettingsStore.h"
#include "shell/next/view/NextEventView.h"
#include "shell/status/model/StatusItemSquares.h"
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

// The panels trays sit on: light (xfce, KDE Breeze) and dark (GNOME, Breeze Dark, waybar).
const QColor trayPanels[] = {QColor(0xf2, 0xf2, 0xf2), QColor(0xd6, 0xd6, 0xd6), QColor(0x31, 0x36, 0x3b),
                             QColor(0, 0, 0)};

// Each row's pictures on each panel, at 16, 22, 32 and 48 pixels as a tray shows them, and
// the 16-pixel one magnified eight times.
void saveTraySheet(const std::vector<std::vector<QImage>>& rows, const QString& path) {
    constexpr int zoom = 8;
    constexpr int cell = 16 * zoom + 8;
    const int panelWidth = 16 + 22 + 32 + 48 + 5 * 6 + cell;
    QImage sheet(panelWidth * int(std::size(trayPanels)), int(rows.size()) * cell, QImage::Format_RGB32);
    QPainter p(&sheet);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int y = int(r) * cell;
        for (std::size_t k = 0; k < std::size(trayPanels); ++k) {
            int x = int(k) * panelWidth;
            p.fillRect(QRect(x, y, panelWidth, cell), trayPanels[k]);
            x += 6;
            const QImage* small = nullptr;
            for (const QImage& picture : rows[r]) {
                if (picture.width() == 16) small = &picture;
                p.drawImage(QPoint(x, y + (cell - picture.height()) / 2), picture);
                x += picture.width() + 6;
            }
            if (small != nullptr) {
                p.drawImage(QRect(x, y + 4, 16 * zoom, 16 * zoom),
                            small->scaled(16 * zoom, 16 * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation));
            }
        }
    }
    p.end();
    sheet.save(path);
}

void renderTraySquares(const QDir& out) {
    std::vector<std::vector<QImage>> dates;
    for (const DateSquareFrame frame :
         {DateSquareFrame::sheet, DateSquareFrame::weekday, DateSquareFrame::plain, DateSquareFrame::knockedOut}) {
        for (const bool birthday : {false, true}) {
            for (const char* day : {"15", "28", "5"}) {
                std::vector<QImage> row;
                for (const int side : traySquareSides)
                    row.push_back(drawDateSquare(side, frame, day, "TUE", birthday));
                dates.push_back(row);
            }
        }
    }
    saveTraySheet(dates, out.filePath("tray-dates.png"));
    std::vector<std::vector<QImage>> countdowns;
    const std::pair<const char*, QColor> texts[] = {{"19m", QColor(0x00, 0x7a, 0xff)},
                                                    {"5m", QColor(0xff, 0xcc, 0x00)},
                                                    {"23h", QColor(0x34, 0xc7, 0x59)},
                                                    {"30s", QColor(0xff, 0x3b, 0x30)},
                                                    {"2d", QColor(0x1a, 0x23, 0x7e)}};
    for (const auto& [text, color] : texts) {
        for (const bool inProgress : {false, true}) {
            std::vector<QImage> row;
            for (const int side : traySquareSides)
                row.push_back(drawCountdownSquare(side, color, inProgress, text));
            countdowns.push_back(row);
        }
    }
    saveTraySheet(countdowns, out.filePath("tray-countdowns.png"));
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
    renderTraySquares(out);
    std::vector<std::vector<QImage>> labelIcons;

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
                    if (date && !background) {
                        Recorder icons(model.iconsAndText());
                        labelIcons.push_back({trayIconPicture(icons.last().images, background, 1),
                                              trayIconPicture(icons.last().images, background, 2)});
                    }
                    onBar(image.last(), 4, QColor(40, 40, 40), Qt::white).save(out.filePath("dark-" + name));
                }
            }
        }
    }

    saveTraySheet(labelIcons, out.filePath("tray-label-icons.png"));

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
