#include "settings/view/CalendarPickerViewController.h"

#include <algorithm>

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QScrollBar>

#include "controls/Fonts.h"
#include "controls/Label.h"
#include "controls/Layout.h"
#include "controls/Palette.h"
#include "controls/Spacers.h"
#include "controls/SymbolImages.h"
#include "controls/Tint.h"
#include "platform/rx/operators/CombineLatest.h"
#include "platform/rx/operators/Transform.h"
#include "platform/rx/qt/Bind.h"
#include "platform/rx/qt/TwoWayBinding.h"

namespace vantor::settings {

using rx::qt::bindCheckbox;

namespace {

// Room the popover and its menu keep around the submenu's list.
constexpr int submenuScreenReserve = 120;

QString lowercased(const Text& text) { return QString::fromUtf8(text.str()).toLower(); }

// A button title is read for mnemonics: "&" is doubled so that it shows as written.
QString buttonTitle(const Text& text) { return QString::fromUtf8(text.str()).replace('&', QStringLiteral("&&")); }

QColor toQColor(const Color& color) {
    return QColor::fromRgbF(static_cast<float>(color.red()), static_cast<float>(color.green()),
                            static_cast<float>(color.blue()), static_cast<float>(color.alpha()));
}

// A scroll area that asks for its content's size, up to a cap in height, and scrolls past it.
class CappedScrollArea final : public QScrollArea {
public:
    explicit CappedScrollArea(std::function<int()> cap) : cap_(std::move(cap)) {}

    QSize sizeHint() const override {
        const QWidget* content = widget();
        if (content == nullptr) {
            return {0, 0};
        }
        const QSize wanted = content->sizeHint();
        const int cap = std::max(0, cap_());
        const int scrollBar = wanted.height() > cap ? verticalScrollBar()->sizeHint().width() : 0;
        return {wanted.width() + scrollBar, std::min(wanted.height(), cap)};
    }
    QSize minimumSizeHint() const override { return {0, std::min(sizeHint().height(), 40)}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget() && event->type() == QEvent::LayoutRequest) {
            updateGeometry(); // the content changed size: so does this area's wish
        }
        return QScrollArea::eventFilter(watched, event);
    }

private:
    std::function<int()> cap_;
};

} // namespace

std::vector<std::pair<std::string, std::vector<CalendarModel>>> groupByAccount(std::vector<CalendarModel> calendars) {
    std::vector<std::pair<std::string, std::vector<CalendarModel>>> groups;
    for (auto& calendar : calendars) {
        std::string account(calendar.account.str());
        const auto found =
            std::find_if(groups.begin(), groups.end(), [&](const auto& group) { return group.first == account; });
        if (found == groups.end()) {
            groups.emplace_back(std::move(account), std::vector<CalendarModel>{std::move(calendar)});
        } else {
            found->second.push_back(std::move(calendar));
        }
    }
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
        return QString::fromStdString(a.first).toLower().compare(QString::fromStdString(b.first).toLower()) < 0;
    });
    for (auto& group : groups) {
        std::stable_sort(group.second.begin(), group.second.end(), [](const CalendarModel& a, const CalendarModel& b) {
            return lowercased(a.title).compare(lowercased(b.title)) < 0;
        });
    }
    return groups;
}

