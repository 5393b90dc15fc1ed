#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendar/CalendarServiceProviding.h"
#include "core/dates/DateProviding.h"
#include "core/services/ScreenProviding.h"
#include "core/settings/SettingsProtocols.h"
#include "core/values/Text.h"
#include "platform/notifications/NotificationCenter.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Scheduler.h"
#include "platform/rx/Unit.h"
#include "shell/status/model/TemplateImage.h"

class QFont;

namespace vantor {

// The images left of the main item's date text, in order, and the text (maybe empty).
struct IconsAndText {
    std::vector<TemplateImage> images;
    std::string text;
    // Whether a birthday falls on today (the gift among the images).
    bool birthday = false;
};

// The birthday mark at a point size: the shell hands in the symbol catalogue's gift.
using GiftSymbol = std::function<TemplateImage(double pointSize)>;

// Whether a custom date format shows a field that changes within a day (hours in any of the
// four pattern letters, minutes or seconds), so its text must be made every second. A plain
// letter test over the whole pattern, quoted text included.
bool dateFormatTicks(std::string_view format);

// Makes the one image of the main status item: the gift on a birthday, the calendar icon of
// the chosen style and the date text, side by side in one template image, optionally knocked
// out of a filled rounded rectangle. Nothing runs until `image` is subscribed.
class StatusItemViewModel {
public:
    // `refreshDate` fires at start-up, day change, wake and when the popover closes;
    // `calendarIdentifiers` are the calendars searched for birthdays. The screen provider is
    // kept for symmetry with the other item models and not read. A custom format that shows
    // the time takes its ticks from `secondTicks` (core/streams/SecondTicks.h), shared with
    // the other items that count seconds.
    StatusItemViewModel(rx::Observable<rx::Unit> refreshDate, rx::Observable<std::vector<Text>> calendarIdentifiers,
                        const StatusItemSettings& settings, std::shared_ptr<const DateProviding> dateProvider,
                        std::shared_ptr<const ScreenProviding> screenProvider,
                        std::shared_ptr<const CalendarServiceProviding> calendarService,
                        const NotificationCenter& notificationCenter, rx::SchedulerPtr mainScheduler,
                        rx::Observable<rx::Unit> secondTicks, GiftSymbol giftSymbol);

    // Replays the latest value to each new subscriber.
    rx::Observable<IconsAndText> iconsAndText() const { return iconsAndText_; }
    // One composed image per change, made on the main scheduler.
    rx::Observable<TemplateImage> image() const { return image_; }

    // Exposed for tests and benchmarks: the streams behind `iconsAndText`.
    rx::Observable<bool> hasBirthdayToday() const { return hasBirthdayToday_; }
    rx::Observable<std::string> dateText() const { return dateText_; }

private:
    rx::Observable<bool> hasBirthdayToday_;
    rx::Observable<std::string> dateText_;
    rx::Observable<IconsAndText> iconsAndText_;
    rx::Observable<TemplateImage> image_;
};

// The text width the image gives the date: the measured width, but while the same ticking
// format stays, never less than the width used before. Owned by one image pipeline.
class DateTextWidth {
public:
    double next(const std::string& text, double measured, const std::string& format);

private:
    std::string lastDateFormat_;
    double lastTextWidth_ = 0;
};

// The composed image for icons and text, with or without the knocked-out background, the
// text `textWidth` wide. The steps of the image pipeline, exposed for tests and benchmarks.
TemplateImage composeStatusItemImage(const IconsAndText& iconsAndText, bool background, double textWidth);
// The date text's font: the system font at 12.5 points, regular with background, medium
// without.
QFont statusItemFont(bool background);
// The width of the date text in the item's font (regular with background, medium without).
double measureStatusItemText(const std::string& text, bool background);

} // namespace vantor
