// The status bar and popovers on a real desktop: a StatusNotifierItem in xfce4-panel's tray,
// and the bar window when no tray is there, driven with xdotool through the probe program.
#include <chrono>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include <QProcess>
#include <QRect>

#include "tests/desktopbench/DesktopBench.h"

namespace vantor::tests {
namespace {

using namespace std::chrono_literals;

constexpr int panelHeight = DesktopBench::panelHeight;
constexpr int screenWidth = 1280;
constexpr int screenHeight = 800;

// The probe's report lines, read as they come.
class Probe {
public:
    explicit Probe(QProcess& process) : process_(process) {}

    // The fields after the word of the next line that starts with it, waiting up to the timeout.
    std::optional<QStringList> next(const QString& word, std::chrono::milliseconds timeout = 15s) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (true) {
            while (process_.canReadLine()) {
                const QString line = QString::fromUtf8(process_.readLine()).trimmed();
                lines_.append(line);
                const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                if (!fields.isEmpty() && fields.front() == word) {
                    return fields.mid(1);
                }
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || process_.state() == QProcess::NotRunning) {
                return std::nullopt;
            }
            process_.waitForReadyRead(static_cast<int>(std::min<long>(left.count(), 200)));
        }
    }

    std::optional<QPoint> nextPoint(const QString& word) {
        const auto fields = next(word);
        if (!fields || fields->size() != 2) {
            return std::nullopt;
        }
        return QPoint(fields->at(0).toInt(), fields->at(1).toInt());
    }

    std::optional<QRect> nextFrame(const QString& word) {
        const auto fields = next(word);
        if (!fields || fields->size() != 4) {
            return std::nullopt;
        }
        return QRect(fields->at(0).toInt(), fields->at(1).toInt(), fields->at(2).toInt(), fields->at(3).toInt());
    }

    // Every line read so far.
    const QStringList& lines() const { return lines_; }

private:
    QProcess& process_;
    QStringList lines_;
};

class DesktopTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (bench_) {
            saveScreenshotOnFailure(*bench_);
        }
    }

    std::optional<DesktopBench> bench_;
};

class TrayTest : public DesktopTest {
protected:
    // Starts the probe in the tray and finds its icon in the panel.
    void startProbe(const QStringList& arguments = {}) {
        bench_.emplace();
        const QImage before = bench_->stillScreenshot();
        QProcess& process = bench_->start(QStringLiteral(VANTOR_STATUSBAR_PROBE), arguments);
        probe_.emplace(process);
        const auto kind = probe_->next(QStringLiteral("kind"), 30s); // a sanitizer build starts slowly
        ASSERT_TRUE(kind.has_value());
        ASSERT_EQ(kind->join(QLatin1Char(' ')), QStringLiteral("tray"));
        const auto icon = bench_->newTrayItems(before);
        ASSERT_TRUE(icon.has_value()) << "the item's icon never appeared in the panel";
        EXPECT_EQ(bench_->registeredStatusNotifierItems().size(), 1);
        icon_ = *icon;
    }

    std::optional<QPoint> clickIcon(int button, const QString& report) {
        bench_->click(icon_.center(), button);
        return probe_->nextPoint(report);
    }

    std::optional<Probe> probe_;
    QRect icon_;
};

TEST_F(TrayTest, ItemRegistersAndItsIconShowsAtThePanelsTrayEnd) {
    ASSERT_NO_FATAL_FAILURE(startProbe());
    EXPECT_GT(icon_.left(), screenWidth / 2) << "the tray sits right of the expanding separator";
    EXPECT_GE(icon_.width(), 8);
    EXPECT_GE(icon_.height(), 8);
}

TEST_F(TrayTest, LeftClickReachesTheProgramWithAPointInsideThePanel) {
    ASSERT_NO_FATAL_FAILURE(startProbe());
    const auto point = clickIcon(1, QStringLiteral("left"));
    ASSERT_TRUE(point.has_value());
    EXPECT_TRUE(QRect(0, 0, screenWidth, panelHeight).contains(*point)) << point->x() << "," << point->y();
}

// The panel draws the menu the item exports over D-Bus; the program hears only the choice.
TEST_F(TrayTest, RightClickShowsOurMenuInThePanelAndChoosingAnEntryTriggersIt) {
    ASSERT_NO_FATAL_FAILURE(startProbe());
    const QImage before = bench_->stillScreenshot();
    bench_->click(icon_.center(), 3);
    ASSERT_TRUE(probe_->next(QStringLiteral("about"))) << "the panel did not ask for the menu";
    QRect menu;
    for (int attempt = 0; attempt < 20 && menu.height() < 40; ++attempt) {
        menu = changedArea(before, bench_->stillScreenshot(),
                           QRect(0, panelHeight, screenWidth, screenHeight - panelHeight));
    }
    ASSERT_GE(menu.height(), 40) << "no menu of two entries below the panel";
    EXPECT_LE(std::abs(menu.center().x() - icon_.center().x()), menu.width()) << "the menu hangs at the item";

    bench_->xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Return")});
    const auto triggered = probe_->next(QStringLiteral("triggered"));
    ASSERT_TRUE(triggered.has_value()) << "choosing the first entry reached no action";
    EXPECT_EQ(triggered->join(QLatin1Char(' ')), QStringLiteral("Probe menu item"));
    for (const QString& line : probe_->lines()) {
        EXPECT_FALSE(line.startsWith(QStringLiteral("right"))) << "the panel showed the menu; the program pops none";
    }
}

