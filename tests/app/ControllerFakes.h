#pragma once

// The desktop and the store as the controller's tests and render tool give them: a status
// bar whose items record what they are set to, a calendar store that answers at once and a
// screen the test sets.
#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include "core/calendar/CalendarServiceProviding.h"
#include "core/services/ScreenProviding.h"
#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/PublishSubject.h"
#include "platform/rx/operators/Creation.h"
#include "platform/statusbar/StatusBar.h"
#include "tests/events/EventsFixture.h"

namespace vantor::shell::testfakes {

// A status item that records what the controller sets and clicks when the test says so. Like
// the bar window, it holds a view of its own in a widget and hands it back when it goes.
class FakeStatusItem final : public statusbar::StatusItem {
public:
    FakeStatusItem(QString name, QRect rect) : StatusItem(std::move(name)), rect_(rect) {}
    ~FakeStatusItem() override {
        if (view_) {
            view_->setParent(nullptr);
        }
    }
    void setImage(const QImage& image) override { image_ = image; }
    void setText(const QString& text) override { text_ = text; }
    void setLength(std::optional<int> length) override { length_ = length; }
    void setVisible(bool visible) override { visible_ = visible; }
    bool isVisible() const override { return visible_; }
    QRect screenRect() const override { return rect_; }
    void setCustomView(QWidget* view) override {
        view_ = view;
        if (view != nullptr) {
            view->setParent(&holder_);
            holder_.show();
        }
    }
    void setIconSquares(const QList<QImage>& squares) override { squares_ = squares; }
    void setWideImage(const QImage& image) override { wideImage_ = image; }
    void setMenu(QMenu* menu) override { menu_ = menu; }

    void leftClick() { emit leftClicked(rect_.center()); }
    void rightClick() { emit rightClicked(rect_.center()); }
    const QString& text() const { return text_; }
    std::optional<int> length() const { return length_; }
    const QImage& image() const { return image_; }
    QWidget* customView() const { return view_; }
    const QList<QImage>& iconSquares() const { return squares_; }
    const QImage& wideImage() const { return wideImage_; }
    QMenu* menu() const { return menu_; }

private:
    QRect rect_;
    QImage image_;
    QString text_;
    std::optional<int> length_;
    bool visible_ = false;
    QWidget holder_;
    QPointer<QWidget> view_;
    QList<QImage> squares_;
    QImage wideImage_;
    QMenu* menu_ = nullptr;
};

class FakeStatusBar final : public statusbar::StatusBar {
public:
    std::unique_ptr<statusbar::StatusItem> makeItem(const QString& autosaveName) override {
        // Side by side from the right edge leftwards: main, event, reminder.
        const int x = rightEdge - 90 - 100 * static_cast<int>(items.size());
        auto item = std::make_unique<FakeStatusItem>(autosaveName, QRect(x, 0, 90, 24));
        items[autosaveName.toStdString()] = item.get();
        return item;
    }
    QString kind() const override { return QStringLiteral("fake"); }
    std::map<std::string, FakeStatusItem*> items;
    int rightEdge = 790; // of the screen, where the first item ends
};

// Answers every query at once with the items that overlap its range.
class FakeCalendarService final : public CalendarServiceProviding {
public:
    rx::Observable<rx::Unit> changeObservable() const override { return changes.asObservable(); }
    void requestAccess() const override {}
    rx::Observable<std::vector<CalendarModel>> calendars() const override {
        return rx::just(std::vector<CalendarModel>{vantor::testing::workCalendar()});
    }
    rx::Observable<std::vector<EventModel>> calendarItems(TimePoint from, TimePoint to,
                                                          std::vector<Text>) const override {
        std::vector<EventModel> found;
        std::copy_if(items.begin(), items.end(), std::back_inserter(found),
                     [&](const EventModel& item) { return item.start < to && item.end > from; });
        return rx::just(found);
    }
    rx::Observable<rx::Unit> completeReminder(Text) const override { return rx::just(rx::unit); }
    rx::Observable<rx::Unit> rescheduleReminder(Text, TimePoint) const override { return rx::just(rx::unit); }
    rx::Observable<rx::Unit> changeStatus(Text, TimePoint, EventStatus) const override { return rx::just(rx::unit); }

    rx::PublishSubject<rx::Unit> changes;
    std::vector<EventModel> items;
};

class FixedScreens final : public ScreenProviding {
public:
    rx::Observable<Screen> screenObservable() const override { return screen.asObservable(); }
    rx::BehaviorSubject<Screen> screen{Screen{QRectF(0, 24, 800, 576), false}};
};

} // namespace vantor::shell::testfakes
