// The update check against a real https server on loopback, with the hourly timer and the
// download timeout on the virtual-time scheduler.
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/update/UpdateChecker.h"
#include "platform/rx/VirtualTimeScheduler.h"
#include "platform/update/HttpsFetcher.h"
#include "tests/controls/QtApp.h"
#include "tests/update/LoopbackHttpsServer.h"
#include "tests/update/UpdateFakes.h"

namespace vantor::tests {
namespace {

using namespace std::chrono_literals;

const TestCertificate& certificate() {
    static const TestCertificate made;
    return made;
}

class UpdateCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings.set(updateSetting::serviceAddress, server.address());
        makeChecker();
    }

    void makeChecker(HttpsFetcher::Options options) {
        fetcher = std::make_shared<CountingFetcher>(std::make_shared<HttpsFetcher>(scheduler, std::move(options)));
        checker = UpdateChecker::create("v2.0", settings, fetcher, notifications, workspace, scheduler,
                                        [this](const std::string& line) { console.push_back(line); });
        buttonSubscription = checker->buttonTitleChanges().subscribe(
            [this](const std::optional<std::string>& title) { buttonChanges.push_back(title); });
    }
    void makeChecker() { makeChecker(trusting()); }

    static HttpsFetcher::Options trusting() {
        HttpsFetcher::Options options;
        options.tls = certificate().trustingClient();
        return options;
    }

    // Runs one check to its end.
    void checkOnce() {
        ASSERT_TRUE(checker->checkForUpdates());
        waitForCheck();
    }
    void waitForCheck() {
        ASSERT_TRUE(processEventsUntil([this] { return !checker->isChecking(); })) << "requests " << server.requests();
    }

    std::optional<std::string> stored() const { return settings.text(updateSetting::lastCheckedVersion); }

    void TearDown() override { buttonSubscription.dispose(); }

    QApplication& application = qtApp(); // before every member that needs it
    QTemporaryDir folder;
    SettingsStore settings{folder.filePath(QStringLiteral("settings.json")).toStdString()};
    std::shared_ptr<rx::VirtualTimeScheduler> scheduler = std::make_shared<rx::VirtualTimeScheduler>();
    LoopbackHttpsServer server{certificate()};
    std::shared_ptr<RecordingNotifications> notifications = std::make_shared<RecordingNotifications>();
    std::shared_ptr<RecordingWorkspace> workspace = std::make_shared<RecordingWorkspace>();
    std::shared_ptr<CountingFetcher> fetcher;
    std::shared_ptr<UpdateChecker> checker;
    std::vector<std::string> console;
    std::vector<std::optional<std::string>> buttonChanges;
    rx::Disposable buttonSubscription;
};

TEST_F(UpdateCheckTest, TheRunningVersionHidesTheButtonAndIsStored) {
    server.setReply({R"({"name": "v2.0", "published": "2026-01-01"})"});
    checkOnce();
    EXPECT_EQ(buttonChanges, (std::vector<std::optional<std::string>>{std::nullopt}));
    EXPECT_EQ(stored(), "v2.0");
    EXPECT_TRUE(notifications->titles.empty());
    EXPECT_TRUE(console.empty());
}

TEST_F(UpdateCheckTest, ANewVersionIsAnnouncedOnceOverTwoChecks) {
    server.setReply({R"({"name": "v2.1"})"});
    checkOnce();
    checkOnce();
    EXPECT_EQ(server.requests(), 2);
    EXPECT_EQ(notifications->titles, std::vector<std::string>{"New version available: v2.1"});
    EXPECT_EQ(buttonChanges, (std::vector<std::optional<std::string>>{"New version available: v2.1"}));
    EXPECT_EQ(stored(), "v2.1");
    EXPECT_TRUE(console.empty());
}

TEST_F(UpdateCheckTest, AnOlderNameIsAnnouncedToo) {
    server.setReply({R"({"name": "v1.9"})"});
    checkOnce();
    EXPECT_EQ(notifications->titles, std::vector<std::string>{"New version available: v1.9"});
}

