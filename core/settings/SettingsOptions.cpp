#include "core/settings/SettingsOptions.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <QPainter>

#include "core/dates/DateComponentsFormatter.h"
#include "core/dates/DateFormatter.h"
#include "core/dates/MakeFormatter.h"
#include "core/icons/StatusItemIcon.h"
#include "core/text/LocalizedTexts.h"

namespace vantor {
namespace {

constexpr QSizeF iconSize{17.25, 15};
constexpr double iconCornerRadius = 2.5;
constexpr double iconLineWidth = 2.0;
constexpr double iconHeaderHeight = 3.5;
// Drawn at twice the size so that the picture stays sharp on high-density screens.
constexpr double iconPixelRatio = 2.0;

QImage drawIcon(StatusItemIconStyle style, const DateProviding& dateProvider) {
    const QSize pixels(static_cast<int>(std::ceil(iconSize.width() * iconPixelRatio)),
                       static_cast<int>(std::ceil(iconSize.height() * iconPixelRatio)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(iconPixelRatio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        drawStatusItemIcon(painter, style, dateProvider, QRectF(QPointF(0, 0), iconSize), iconCornerRadius,
                           iconLineWidth, iconHeaderHeight);
    }
    // Only the coverage is kept: the image is a template that the view colours.
    return image.convertToFormat(QImage::Format_Alpha8);
}

} // namespace

FormatStyle dateStyleFromStored(unsigned stored) { return formatStyleFromRawValue(stored).value_or(FormatStyle::none); }

bool isCustomDateStyle(FormatStyle style) {
    switch (style) {
    case FormatStyle::short_:
    case FormatStyle::medium:
    case FormatStyle::long_:
    case FormatStyle::full:
        return false;
    case FormatStyle::none:
        return true;
    }
    return true;
}

std::vector<IconStyleOption> makeIconStyleOptions(const DateProviding& dateProvider) {
    std::vector<IconStyleOption> options;
    for (const auto style : allStatusItemIconStyles) {
        options.push_back({style, drawIcon(style, dateProvider), std::string(rawValue(style))});
    }
    return options;
}

std::vector<DateFormatOption> makeDateFormatOptions(const DateProviding& dateProvider) {
    auto formatter = makeFormatter<DateFormatter>(dateProvider.calendar());
    formatter.setTimeStyle(FormatStyle::none);
    const TimePoint today = dateProvider.now();
    std::vector<DateFormatOption> options;
    for (const auto style : {FormatStyle::short_, FormatStyle::medium, FormatStyle::long_, FormatStyle::full}) {
        formatter.setDateStyle(style);
        std::string title = formatter.string(today);
        const bool seen = std::any_of(options.begin(), options.end(),
                                      [&](const DateFormatOption& option) { return option.title == title; });
        if (!seen) options.push_back({style, std::move(title)});
    }
    options.push_back({FormatStyle::none, texts::settingsMenuBarDateFormatCustom() + "..."});
    return options;
}

std::string makeCheckRangeLabel(const DateProviding& dateProvider, int hours) {
    const DateComponentsFormatter formatter(dateProvider.calendar());
    DateComponents range;
    range.hour = hours;
    const auto duration = formatter.string(range);
    return texts::formatterDateRelativeIn(duration.value_or(std::to_string(hours) + "h"));
}

std::vector<WeekDay> makeHighlightedWeekdaysOptions(const DateProviding& dateProvider,
                                                    const std::vector<int>& highlighted) {
    const Calendar calendar = dateProvider.calendar();
    const auto symbols = calendar.veryShortWeekdaySymbols();
    const int first = calendar.firstWeekday();
    std::vector<WeekDay> days;
    for (int i = first; i < first + 7; ++i) {
        const int index = (i - 1) % 7;
        const auto symbol = static_cast<std::size_t>(index);
        days.push_back({symbol < symbols.size() ? symbols[symbol] : std::string{},
                        std::find(highlighted.begin(), highlighted.end(), index) != highlighted.end(), index});
    }
    return days;
}

} // namespace vantor
