#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/calendar/CalendarServiceProviding.h"
#include "core/dates/DateProviding.h"
#include "core/services/WorkspaceServiceProviding.h"
#include "events/model/actions/ContextMenuViewModel.h"
#include "platform/rx/operators/Creation.h"

namespace vantor::testing {

// A fixed calendar and a fixed "now".
class FixedDateProvider final : public DateProviding {
public:
    FixedDateProvider(Calendar calendar, TimePoint now) : calendar_(std::move(calendar)), now_(now) {}
    Calendar calendar() const override { return calendar_; }
    TimePoint now() const override { return now_; }

private:
    Calendar calendar_;
    TimePoint now_;
};

// Records what it is asked to open and opens nothing.
class RecordingWorkspace final : public WorkspaceServiceProviding {
public:
    struct Opened {
        Url url;
        std::optional<ApplicationItem> item;
    };

    std::optional<Url> urlForApplication(const Url&) const override { return std::nullopt; }
    bool open(const Url& url) override {
        opened.push_back(Opened{url, std::nullopt});
        return true;
    }
    bool openItem(const Url& url, const ApplicationItem& item) override {
        opened.push_back(Opened{url, item});
        return true;
    }

    std::vector<Opened> opened;
};

// A calendar service that the menus are built with but never asked.
class UnusedCalendarService final : public CalendarServiceProviding {
public:
    rx::Observable<rx::Unit> changeObservable() const override { return rx::never<rx::Unit>(); }
    void requestAccess() const override {}
    rx::Observable<std::vector<CalendarModel>> calendars() const override {
        return rx::never<std::vector<CalendarModel>>();
    }
    rx::Observable<std::vector<EventModel>> calendarItems(TimePoint, TimePoint, std::vector<Text>) const override {
        return rx::never<std::vector<EventModel>>();
    }
    rx::Observable<rx::Unit> completeReminder(Text) const override { return rx::never<rx::Unit>(); }
    rx::Observable<rx::Unit> rescheduleReminder(Text, TimePoint) const override { return rx::never<rx::Unit>(); }
    rx::Observable<rx::Unit> changeStatus(Text, TimePoint, EventStatus) const override { return rx::never<rx::Unit>(); }
};

// Collects what a menu's actionCallback reports, from whichever thread it reports on.
template <class Action>
class ResultCollector {
public:
    explicit ResultCollector(const ContextMenuViewModel<Action>& model) :
          subscription_(model.actionCallback().subscribe(
              [this](const ContextMenuResult<Action>& result) {
                  const std::lock_guard lock(mutex_);
                  results_.push_back(result);
                  changed_.notify_all();
              },
              [this](std::exception_ptr) {
                  const std::lock_guard lock(mutex_);
                  ended_ = true;
                  changed_.notify_all();
              },
              [this] {
                  const std::lock_guard lock(mutex_);
                  ended_ = true;
                  changed_.notify_all();
              })) {}
    ~ResultCollector() { subscription_.dispose(); }

    // Waits until `count` results have come; the bound only guards against a hang.
    std::vector<ContextMenuResult<Action>> await(std::size_t count) {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, std::chrono::seconds(30), [&] { return results_.size() >= count; })) {
            ADD_FAILURE() << "only " << results_.size() << " of " << count << " results came";
        }
        return results_;
    }
    bool ended() {
        const std::lock_guard lock(mutex_);
        return ended_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<ContextMenuResult<Action>> results_;
    bool ended_ = false;
    rx::Disposable subscription_;
};

} // namespace vantor::testing
