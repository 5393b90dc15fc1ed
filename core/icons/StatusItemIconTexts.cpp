#include "core/icons/StatusItemIconTexts.h"

#include <QLocale>
#include <QString>

#include "core/dates/DateFormatter.h"
#include "core/dates/MakeFormatter.h"

namespace vantor {
namespace {

std::string formatted(const DateProviding& dateProvider, const std::string& pattern) {
    DateFormatter formatter = makeFormatter<DateFormatter>(dateProvider.calendar());
    formatter.setDateFormat(pattern);
    return formatter.string(dateProvider.now());
}

} // namespace

std::string iconDayText(const DateProviding& dateProvider) { return formatted(dateProvider, "d"); }

std::string iconWeekdayText(const DateProviding& dateProvider) {
    const QLocale locale(QString::fromStdString(dateProvider.calendar().locale()));
    const QString upper = locale.toUpper(QString::fromStdString(formatted(dateProvider, "E")));
    return std::string(trimmingPeriods(upper.toStdString()));
}

std::string_view trimmingPeriods(std::string_view text) {
    while (text.starts_with('.')) {
        text.remove_prefix(1);
    }
    while (text.ends_with('.')) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace vantor