TEST_F(UpdateCheckTest, AnswersWithoutAUsableNameAreIgnoredSilently) {
    struct Case {
        const char* name;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"a number as name", R"({"name": 2.1})"},
        {"no name", R"({"version": "v2.1"})"},
        {"null name", R"({"name": null})"},
        {"an array at the top", R"(["v2.1"])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setReply({c.body});
        checkOnce();
        EXPECT_FALSE(stored());
        EXPECT_TRUE(notifications->titles.empty());
        EXPECT_TRUE(buttonChanges.empty());
        EXPECT_TRUE(console.empty()) << console.front();
    }
}

TEST_F(UpdateCheckTest, RefusedAnswersPrintOneLineEachWithTheReasonAndChangeNothing) {
    struct Case {
        const char* name;
        std::string body;
        const char* reason; // a part of the console line
    };
    std::string thirtyThreeUmlauts = "v";
    for (int i = 0; i < 32; ++i) {
        thirtyThreeUmlauts += "\xC3\xA4";
    }
    const char* const hidden = "a character that does not show as itself";
    const std::vector<Case> cases = {
        {"a string at the top", R"("v2.1")", "a lone JSON value"},
        {"a number at the top", "2.1", "a lone JSON value"},
        {"an empty name", R"({"name": ""})", "the name is empty"},
        {"markup", R"({"name": "<b>v2.1</b>"})", R"(holds "<", ">" or "&")"},
        {"an ampersand", R"({"name": "v2.1 &amp; more"})", R"(holds "<", ">" or "&")"},
        {"a line break", R"({"name": "v2.1\nv3"})", hidden},
        {"a tab", R"({"name": "v2.1\tbeta"})", hidden},
        {"a line separator", R"({"name": "v2.1\u2028v3"})", hidden},
        {"a right-to-left override", R"({"name": "v2.1\u202e1ateb"})", hidden},
        {"a private-use character", R"({"name": "v2.1\ue000"})", hidden},
        {"white space before it", R"({"name": " v2.0"})", "begins or ends with white space"},
        {"white space after it", R"({"name": "v2.0 "})", "begins or ends with white space"},
        {"33 characters", R"({"name": "v1.2.3.4.5.6.7.8.9.10.11.12.13.14"})", "longer than 32 characters"},
        {"33 characters beyond ASCII", R"({"name": ")" + thirtyThreeUmlauts + R"("})", "longer than 32 characters"},
    };
    std::size_t lines = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setReply({c.body});
        checkOnce();
        ASSERT_EQ(console.size(), ++lines);
        EXPECT_NE(console.back().find(c.reason), std::string::npos) << console.back();
        EXPECT_FALSE(stored());
        EXPECT_TRUE(notifications->titles.empty());
        EXPECT_TRUE(buttonChanges.empty());
    }
}

TEST_F(UpdateCheckTest, AnyOtherNameThatCanBeShownIsAnnounced) {
    struct Case {
        const char* name;
        std::string latest;
    };
    std::string umlauts = "v";
    for (int i = 0; i < 31; ++i) {
        umlauts += "\xC3\xA4"; // 32 characters in 63 bytes
    }
    const std::vector<Case> cases = {
        {"a pre-release", "v99.0-beta1"},
        {"no leading v", "2.1"},
        {"v alone", "v"},
        {"an empty part", "v2..1"},
        {"a trailing dot", "v2.1."},
        {"words", "v2.1 is out, download now"},
        {"letters beyond ASCII", "v3.0 \xC3\xA9t\xC3\xA9"},
        {"32 characters beyond ASCII", umlauts},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setReply({R"({"name": ")" + c.latest + R"("})"});
        checkOnce();
        EXPECT_EQ(stored(), c.latest);
        ASSERT_FALSE(notifications->titles.empty());
        EXPECT_EQ(notifications->titles.back(), "New version available: " + c.latest);
        ASSERT_FALSE(buttonChanges.empty());
        EXPECT_EQ(buttonChanges.back(), "New version available: " + c.latest);
    }
    EXPECT_EQ(notifications->titles.size(), cases.size());
    EXPECT_TRUE(console.empty());
}

TEST_F(UpdateCheckTest, ALongestAcceptedNameIsAnnounced) {
    const std::string name = "v1.2.3.4.5.6.7.8.9.10.11.12.13.1"; // 32 characters
    ASSERT_EQ(name.size(), 32U);
    server.setReply({R"({"name": ")" + name + R"("})"});
    checkOnce();
    EXPECT_EQ(stored(), name);
}

