#pragma once

#include <functional>
#include <vector>

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include "controls/Checkbox.h"
#include "controls/ImageButton.h"
#include "settings/model/CalendarPickerViewModel.h"

namespace vantor::settings {

// Where the picker is shown: the settings window's Calendars tab, or the popover's
// "Calendars" submenu.
enum class CalendarPickerConfiguration { settings, picker };

// Every calendar grouped by account (accounts and calendars in lowercased text order), each
// with a checkbox that shows or hides it and, while the next-event item is on, a toggle that
// lets it feed the next-event items. The controls show the view model's lists in effect
// and send identifiers to its toggles; they write no setting themselves. Names come from
// calendar data and are shown as plain text.
//
// The list grows with its content up to a cap and then scrolls: 600 points in the settings
// window; in the popover's submenu, the available height of the screen less room for the menu.
class CalendarPickerViewController final : public QWidget {
public:
    // The height the screen offers, for the submenu's cap (the primary screen's by default).
    using AvailableHeight = std::function<int()>;

    static constexpr int settingsMaximumHeight = 600;

    CalendarPickerViewController(const CalendarPickerViewModel& viewModel, CalendarPickerConfiguration configuration,
                                 AvailableHeight availableHeight = {}, QWidget* parent = nullptr);

    CalendarPickerConfiguration configuration() const { return configuration_; }
    QScrollArea& scrollArea() const { return *scrollArea_; }
    QWidget& contentView() const { return *content_; }
    // The views of the content stack in order: an account header, then its column of rows.
    std::vector<QWidget*> contentViews() const;
    // The rows' controls, in shown order.
    std::vector<controls::Checkbox*> calendarCheckboxes() const;
    std::vector<controls::ImageButton*> nextEventToggles() const;
    // The most the list grows to before it scrolls.
    int maximumListHeight() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    std::vector<QWidget*> rebuildCalendarItems(const std::vector<CalendarModel>& calendars, bool showNextEvent);
    std::vector<QWidget*> makeAccountSection(const std::string& account, const std::vector<CalendarModel>& calendars,
                                             bool showNextEvent);
    controls::Checkbox* makeCalendarCheckbox(const CalendarModel& calendar);
    controls::ImageButton* makeNextEventToggle(const CalendarModel& calendar);
    void tintToggles();

    const CalendarPickerViewModel& viewModel_;
    CalendarPickerConfiguration configuration_;
    AvailableHeight availableHeight_;
    QScrollArea* scrollArea_;
    QWidget* content_;
    QVBoxLayout* contentStack_;
    std::vector<QPointer<controls::Checkbox>> checkboxes_;
    std::vector<QPointer<controls::ImageButton>> toggles_;
};

// The calendars grouped by account, in the order the picker shows them: accounts by their
// lowercased name, calendars inside by their lowercased title, both in plain text order and
// stable.
std::vector<std::pair<std::string, std::vector<CalendarModel>>> groupByAccount(std::vector<CalendarModel> calendars);

} // namespace vantor::settings
