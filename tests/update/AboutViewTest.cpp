// The About tab, rendered offscreen.
#include <regex>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "core/update/BuildInfo.h"
#include "platform/rx/VirtualTimeScheduler.h"
#include "settings/view/about/AboutViewController.h"
#include "tests/controls/QtApp.h"
#include "tests/update/UpdateFakes.h"

namespace vantor::tests {
namespace {

// Answers every download at once with the body.
class FixedAnswer final : public UpdateFetching {
public:
    std::string body;
    void fetch(const std::string&, std::function<void(FetchResult)> done) override { done(body); }
};

class AboutViewTest : public ::testing::Test {
protected:
    std::unique_ptr<AboutViewController> makeView() {
        if (!settings.text(updateSetting::serviceAddress)) {
            settings.set(updateSetting::serviceAddress, "https://updates.example.org/latest"); // answered by the fake
        }
        auto checker = UpdateChecker::create(buildInfo::appVersion(), settings, answer, notifications, workspace,
                                             std::make_shared<rx::VirtualTimeScheduler>());
        auto view = std::make_unique<AboutViewController>(std::move(checker), workspace);
        view->resize(view->sizeHint().expandedTo(QSize(400, 0)));
        view->show();
        return view;
    }

    // The visible labels' texts from top to bottom.
    static std::vector<QString> labelTexts(const QWidget& view) {
        std::vector<const QLabel*> labels;
        for (const QLabel* label : view.findChildren<QLabel*>()) {
            if (label->isVisible()) {
                labels.push_back(label);
            }
        }
        std::sort(labels.begin(), labels.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
        std::vector<QString> texts;
        for (const QLabel* label : labels) {
            texts.push_back(label->text());
        }
        return texts;
    }

    QApplication& application = qtApp(); // before every member that needs it
    QTemporaryDir folder;
    SettingsStore settings{folder.filePath(QStringLiteral("settings.json")).toStdString()};
    std::shared_ptr<FixedAnswer> answer = std::make_shared<FixedAnswer>();
    std::shared_ptr<RecordingNotifications> notifications = std::make_shared<RecordingNotifications>();
    std::shared_ptr<RecordingWorkspace> workspace = std::make_shared<RecordingWorkspace>();
};

TEST_F(AboutViewTest, ShowsNameVersionBuildMakerAndLinkInOrder) {
    notifications->granted = false;
    const auto view = makeView();
    const auto texts = labelTexts(*view);
    ASSERT_EQ(texts.size(), 5U);
    EXPECT_EQ(texts[0], "Vantor Calendar");
    EXPECT_EQ(texts[1], QString::fromStdString("v" + buildInfo::shortVersionString()));
    EXPECT_TRUE(std::regex_match(
        texts[2].toStdString(),
        std::regex(R"((Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 1-3]\d \d{4} - \d\d:\d\d:\d\d)")))
        << texts[2].toStdString();
    EXPECT_EQ(texts[3], "Quorvane");
    EXPECT_TRUE(texts[4].contains("https://quorvane.com/vantorcalendar"));

    EXPECT_FALSE(view->newVersionButton().isVisible());
    EXPECT_EQ(view->quitButton().text(), "Quit");
    EXPECT_GT(view->quitButton().y(), view->linkView().y());
    // The link view is 15 high and wide enough for the whole address on one line.
    EXPECT_EQ(view->linkView().height(), 15);
    const int addressWidth = view->linkView().fontMetrics().horizontalAdvance("https://quorvane.com/vantorcalendar");
    EXPECT_GE(view->linkView().width(), addressWidth);
    // Centred.
    const int middle = view->width() / 2;
    for (const QWidget* child :
         {static_cast<const QWidget*>(&view->linkView()), static_cast<const QWidget*>(&view->quitButton())}) {
        EXPECT_LE(std::abs(child->geometry().center().x() - middle), 2); // QRect::center() rounds down, odd sizes too
    }

    const QString png = QStringLiteral(VANTOR_TEST_OUTPUT_DIR "/about-tab.png");
    EXPECT_TRUE(view->grab().save(png));
}

TEST_F(AboutViewTest, AStoredNewerNameShowsTheButtonAtOnce) {
    settings.set(updateSetting::lastCheckedVersion, "v99.1");
    notifications->granted = false;
    const auto view = makeView();
    ASSERT_TRUE(view->newVersionButton().isVisible());
    EXPECT_EQ(view->newVersionButton().text(), "New version available: v99.1");
    EXPECT_GT(view->newVersionButton().y(), view->linkView().y());
    EXPECT_LT(view->newVersionButton().y(), view->quitButton().y());
    EXPECT_TRUE(view->grab().save(QStringLiteral(VANTOR_TEST_OUTPUT_DIR "/about-tab-new-version.png")));

    view->newVersionButton().click();
    EXPECT_EQ(workspace->opened, std::vector<std::string>{"https://quorvane.com/vantorcalendar/latest"});
}

TEST_F(AboutViewTest, TheButtonFollowsTheChecks) {
    answer->body = R"({"name": "v99.2"})";
    const auto view = makeView(); // authorised: checks at once
    ASSERT_TRUE(view->newVersionButton().isVisible());
    EXPECT_EQ(view->newVersionButton().text(), "New version available: v99.2");
    EXPECT_EQ(notifications->titles.size(), 1U);
}

TEST_F(AboutViewTest, TheRunningVersionHidesAStoredButton) {
    settings.set(updateSetting::lastCheckedVersion, "v99.1");
    answer->body = R"({"name": ")" + buildInfo::appVersion() + R"("})";
    const auto view = makeView();
    EXPECT_FALSE(view->newVersionButton().isVisible());
}

TEST_F(AboutViewTest, TheLinkOpensTheWebPageThroughTheWorkspace) {
    notifications->granted = false;
    const auto view = makeView();
    emit view->linkView().linkActivated(QStringLiteral("https://quorvane.com/vantorcalendar"));
    EXPECT_EQ(workspace->opened, std::vector<std::string>{"https://quorvane.com/vantorcalendar"});
}

TEST_F(AboutViewTest, QuitEndsTheApplication) {
    notifications->granted = false;
    const auto view = makeView();
    QTimer::singleShot(0, &view->quitButton(), &QPushButton::click);
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); }); // only when Quit did nothing
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

} // namespace
} // namespace vantor::tests