TEST_F(UpdateCheckTest, BrokenAnswersPrintOneLineEachAndChangeNothing) {
    struct Case {
        const char* name;
        LoopbackHttpsServer::Reply reply;
        const char* line; // a part of the console line
    };
    const std::string oversized = R"({"name": "v2.1", "padding": ")" + std::string(70 * 1024, 'x') + R"("})";
    const std::vector<Case> cases = {
        {"malformed JSON", {R"({"name": "v2.1")"}, "no JSON document"},
        {"an empty body", {""}, "no JSON document"},
        {"oversized with its length declared", {oversized}, "larger than 65536 bytes"},
        {"oversized without a length", {oversized, false}, "larger than 65536 bytes"},
    };
    int lines = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setReply(c.reply);
        checkOnce();
        ASSERT_EQ(console.size(), static_cast<std::size_t>(++lines));
        EXPECT_NE(console.back().find(c.line), std::string::npos) << console.back();
        EXPECT_FALSE(stored());
        EXPECT_TRUE(notifications->titles.empty());
    }
    server.setReply({R"({"name": "v2.1"})"});
    checkOnce(); // checks go on after failures
    EXPECT_EQ(stored(), "v2.1");
}

TEST_F(UpdateCheckTest, ASlowServerTimesOutAfterThirtySeconds) {
    server.setReply({"", true, false});
    ASSERT_TRUE(checker->checkForUpdates());
    ASSERT_TRUE(processEventsUntil([this] { return server.requests() == 1; }));
    scheduler->advanceBy(29s);
    EXPECT_TRUE(checker->isChecking());
    EXPECT_FALSE(checker->checkForUpdates()); // one check in flight at most
    scheduler->advanceBy(1s);
    EXPECT_FALSE(checker->isChecking());
    ASSERT_EQ(console.size(), 1U);
    EXPECT_NE(console.front().find("no answer within 30 s"), std::string::npos) << console.front();
    EXPECT_EQ(fetcher->started, 1);
}

TEST_F(UpdateCheckTest, AnUnreachableServerPrintsOneLinePerHourlyCheck) {
    int closedPort = 0;
    {
        LoopbackHttpsServer gone(certificate());
        closedPort = std::stoi(gone.address().substr(std::string("https://127.0.0.1:").size()));
    }
    settings.set(updateSetting::serviceAddress,
                 "https://127.0.0.1:" + std::to_string(closedPort) + "/vantorcalendar/latest");
    checker->start();
    for (int check = 1; check <= 3; ++check) {
        SCOPED_TRACE(check);
        ASSERT_EQ(fetcher->started, check);
        waitForCheck();
        EXPECT_EQ(console.size(), static_cast<std::size_t>(check));
        scheduler->advanceBy(UpdateChecker::checkInterval);
    }
}

TEST_F(UpdateCheckTest, TheHourlyRoundsCountFromTheEndOfTheFirstCheck) {
    server.setReply({"", true, false});
    checker->start();
    ASSERT_TRUE(processEventsUntil([this] { return server.requests() == 1; }));
    scheduler->advanceBy(30s); // the first check ends by its timeout
    ASSERT_FALSE(checker->isChecking());
    server.setReply({R"({"name": "v2.0"})"});
    scheduler->advanceBy(3599s);
    EXPECT_EQ(fetcher->started, 1);
    scheduler->advanceBy(1s);
    EXPECT_EQ(fetcher->started, 2);
    waitForCheck();
    scheduler->advanceBy(3600s);
    EXPECT_EQ(fetcher->started, 3);
}

TEST_F(UpdateCheckTest, ARoundThatComesDuringACheckIsSkipped) {
    HttpsFetcher::Options longWait = trusting();
    longWait.timeout = 90min;
    makeChecker(longWait);
    server.setReply({R"({"name": "v2.0"})"});
    checker->start();
    waitForCheck();
    server.setReply({"", true, false});
    scheduler->advanceBy(1h); // the second check starts and hangs
    ASSERT_EQ(fetcher->started, 2);
    ASSERT_TRUE(processEventsUntil([this] { return server.requests() == 2; }));
    scheduler->advanceBy(1h); // this round finds it still running
    EXPECT_EQ(fetcher->started, 2);
    scheduler->advanceBy(30min); // the hanging check times out
    EXPECT_FALSE(checker->isChecking());
    scheduler->advanceBy(30min);
    EXPECT_EQ(fetcher->started, 3);
}

