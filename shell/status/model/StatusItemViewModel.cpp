#include "shell/status/model/StatusItemViewModel.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <utility>

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include "core/dates/DateFormatter.h"
#include "core/dates/MakeFormatter.h"
#include "core/icons/StatusItemIcon.h"
#include "core/streams/ReemitOnTrigger.h"
#include "platform/rx/Observer.h"
#include "platform/rx/operators/CombineLatest.h"
#include "platform/rx/operators/Creation.h"
#include "platform/rx/operators/Debounce.h"
#include "platform/rx/operators/Filtering.h"
#include "platform/rx/operators/FlatMap.h"
#include "platform/rx/operators/ShareReplay.h"
#include "platform/rx/operators/Transform.h"

namespace vantor {
namespace {

constexpr double iconSpacing = 4;

// The query's answer, or false when it fails: a failed birthday query must not leave the
// item without an image for good.
rx::Observable<bool> answerOrNoBirthday(rx::Observable<bool> query) {
    return rx::create<bool>([query = std::move(query)](const rx::Observer<bool>& observer) {
        return query.subscribe(rx::Observer<bool>::make([observer](const bool& value) { observer.onNext(value); },
                                                        [observer](std::exception_ptr) {
                                                            observer.onNext(false);
                                                            observer.onCompleted();
                                                        },
                                                        [observer] { observer.onCompleted(); }));
    });
}

// The device that fonts are measured against: a point is a logical pixel.
const QImage& measuringDevice() {
    static const QImage device = makePointImage(QSizeF(1, 1), 1.0);
    return device;
}

TemplateImage calendarIcon(StatusItemIconStyle style, std::shared_ptr<const DateProviding> dateProvider, double h) {
    const double w = 1.15 * h;
    return TemplateImage{QSizeF(w, h), [style, dateProvider = std::move(dateProvider), w, h](QPainter& painter) {
                             drawStatusItemIcon(painter, style, *dateProvider, QRectF(0, 0, w, h), 2.5, 2.0, 3.5);
                         }};
}

bool isStandardStyle(FormatStyle style) { return style != FormatStyle::none; }

} // namespace

QFont statusItemFont(bool background) {
    QFont font = QGuiApplication::font();
    font.setPointSizeF(12.5);
    font.setWeight(background ? QFont::Normal : QFont::Medium);
    return font;
}

bool dateFormatTicks(std::string_view format) { return format.find_first_of("HhkKms") != std::string_view::npos; }

double DateTextWidth::next(const std::string& text, double measured, const std::string& format) {
    if (text.empty()) {
        lastTextWidth_ = 0;
        lastDateFormat_.clear();
        return 0;
    }
    const double width =
        format == lastDateFormat_ && dateFormatTicks(format) ? std::max(lastTextWidth_, measured) : measured;
    lastTextWidth_ = width;
    lastDateFormat_ = format;
    return width;
}

double measureStatusItemText(const std::string& text, bool background) {
    if (text.empty()) return 0;
    const QFontMetricsF metrics(statusItemFont(background), &measuringDevice());
    return metrics.horizontalAdvance(QString::fromStdString(text));
}

TemplateImage composeStatusItemImage(const IconsAndText& iconsAndText, bool background, double textWidth) {
    const auto& images = iconsAndText.images;
    const auto& text = iconsAndText.text;
    double contentWidth = textWidth;
    double contentHeight = 15;
    for (const auto& image : images) {
        contentWidth += image.width() + iconSpacing;
        contentHeight = std::max(contentHeight, image.height());
    }
    if (text.empty() && !images.empty()) contentWidth -= iconSpacing;

    const QSizeF contentSize(contentWidth, contentHeight);
    TemplateImage content{contentSize,
                          [images, text = QString::fromStdString(text), background, contentHeight](QPainter& painter) {
                              double x = 0;
                              painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
                              painter.setOpacity(1);
                              for (const auto& image : images) {
                                  // Lower-left corner on the bottom edge: y downwards, its top
                                  // lies the rest of the height above.
                                  painter.save();
                                  painter.translate(x, contentHeight - image.height());
                                  image.draw(painter);
                                  painter.restore();
                                  x += image.width() + iconSpacing;
                              }
                              if (!text.isEmpty()) {
                                  const QFont font = statusItemFont(background);
                                  painter.setFont(font);
                                  const QFontMetricsF metrics(font, painter.device());
                                  painter.drawText(QPointF(x, contentHeight - metrics.descent()), text);
                              }
                          }};
    if (!background) return content;

    const double marginX = text.empty() ? 0.5 : 4;
    const double marginY = text.empty() ? 0.5 : 1.5;
    const QSizeF canvas(contentWidth + 2 * marginX, contentHeight + 2 * marginY);
    return TemplateImage{canvas, [content = std::move(content), canvas, marginX, marginY](QPainter& painter) {
                             QPainterPath rounded;
                             rounded.addRoundedRect(QRectF(QPointF(0, 0), canvas), 3, 3);
                             painter.setClipPath(rounded);
                             painter.fillRect(QRectF(QPointF(0, 0), canvas), Qt::red);
                             // The content as a layer at the device's scale, punched out.
                             const QPaintDevice* device = painter.device();
                             const double scale = device != nullptr ? device->devicePixelRatioF() : 1.0;
                             const QImage layer = content.render(scale);
                             painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
                             painter.setOpacity(1);
                             painter.drawImage(QPointF(marginX, canvas.height() - marginY - content.height()), layer);
                         }};
}

StatusItemViewModel::StatusItemViewModel(rx::Observable<rx::Unit> refreshDate,
                                         rx::Observable<std::vector<Text>> calendarIdentifiers,
                                         const StatusItemSettings& settings,
                                         std::shared_ptr<const DateProviding> dateProvider,
                                         std::shared_ptr<const ScreenProviding> /*screenProvider*/,
                                         std::shared_ptr<const CalendarServiceProviding> calendarService,
                                         const NotificationCenter& notificationCenter, rx::SchedulerPtr mainScheduler,
                                         rx::Observable<rx::Unit> secondTicks, GiftSymbol giftSymbol) {
    // Birthday test: again on every identifier list, refresh and store change.
    const auto lists =
        reemitOnTrigger(reemitOnTrigger(calendarIdentifiers, refreshDate), calendarService->changeObservable());
    hasBirthdayToday_ =
        lists | rx::flatMapLatest([dateProvider, calendarService](const std::vector<Text>& identifiers) {
            const TimePoint now = dateProvider->now();
            const Calendar calendar = dateProvider->calendar();
            const TimePoint start = calendar.startOfDay(now);
            const TimePoint end = calendar.dateBySettingTime(23, 59, 59, now).value_or(start + std::chrono::hours(24));
            return answerOrNoBirthday(calendarService->calendarItems(start, end, identifiers) |
                                      rx::map([](const std::vector<EventModel>& items) {
                                          return std::any_of(items.begin(), items.end(), [](const EventModel& item) {
                                              return item.type.isBirthday();
                                          });
                                      }));
        }) |
        // The date shows at once; the gift joins it when the first answer says so.
        rx::startWith(false);

    // Date text: rebuilt on a locale change; made at every whole second only while the custom
    // format shows hours, minutes or seconds, else at every refresh.
    struct DateSettings {
        bool show;
        FormatStyle style;
        std::string format;
    };
    const auto localeChanged = notificationCenter.notifications(notifications::currentLocaleDidChange) |
                               rx::map([](const Notification&) { return rx::unit; });
    const auto dateSettings =
        rx::combineLatest(settings.showStatusItemDate(), settings.statusItemDateStyle(),
                          settings.statusItemDateFormat(), [](bool show, FormatStyle style, const std::string& format) {
                              return DateSettings{show, style, format};
                          });
    dateText_ = reemitOnTrigger(dateSettings, localeChanged) |
                rx::flatMapLatest([refreshDate, dateProvider, secondTicks](const DateSettings& s) {
                    if (!s.show) return rx::just(std::string());
                    auto formatter =
                        std::make_shared<DateFormatter>(makeFormatter<DateFormatter>(dateProvider->calendar()));
                    // Both tick at once.
                    rx::Observable<rx::Unit> ticks = refreshDate | rx::startWith(rx::unit);
                    if (isStandardStyle(s.style)) {
                        formatter->setDateStyle(s.style);
                    } else {
                        formatter->setDateFormat(s.format);
                        if (dateFormatTicks(s.format)) {
                            ticks = secondTicks;
                        }
                    }
                    return ticks | rx::map([formatter, dateProvider](rx::Unit) {
                               std::string text = formatter->string(dateProvider->now());
                               return text.empty() ? std::string("???") : text;
                           });
                }) |
                rx::distinctUntilChanged() | rx::shareReplay();

    iconsAndText_ =
        rx::combineLatest(dateText_, settings.showStatusItemIcon(), settings.statusItemIconStyle(), hasBirthdayToday_,
                          [dateProvider, giftSymbol](const std::string& text, bool showIcon, StatusItemIconStyle style,
                                                     bool birthday) {
                              const double h = text.empty() ? 16 : 15;
                              IconsAndText result{{}, text, birthday};
                              if (birthday && giftSymbol) result.images.push_back(giftSymbol(h - 2));
                              const bool wanted = showIcon || (text.empty() && !birthday);
                              const bool giftReplacesIcon = style == StatusItemIconStyle::calendar && birthday;
                              if (wanted && !giftReplacesIcon)
                                  result.images.push_back(calendarIcon(style, dateProvider, h));
                              return result;
                          }) |
        rx::shareReplay();

    auto width = std::make_shared<DateTextWidth>();
    image_ = rx::combineLatest(iconsAndText_, settings.showStatusItemBackground(), settings.statusItemDateFormat(),
                               [](const IconsAndText& icons, bool background, const std::string& format) {
                                   return std::tuple<IconsAndText, bool, std::string>(icons, background, format);
                               }) |
             rx::debounce(std::chrono::nanoseconds(1), mainScheduler) |
             rx::map([width](const std::tuple<IconsAndText, bool, std::string>& value) {
                 const auto& [icons, background, format] = value;
                 const double textWidth =
                     width->next(icons.text, measureStatusItemText(icons.text, background), format);
                 return composeStatusItemImage(icons, background, textWidth);
             });
}

} // namespace vantor
