#include "core/script/CalendarScript.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "core/dates/MakeFormatter.h"
#include "core/script/CalendarCommand.h"
#include "platform/desktop/ProcessCommandRunner.h"
#include "tests/services/FakeCommandRunner.h"

namespace vantor {
namespace {

using namespace std::chrono;

class RecordingWorkspace final : public WorkspaceServiceProviding {
public:
    std::optional<Url> urlForApplication(const Url& url) const override {
        asked.emplace_back(url.absoluteString());
        return handler;
    }
    bool open(const Url& url) override {
        opened.emplace_back(url.absoluteString());
        return true;
    }

    std::optional<Url> handler;
    mutable std::vector<std::string> asked;
    std::vector<std::string> opened;
};

const TimePoint june3 = sys_days{year{2024} / June / 3} + hours{12};

// The full date style, no time, in a pinned locale and zone.
DateFormatter fullDateFormatter(const std::string& locale = "en_US") {
    auto formatter = makeFormatter<DateFormatter>(Calendar::forLocale(locale, TimeZone{"Europe/Berlin"}));
    formatter.setDateStyle(FormatStyle::full);
    formatter.setTimeStyle(FormatStyle::none);
    return formatter;
}
// The script's own words, after the prefix of every warning of the program.
const std::string fallbackWarning =
    std::string(log::warningPrefix) + "⚠️ Open Calendar script failed! Falling back to workspace open.\n";

class CalendarScriptTest : public ::testing::Test {
protected:
    CalendarScript makeScript() {
        return CalendarScript(
            workspace, fullDateFormatter(), [this] { return configured; }, runner,
            [this](std::function<void()> task) { tasks.push_back(std::move(task)); });
    }

    // Runs the queued tasks and gives what they printed.
    std::string runTasks() {
        ::testing::internal::CaptureStderr();
        for (auto& task : std::exchange(tasks, {})) {
            task();
        }
        return ::testing::internal::GetCapturedStderr();
    }