TEST_F(UpdateCheckTest, WithoutAServiceAddressNothingIsAskedAndNothingSaidUntilOneIsSet) {
    settings.remove(updateSetting::serviceAddress);
    checker->start();
    EXPECT_FALSE(checker->checkForUpdates());
    scheduler->advanceBy(3h);
    EXPECT_EQ(fetcher->started, 0);
    EXPECT_EQ(server.requests(), 0);
    EXPECT_TRUE(console.empty());
    EXPECT_FALSE(checker->storedButtonTitle());

    settings.set(updateSetting::serviceAddress, server.address());
    scheduler->advanceBy(1h);
    EXPECT_EQ(fetcher->started, 1) << "the hourly round asks once an address is set";
    waitForCheck();
}

TEST_F(UpdateCheckTest, WithoutAuthorisationNothingIsChecked) {
    notifications->granted = false;
    checker->start();
    scheduler->advanceBy(3h);
    EXPECT_EQ(fetcher->started, 0);
}

TEST_F(UpdateCheckTest, ANotificationThatFailsIsNotRememberedAndComesAgain) {
    notifications->addError = "no notification server";
    server.setReply({R"({"name": "v2.1"})"});
    checkOnce();
    EXPECT_FALSE(stored());
    ASSERT_EQ(console.size(), 1U);
    EXPECT_NE(console.front().find("no notification server"), std::string::npos);
    notifications->addError.reset();
    checkOnce();
    EXPECT_EQ(notifications->titles.size(), 2U);
    EXPECT_EQ(stored(), "v2.1");
}

TEST_F(UpdateCheckTest, AClickOnTheNoticeOpensTheReleasePage) {
    ASSERT_TRUE(notifications->responseHandler);
    notifications->responseHandler();
    settings.set(updateSetting::releasePageAddress, "https://example.org/vantorcalendar/latest");
    notifications->responseHandler();
    EXPECT_EQ(workspace->opened, (std::vector<std::string>{"https://quorvane.com/vantorcalendar/latest",
                                                           "https://example.org/vantorcalendar/latest"}));
}

TEST_F(UpdateCheckTest, AReleasePageThatIsNotHttpsIsNotOpened) {
    settings.set(updateSetting::releasePageAddress, "file:///etc/passwd");
    checker->openReleasePage();
    EXPECT_TRUE(workspace->opened.empty());
    EXPECT_EQ(console.size(), 1U);
}

TEST_F(UpdateCheckTest, AServerTheClientDoesNotTrustIsAFailure) {
    makeChecker(HttpsFetcher::Options{}); // the system's authorities, which never signed the test's certificate
    server.setReply({R"({"name": "v2.1"})"});
    checkOnce();
    ASSERT_EQ(console.size(), 1U);
    EXPECT_FALSE(stored());
    EXPECT_TRUE(notifications->titles.empty());
}

TEST_F(UpdateCheckTest, APlainHttpAddressIsRefusedWithoutARequest) {
    const std::string https = server.address();
    settings.set(updateSetting::serviceAddress, "http" + https.substr(5));
    checkOnce();
    ASSERT_EQ(console.size(), 1U);
    EXPECT_NE(console.front().find("not an https address"), std::string::npos);
    EXPECT_EQ(server.requests(), 0);
}

TEST_F(UpdateCheckTest, TheStoredNameGivesTheButtonsTitle) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        std::optional<std::string> title;
    };
    const std::vector<Case> cases = {
        {"nothing stored", std::nullopt, std::nullopt},
        {"the running version", "v2.0", std::nullopt},
        {"a newer version", "v2.1", "New version available: v2.1"},
        {"an older version", "v1.0", "New version available: v1.0"},
        {"no version name", "<script>", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored) {
            settings.set(updateSetting::lastCheckedVersion, *c.stored);
        } else {
            settings.remove(updateSetting::lastCheckedVersion);
        }
        EXPECT_EQ(checker->storedButtonTitle(), c.title);
    }
}

} // namespace
} // namespace vantor::tests

namespace {
[[maybe_unused]] const bool applicationEnds = vantor::tests::endApplicationAfterTheTests();
} // namespace
