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

constexpr int panelHeight = 28;
constexpr int screenWidth = 1280;
constexpr int screenHeight = 800;

// The probe's report lines, read as they come.
class Probe {
public:
    explicit Probe(QProcess& process) : process_(process) {}

    // The fields after the word of the next line that starts with it, waiting up to the timeout.
    std::optional<QStringList> next(const QString& word, std::chrono::milliseconds timeout = 5s)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (true) {
            while (process_.canReadLine()) {
                const QStringList fields =
                    QString::fromUtf8(process_.readLine()).trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
                if (!fields.isEmpty() && fields.front() == word) {
                    return fields.mid(1);
                }
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || process_.state() == QProcess::NotRunning) {
                return std::nullopt;
            }
            process_.waitForReadyRead(static_cast<int>(std::min<long>(left.count(), 200)));
        }
    }

    std::optional<QPoint> nextPoint(const QString& word)
    {
        const auto fields = next(word);
        if (!fields || fields->size() != 2) {
            return std::nullopt;
        }
        return QPoint(fields->at(0).toInt(), fields->at(1).toInt());
    }

    std::optional<QRect> nextFrame(const QString& word)
    {
        const auto fields = next(word);
        if (!fields || fields->size() != 4) {
            return std::nullopt;
        }
        return QRect(fields->at(0).toInt(), fields->at(1).toInt(), fields->at(2).toInt(), fields->at(3).toInt());
    }

private:
    QProcess& process_;
};

// The bounding box of the pixels that differ between two screenshots inside the area.
QRect changedArea(const QImage& before, const QImage& after, const QRect& area)
{
    QRect changed;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y)) {
                changed |= QRect(x, y, 1, 1);
            }
        }
    }
    return changed;
}

void click(const DesktopBench& bench, QPoint point, int button)
{
    bench.xdotool({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())});
    std::this_thread::sleep_for(300ms); // a real pointer rests before it clicks, and holds the button a moment
    bench.xdotool({QStringLiteral("mousedown"), QString::number(button)});
    std::this_thread::sleep_for(100ms);
    bench.xdotool({QStringLiteral("mouseup"), QString::number(button)});
}

class DesktopTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (bench_) {
            saveScreenshotOnFailure(*bench_);
        }
    }

    std::optional<DesktopBench> bench_;
};

class TrayTest : public DesktopTest {
protected:
    // Starts the probe in the tray and finds its icon in the panel.
    void startProbe(const QStringList& arguments = {})
    {
        bench_.emplace();
        const QImage before = bench_->screenshot();
        QProcess& process = bench_->start(QStringLiteral(VANTOR_STATUSBAR_PROBE), arguments);
        probe_.emplace(process);
        const auto kind = probe_->next(QStringLiteral("kind"), 30s); // a sanitizer build starts slowly
        ASSERT_TRUE(kind.has_value());
        ASSERT_EQ(kind->join(QLatin1Char(' ')), QStringLiteral("tray"));
        for (int attempt = 0; attempt < 50 && bench_->registeredStatusNotifierItems().isEmpty(); ++attempt) {
            std::this_thread::sleep_for(100ms);
        }
        ASSERT_EQ(bench_->registeredStatusNotifierItems().size(), 1);
        // The panel lays its tray out again as the item's properties arrive: wait until the
        // icon stands still.
        QRect previous;
        for (int attempt = 0; attempt < 50; ++attempt) {
            std::this_thread::sleep_for(150ms);
            icon_ = changedArea(before, bench_->screenshot(), QRect(0, 0, screenWidth, panelHeight));
            if (!icon_.isEmpty() && icon_ == previous) {
                break;
            }
            previous = icon_;
        }
        ASSERT_FALSE(icon_.isEmpty()) << "the item's icon never appeared in the panel";
        // The tray's button takes clicks only once the panel has settled; no user clicks an
        // icon within a second of its appearing.
        std::this_thread::sleep_for(1s);
    }

    // Clicks the icon until the probe reports the click, at most twice: now and then
    // xfce4-panel's tray drops the first click after it has laid its items out again.
    std::optional<QPoint> clickIcon(int button, const QString& report)
    {
        for (int attempt = 0; attempt < 2; ++attempt) {
            click(*bench_, icon_.center(), button);
            if (auto point = probe_->nextPoint(report)) {
                return point;
            }
        }
        return std::nullopt;
    }

    std::optional<Probe> probe_;
    QRect icon_;
};