    std::shared_ptr<RecordingWorkspace> workspace = std::make_shared<RecordingWorkspace>();
    std::shared_ptr<test::FakeCommandRunner> runner = std::make_shared<test::FakeCommandRunner>();
    std::vector<std::string> configured = {"calendar-app", "--view={view}", "--date", "{date}"};
    std::vector<std::function<void()>> tasks;
};

TEST(CalendarViewMode, RawValues) {
    EXPECT_EQ(rawValue(CalendarViewMode::day), "day");
    EXPECT_EQ(rawValue(CalendarViewMode::month), "month");
    EXPECT_EQ(calendarViewMode("day"), CalendarViewMode::day);
    EXPECT_EQ(calendarViewMode("month"), CalendarViewMode::month);
    for (const char* other : {"", "Day", "week", "month "}) {
        EXPECT_EQ(calendarViewMode(other), std::nullopt) << other;
    }
}

TEST(CalendarCommand, FillsPlaceholdersIntoSingleArguments) {
    const std::string hostile = "$(touch /tmp/x); {view} `id` \"a b\"";
    const CommandDate date{"2024-06-03", hostile};
    EXPECT_EQ(calendarCommand({"app", "{date_text}", "--mode={view}{view}", "{other}", "--day={date}"}, date,
                              CalendarViewMode::month),
              (Command{"app", {hostile, "--mode=monthmonth", "{other}", "--day=2024-06-03"}}));
    EXPECT_EQ(calendarCommand({}, date, CalendarViewMode::day), std::nullopt);
    EXPECT_EQ(calendarCommand({"", "x"}, date, CalendarViewMode::day), std::nullopt);
}

TEST_F(CalendarScriptTest, RunsTheConfiguredCommandInATask) {
    const CalendarScript script = makeScript();
    script.open(june3, CalendarViewMode::month);
    EXPECT_TRUE(runner->ran.empty()) << "the caller waits for nothing";

    EXPECT_EQ(runTasks(), "");
    ASSERT_EQ(runner->ran.size(), 1U);
    EXPECT_EQ(runner->ran[0], (Command{"calendar-app", {"--view=month", "--date", "2024-06-03"}}));
    EXPECT_TRUE(workspace->asked.empty());
    EXPECT_TRUE(workspace->opened.empty());
}

struct FallbackCase {
    std::string name;
    std::vector<std::string> configured;
    CommandResult result;
};

TEST_F(CalendarScriptTest, FailureWarnsOncePerCallAndOpensTheWebcalHandler) {
    const std::vector<FallbackCase> cases = {
        {"cannot start", configured, CommandResult{false, -1, ""}},
        {"non-zero exit", configured, CommandResult{true, 1, ""}},
        {"killed", configured, CommandResult{true, -1, ""}},
    };
    workspace->handler = Url::parse("file:///usr/share/applications/org.gnome.Calendar.desktop");
    for (const FallbackCase& c : cases) {
        configured = c.configured;
        runner->result = c.result;
        workspace->asked.clear();
        workspace->opened.clear();
        const CalendarScript script = makeScript();
        script.open(june3, CalendarViewMode::day);
        script.open(june3, CalendarViewMode::month);

        EXPECT_EQ(runTasks(), fallbackWarning + fallbackWarning) << c.name;
        EXPECT_EQ(workspace->asked, (std::vector<std::string>{"webcal://", "webcal://"})) << c.name;
        EXPECT_EQ(workspace->opened, std::vector<std::string>(2, std::string(workspace->handler->absoluteString())))
            << c.name;
    }
}

TEST_F(CalendarScriptTest, WithoutACommandTheFallbackOpensWithoutAWarning) {
    configured = {};
    workspace->handler = Url::parse("file:///usr/share/applications/org.gnome.Calendar.desktop");
    makeScript().open(june3, CalendarViewMode::day);
    EXPECT_EQ(runTasks(), "");
    EXPECT_TRUE(runner->ran.empty());
    EXPECT_EQ(workspace->opened, std::vector<std::string>{std::string(workspace->handler->absoluteString())});
}

TEST_F(CalendarScriptTest, TheDateTextIsTheFormattersFullDate) {
    configured = {"calendar-app", "--date", "{date_text}"};
    const CalendarScript script(
        workspace, fullDateFormatter("de_DE"), [this] { return configured; }, runner,
        [](std::function<void()> task) { task(); });
    script.open(june3, CalendarViewMode::day);
    ASSERT_EQ(runner->ran.size(), 1U);
    EXPECT_EQ(runner->ran[0].arguments, (std::vector<std::string>{"--date", "Montag, 3. Juni 2024"}));
}

struct IsoDateCase {
    const char* name;
    const char* locale;
    TimePoint date;
    const char* expected;
};

// "{date}" is the Gregorian day in the formatter's zone, whatever the locale's calendar.
TEST_F(CalendarScriptTest, TheDateIsTheIsoDayInTheUsersZone) {
    const std::vector<IsoDateCase> cases{
        {"english", "en_US", june3, "2024-06-03"},
        {"buddhist calendar", "th_TH", june3, "2024-06-03"},
        {"persian calendar", "fa_IR", june3, "2024-06-03"},
        {"late evening in UTC is the next day in Berlin", "en_US", sys_days{year{2024} / June / 3} + hours{23},
         "2024-06-04"},
    };
    for (const IsoDateCase& c : cases) {
        runner->ran.clear();
        configured = {"calendar-app", "{date}"};
        const CalendarScript script(
            workspace, fullDateFormatter(c.locale), [this] { return configured; }, runner,
            [](std::function<void()> task) { task(); });
        script.open(c.date, CalendarViewMode::day);
        ASSERT_EQ(runner->ran.size(), 1U) << c.name;
        EXPECT_EQ(runner->ran[0].arguments, std::vector<std::string>{c.expected}) << c.name;
    }
}

TEST_F(CalendarScriptTest, WithoutWebcalHandlerTheFallbackOpensNothing) {
    runner->result = CommandResult{true, 2, ""};
    makeScript().open(june3, CalendarViewMode::day);
    EXPECT_EQ(runTasks(), fallbackWarning);
    EXPECT_EQ(workspace->asked, std::vector<std::string>{"webcal://"});
    EXPECT_TRUE(workspace->opened.empty());
}

// The real runner on the default background thread: a failing program leads to the fallback
// on a thread other than the caller's.
TEST(CalendarScriptOnThreads, FallsBackOffTheCallersThread) {
    class SignallingWorkspace final : public WorkspaceServiceProviding {
    public:
        std::optional<Url> urlForApplication(const Url&) const override { return Url::parse("file:///app.desktop"); }
        bool open(const Url& url) override {
            opened.set_value({std::string(url.absoluteString()), std::this_thread::get_id()});
            return true;
        }
        std::promise<std::pair<std::string, std::thread::id>> opened;
    };
    const auto workspace = std::make_shared<SignallingWorkspace>();
    auto opened = workspace->opened.get_future();
    const CalendarScript script(
        workspace, fullDateFormatter(),
        [] {
            return std::vector<std::string>{"false", "{date}"};
        },
        std::make_shared<ProcessCommandRunner>());

    ::testing::internal::CaptureStderr();
    script.open(june3, CalendarViewMode::day);
    const auto [url, thread] = opened.get();
    ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(url, "file:///app.desktop");
    EXPECT_NE(thread, std::this_thread::get_id());
}

} // namespace
} // namespace vantor