CalendarPickerViewController::CalendarPickerViewController(const CalendarPickerViewModel& viewModel,
                                                           CalendarPickerConfiguration configuration,
                                                           AvailableHeight availableHeight, QWidget* parent) :
      QWidget(parent),
      viewModel_(viewModel), configuration_(configuration),
      availableHeight_(availableHeight ? std::move(availableHeight) : AvailableHeight([] {
          const QScreen* screen = QGuiApplication::primaryScreen();
          return screen != nullptr ? screen->availableGeometry().height() : 768;
      })),
      scrollArea_(new CappedScrollArea([this] { return maximumListHeight(); })), content_(new QWidget),
      contentStack_(new QVBoxLayout(content_)) {
    contentStack_->setContentsMargins(0, 0, 0, 0);
    contentStack_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scrollArea_->setFocusPolicy(Qt::NoFocus); // Tab goes to the calendars; the list follows the focus
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_->setWidgetResizable(true);
    scrollArea_->setBackgroundRole(QPalette::NoRole);
    scrollArea_->viewport()->setAutoFillBackground(false);
    scrollArea_->setWidget(content_);
    content_->setAutoFillBackground(false);
    content_->installEventFilter(scrollArea_);

    auto* layout = new QVBoxLayout(this);
    if (configuration_ == CalendarPickerConfiguration::picker) {
        layout->setContentsMargins(16, 16, 20, 16);
    } else {
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(scrollArea_);

    const auto items = rx::combineLatest(viewModel_.calendars(), viewModel_.showNextEvent(),
                                         [](const std::vector<CalendarModel>& calendars, bool showNextEvent) {
                                             return std::make_pair(calendars, showNextEvent);
                                         });
    rx::qt::bind(items, this, [this](const std::pair<std::vector<CalendarModel>, bool>& pair) {
        controls::replaceArrangedSubviews(*contentStack_, rebuildCalendarItems(pair.first, pair.second));
        scrollArea_->updateGeometry();
    });
}

int CalendarPickerViewController::maximumListHeight() const {
    if (configuration_ == CalendarPickerConfiguration::settings) {
        return settingsMaximumHeight;
    }
    return std::max(100, availableHeight_() - submenuScreenReserve);
}

std::vector<QWidget*> CalendarPickerViewController::rebuildCalendarItems(const std::vector<CalendarModel>& calendars,
                                                                         bool showNextEvent) {
    checkboxes_.clear();
    toggles_.clear();
    std::vector<QWidget*> views;
    for (const auto& [account, members] : groupByAccount(calendars)) {
        for (QWidget* view : makeAccountSection(account, members, showNextEvent)) {
            views.push_back(view);
        }
    }
    tintToggles();
    return views;
}

std::vector<QWidget*> CalendarPickerViewController::makeAccountSection(const std::string& account,
                                                                       const std::vector<CalendarModel>& calendars,
                                                                       bool showNextEvent) {
    auto* header = new controls::Label(QString::fromStdString(account));
    QFont font = controls::fontOfSize(header->font(), 11);
    font.setWeight(QFont::DemiBold);
    header->setFont(font);
    QPalette palette = header->palette();
    palette.setColor(QPalette::WindowText, controls::systemColor(controls::SystemColor::secondaryLabel));
    header->setPalette(palette);

    auto* column = new QWidget;
    auto* columnLayout = new QHBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->addWidget(controls::makeFlexibleSpacer().release());
    auto* rows = new QVBoxLayout;
    rows->setAlignment(Qt::AlignLeft);
    columnLayout->addLayout(rows, 1);
    for (const auto& calendar : calendars) {
        auto* row = new QHBoxLayout;
        row->addWidget(makeCalendarCheckbox(calendar));
        if (showNextEvent) {
            row->addWidget(makeNextEventToggle(calendar));
        }
        row->addStretch();
        rows->addLayout(row);
    }
    return {header, column};
}

namespace {

// Whether the list holds the identifier, by its bytes.
bool holdsId(const std::vector<Text>& ids, const Text& id) {
    return std::any_of(ids.begin(), ids.end(), [&id](const Text& held) { return sameBytes(held, id); });
}

} // namespace

controls::Checkbox* CalendarPickerViewController::makeCalendarCheckbox(const CalendarModel& calendar) {
    auto* checkbox = new controls::Checkbox(buttonTitle(calendar.title));
    checkbox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    controls::setTitleColor(*checkbox, toQColor(calendar.color));
    const Text id = calendar.id;
    const auto shown =
        viewModel_.enabledCalendars() | rx::map([id](const std::vector<Text>& ids) { return holdsId(ids, id); });
    const auto toggle = viewModel_.toggleCalendar;
    bindCheckbox(*checkbox, shown, rx::Observer<bool>::make([toggle, id](bool) { toggle.onNext(id); }));
    checkboxes_.emplace_back(checkbox);
    return checkbox;
}

controls::ImageButton* CalendarPickerViewController::makeNextEventToggle(const CalendarModel& calendar) {
    auto* toggle = new controls::ImageButton();
    toggle->setFocusPolicy(Qt::TabFocus); // after its calendar's checkbox; Space switches it
    toggle->setCheckable(true);
    toggle->setImageSize(QSize(13, 13));
    const Text id = calendar.id;
    const auto feeds =
        viewModel_.nextEventCalendars() | rx::map([id](const std::vector<Text>& ids) { return holdsId(ids, id); });
    const auto observer = viewModel_.toggleNextEvent;
    bindCheckbox(*toggle, feeds, rx::Observer<bool>::make([observer, id](bool) { observer.onNext(id); }));
    toggles_.emplace_back(toggle);
    return toggle;
}

void CalendarPickerViewController::tintToggles() {
    if (toggles_.empty()) {
        return;
    }
    // Tinted once and shared: every toggle shows the same two images.
    const QImage off = controls::tinted(controls::SymbolImages::moonZzz(),
                                        controls::systemColor(controls::SystemColor::secondaryLabel));
    const QImage on =
        controls::tinted(controls::SymbolImages::alarm(), controls::systemColor(controls::SystemColor::label));
    for (const auto& toggle : toggles_) {
        if (toggle) {
            toggle->setImage(off);
            toggle->setAlternateImage(on);
        }
    }
}

void CalendarPickerViewController::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        tintToggles(); // light and dark appearance
    }
}

std::vector<QWidget*> CalendarPickerViewController::contentViews() const {
    std::vector<QWidget*> views;
    for (int n = 0; n < contentStack_->count(); ++n) {
        if (QWidget* view = contentStack_->itemAt(n)->widget()) {
            views.push_back(view);
        }
    }
    return views;
}

std::vector<controls::Checkbox*> CalendarPickerViewController::calendarCheckboxes() const {
    std::vector<controls::Checkbox*> result;
    for (const auto& checkbox : checkboxes_) {
        if (checkbox) {
            result.push_back(checkbox);
        }
    }
    return result;
}

std::vector<controls::ImageButton*> CalendarPickerViewController::nextEventToggles() const {
    std::vector<controls::ImageButton*> result;
    for (const auto& toggle : toggles_) {
        if (toggle) {
            result.push_back(toggle);
        }
    }
    return result;
}

} // namespace vantor::settings