TEST_F(TrayTest, ItemRegistersAndItsIconShowsAtThePanelsTrayEnd)
{
    ASSERT_NO_FATAL_FAILURE(startProbe());
    EXPECT_GT(icon_.left(), screenWidth / 2) << "the tray sits right of the expanding separator";
    EXPECT_GE(icon_.width(), 8);
    EXPECT_GE(icon_.height(), 8);
}

TEST_F(TrayTest, LeftClickReachesTheProgramWithAPointInsideThePanel)
{
    ASSERT_NO_FATAL_FAILURE(startProbe());
    const auto point = clickIcon(1, QStringLiteral("left"));
    ASSERT_TRUE(point.has_value());
    EXPECT_TRUE(QRect(0, 0, screenWidth, panelHeight).contains(*point)) << point->x() << "," << point->y();
}

// xfce4-panel's tray keeps the right button for a menu the item exports over D-Bus and
// otherwise shows its own plugin menu; it sends SecondaryActivate for the middle button.
TEST_F(TrayTest, SecondaryClickShowsOurMenuAtTheClick)
{
    ASSERT_NO_FATAL_FAILURE(startProbe());
    const auto point = clickIcon(2, QStringLiteral("right"));
    ASSERT_TRUE(point.has_value());
    const auto menu = probe_->nextFrame(QStringLiteral("menu"));
    ASSERT_TRUE(menu.has_value());
    EXPECT_GT(menu->height(), 10);
    EXPECT_LE((menu->topLeft() - *point).manhattanLength(), 2 * panelHeight + menu->width());
}

TEST_F(TrayTest, TransientPopoverOpensBelowTheItemInsideTheScreenAndClosesOnAClickElsewhere)
{
    ASSERT_NO_FATAL_FAILURE(startProbe());
    ASSERT_TRUE(clickIcon(1, QStringLiteral("left")).has_value());
    const auto popover = probe_->nextFrame(QStringLiteral("popover"));
    ASSERT_TRUE(popover.has_value());
    EXPECT_GE(popover->top(), panelHeight - 1) << "below the panel";
    EXPECT_TRUE(QRect(0, 0, screenWidth, screenHeight).contains(*popover));
    EXPECT_GE(popover->width(), 240);

    click(*bench_, QPoint(200, 600), 1);
    EXPECT_TRUE(probe_->next(QStringLiteral("released")).has_value());
}

TEST_F(TrayTest, ApplicationDefinedPopoverStaysOpenOnAClickElsewhere)
{
    ASSERT_NO_FATAL_FAILURE(startProbe({QStringLiteral("--application-defined")}));
    ASSERT_TRUE(clickIcon(1, QStringLiteral("left")).has_value());
    ASSERT_TRUE(probe_->nextFrame(QStringLiteral("popover")).has_value());
    click(*bench_, QPoint(200, 600), 1);
    EXPECT_FALSE(probe_->next(QStringLiteral("released"), 1500ms).has_value());
}

class BarWindowTest : public DesktopTest {
protected:
    void startProbe()
    {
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
    static QRect inkInTopStrip(const QImage& screen)
    {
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

TEST_F(BarWindowTest, WithoutATrayTheItemsShowAtTheTopEdgeAndTakeTheSameClicks)
{
    ASSERT_NO_FATAL_FAILURE(startProbe());
    EXPECT_GT(item_.left(), screenWidth * 3 / 4) << "items sit at the right end";
    EXPECT_LT(item_.bottom(), 24);

    click(*bench_, item_.center(), 3);
    ASSERT_TRUE(probe_->nextPoint(QStringLiteral("right")).has_value());
    ASSERT_TRUE(probe_->nextFrame(QStringLiteral("menu")).has_value());
    bench_->xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    std::this_thread::sleep_for(300ms);

    click(*bench_, item_.center(), 1);
    const auto point = probe_->nextPoint(QStringLiteral("left"));
    ASSERT_TRUE(point.has_value());
    EXPECT_LT(point->y(), 24);
    const auto popover = probe_->nextFrame(QStringLiteral("popover"));
    ASSERT_TRUE(popover.has_value());
    EXPECT_GE(popover->top(), 24) << "below the item";
    EXPECT_TRUE(QRect(0, 0, screenWidth, screenHeight).contains(*popover));

    click(*bench_, QPoint(200, 600), 1);
    EXPECT_TRUE(probe_->next(QStringLiteral("released")).has_value());
}

} // namespace
} // namespace vantor::tests