// xfce4-panel's tray sends SecondaryActivate for the middle button: the program pops its
// menu up itself, as on trays that draw no menus.
TEST_F(TrayTest, SecondaryClickShowsOurMenuAtTheClick) {
    ASSERT_NO_FATAL_FAILURE(startProbe());
    const auto point = clickIcon(2, QStringLiteral("right"));
    ASSERT_TRUE(point.has_value());
    const auto menu = probe_->nextFrame(QStringLiteral("menu"));
    ASSERT_TRUE(menu.has_value());
    EXPECT_GT(menu->height(), 10);
    EXPECT_LE((menu->topLeft() - *point).manhattanLength(), 2 * panelHeight + menu->width());
}

TEST_F(TrayTest, TransientPopoverOpensBelowTheItemInsideTheScreenAndClosesOnAClickElsewhere) {
    ASSERT_NO_FATAL_FAILURE(startProbe());
    ASSERT_TRUE(clickIcon(1, QStringLiteral("left")).has_value());
    const auto popover = probe_->nextFrame(QStringLiteral("popover"));
    ASSERT_TRUE(popover.has_value());
    EXPECT_GE(popover->top(), panelHeight - 1) << "below the panel";
    EXPECT_TRUE(QRect(0, 0, screenWidth, screenHeight).contains(*popover));
    EXPECT_GE(popover->width(), 240);

    bench_->click(QPoint(200, 600), 1);
    EXPECT_TRUE(probe_->next(QStringLiteral("released")).has_value());
}

TEST_F(TrayTest, ApplicationDefinedPopoverStaysOpenOnAClickElsewhere) {
    ASSERT_NO_FATAL_FAILURE(startProbe({QStringLiteral("--application-defined")}));
    ASSERT_TRUE(clickIcon(1, QStringLiteral("left")).has_value());
    ASSERT_TRUE(probe_->nextFrame(QStringLiteral("popover")).has_value());
    bench_->click(QPoint(200, 600), 1);
    EXPECT_FALSE(probe_->next(QStringLiteral("released"), 1500ms).has_value());
}

class BarWindowTest : public DesktopTest {
protected:
    void startProbe() {
        bench_.emplace(DesktopBench::Options{.panel = false});
        QProcess& process = bench_->start(QStringLiteral(VANTOR_STATUSBAR_PROBE));
        probe_.emplace(process);
        const auto kind = probe_->next(QStringLiteral("kind"), 30s); // a sanitizer build starts slowly
        ASSERT_TRUE(kind.has_value());
        ASSERT_EQ(kind->join(QLatin1Char(' ')), QStringLiteral("bar window"));
        for (int attempt = 0; attempt < 30 && item_.isEmpty(); ++attempt) {
            std::this_thread::sleep_for(100ms);
            item_ = inkInTopStrip(bench_->screenshot());
        }
        ASSERT_FALSE(item_.isEmpty()) << "nothing was drawn at the top edge";
    }

    // Where the strip along the top edge has pixels unlike its background (its first pixel).
    static QRect inkInTopStrip(const QImage& screen) {
        if (screen.isNull()) {
            return {};
        }
        const QRgb background = screen.pixel(0, 4);
        QRect ink;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < screen.width(); ++x) {
                if (screen.pixel(x, y) != background) {
                    ink |= QRect(x, y, 1, 1);
                }
            }
        }
        return ink;
    }

    std::optional<Probe> probe_;
    QRect item_;
};

TEST_F(BarWindowTest, WithoutATrayTheItemsShowAtTheTopEdgeAndTakeTheSameClicks) {
    ASSERT_NO_FATAL_FAILURE(startProbe());
    EXPECT_GT(item_.left(), screenWidth * 3 / 4) << "items sit at the right end";
    EXPECT_LT(item_.bottom(), 24);

    bench_->click(item_.center(), 3);
    ASSERT_TRUE(probe_->nextPoint(QStringLiteral("right")).has_value());
    ASSERT_TRUE(probe_->nextFrame(QStringLiteral("menu")).has_value());
    bench_->xdotool({QStringLiteral("key"), QStringLiteral("Escape")});

    bench_->click(item_.center(), 1);
    const auto point = probe_->nextPoint(QStringLiteral("left"));
    ASSERT_TRUE(point.has_value());
    EXPECT_LT(point->y(), 24);
    const auto popover = probe_->nextFrame(QStringLiteral("popover"));
    ASSERT_TRUE(popover.has_value());
    EXPECT_GE(popover->top(), 24) << "below the item";
    EXPECT_TRUE(QRect(0, 0, screenWidth, screenHeight).contains(*popover));

    bench_->click(QPoint(200, 600), 1);
    EXPECT_TRUE(probe_->next(QStringLiteral("released")).has_value());
}

} // namespace
} // namespace vantor::tests
