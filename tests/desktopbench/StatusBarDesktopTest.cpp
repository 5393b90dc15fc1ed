// The status bar and popovers on a real desktop: a StatusNotifierItem in xfce4-panel's tray,
// and the bar window when no tray is there, driven with xdotool through the probe program.
#include <chrono>
#include <map>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include <QProcess>
#include <QRect>
#include <QRegularExpression>

#include "tests/desktopbench/DesktopBench.h"

#include <algorithm>
#include <functional>
#include <string>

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

// One item as the probe reports it: its frame on the screen (empty while a tray shows it) and
// the width its view asks for (0 without a view).
struct ItemPlace {
    QRect frame;
    int wanted = 0;
};

std::map<QString, ItemPlace> itemPlaces(const QStringList& fields) {
    std::map<QString, ItemPlace> places;
    for (qsizetype i = 0; i + 5 < fields.size(); i += 6) {
        places[fields[i]] =
            ItemPlace{QRect(fields[i + 1].toInt(), fields[i + 2].toInt(), fields[i + 3].toInt(), fields[i + 4].toInt()),
                      fields[i + 5].toInt()};
    }
    return places;
}

// Whether every item shows on the screen, each at least as wide as its view asks.
bool allShownWhole(const std::map<QString, ItemPlace>& places) {
    return !places.empty() && std::all_of(places.begin(), places.end(), [](const auto& entry) {
        return !entry.second.frame.isEmpty() && entry.second.frame.width() >= entry.second.wanted;
    });
}

// The items as the probe reports them once `done` holds for them, or the latest report at
// the timeout.
std::map<QString, ItemPlace> itemsOnceThey(Probe& probe,
                                           const std::function<bool(const std::map<QString, ItemPlace>&)>& done,
                                           std::chrono::milliseconds timeout = 20s) {
    std::map<QString, ItemPlace> latest;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done(latest)) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        const auto fields = probe.next(QStringLiteral("items"), left);
        if (!fields) {
            break;
        }
        latest = itemPlaces(*fields);
    }
    return latest;
}

std::string describe(const std::map<QString, ItemPlace>& places) {
    std::string text;
    for (const auto& [name, place] : places) {
        text += name.toStdString() + " at " + std::to_string(place.frame.x()) + "," + std::to_string(place.frame.y()) +
                " " + std::to_string(place.frame.width()) + "x" + std::to_string(place.frame.height()) + " (wants " +
                std::to_string(place.wanted) + "); ";
    }
    return text;
}

// Whether the screen shows anything but one colour inside the frame.
bool inked(const QImage& screen, const QRect& frame) {
    if (screen.isNull() || frame.isEmpty()) {
        return false;
    }
    const QRgb background = screen.pixel(frame.topLeft());
    for (int y = frame.top(); y <= frame.bottom(); ++y) {
        for (int x = frame.left(); x <= frame.right(); ++x) {
            if (screen.pixel(x, y) != background) {
                return true;
            }
        }
    }
    return false;
}

// The X property of the window (or "-root") as xprop prints it.
QString windowProperty(const DesktopBench& bench, const QString& window, const QString& property) {
    QProcess xprop;
    xprop.setProcessEnvironment(bench.environment());
    xprop.start(QStringLiteral("xprop"), window == QStringLiteral("-root")
                                             ? QStringList{window, property}
                                             : QStringList{QStringLiteral("-id"), window, property});
    xprop.waitForFinished(10000);
    return QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
}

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

// xfce4-panel's tray sends SecondaryActivate for the middle button: a middle click does
// nothing (no menu, no popover).
TEST_F(TrayTest, MiddleClickDoesNothing) {
    ASSERT_NO_FATAL_FAILURE(startProbe());
    bench_->click(icon_.center(), 2);
    EXPECT_FALSE(probe_->next(QStringLiteral("right"), 1500ms).has_value()) << "the middle click popped a menu";
    for (const QString& line : probe_->lines()) {
        EXPECT_FALSE(line.startsWith(QStringLiteral("left")) || line.startsWith(QStringLiteral("about")))
            << line.toStdString();
    }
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

namespace vantor::tests {
namespace {

// The user asks for the bar window on a desktop with a top panel: the bar goes below the
// panel, leaves the panel's strip as it was and reserves its own strip below it.
TEST_F(BarWindowTest, ChosenBesideATopPanelTheBarGoesBelowThePanelAndReservesItsStrip) {
    bench_.emplace();
    const QImage before = bench_->stillScreenshot();
    // The panel reserves its strip and a pixel of border: the usable area starts below both,
    // once the window manager has counted the panel's strip.
    const auto usableTop = [this] {
        const QStringList workArea = windowProperty(*bench_, QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA"))
                                         .section(QLatin1Char('='), 1)
                                         .split(QLatin1Char(','));
        return workArea.size() >= 4 ? workArea[1].trimmed().toInt() : -1;
    };
    int panelBottom = usableTop();
    for (const auto deadline = std::chrono::steady_clock::now() + 10s;
         panelBottom < panelHeight && std::chrono::steady_clock::now() < deadline; panelBottom = usableTop()) {
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_GE(panelBottom, panelHeight);
    probe_.emplace(bench_->start(QStringLiteral(VANTOR_STATUSBAR_PROBE), {QStringLiteral("--bar")}));
    const auto kind = probe_->next(QStringLiteral("kind"), 30s);
    ASSERT_TRUE(kind.has_value());
    ASSERT_EQ(kind->join(QLatin1Char(' ')), QStringLiteral("bar window"));
    const auto items = itemsOnceThey(*probe_, allShownWhole);
    ASSERT_TRUE(allShownWhole(items)) << describe(items);
    const QRect main = items.at(QStringLiteral("main_status_item")).frame;
    EXPECT_EQ(main.top(), panelBottom) << "the item is not right below the panel: " << describe(items);

    const QImage after = bench_->stillScreenshot();
    after.copy(QRect(screenWidth - 400, 0, 400, 2 * panelHeight + 8))
        .scaled(1200, 3 * (2 * panelHeight + 8))
        .save(qEnvironmentVariable("VANTOR_TEST_LOG_DIR", QStringLiteral(".")) +
              QStringLiteral("/bar-below-top-panel.png"));
    EXPECT_TRUE(changedArea(before, after, QRect(0, 0, screenWidth, panelHeight)).isEmpty())
        << "the bar window covers part of the panel";

    const QStringList bars =
        bench_->xdotool({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^Status bar$")})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(bars.size(), 1);
    const QString strut = windowProperty(*bench_, bars.front(), QStringLiteral("_NET_WM_STRUT_PARTIAL"));
    EXPECT_TRUE(strut.contains(
        QStringLiteral("= 0, 0, %1, 0, 0, 0, 0, 0, 0, %2, 0, 0").arg(panelBottom + 24).arg(screenWidth - 1)))
        << strut.toStdString();
    // Its own reservation moves the usable area down; the bar stays where it is.
    std::this_thread::sleep_for(1s);
    const auto later = itemsOnceThey(
        *probe_, [](const auto&) { return false; }, 1500ms);
    if (!later.empty()) {
        EXPECT_EQ(later.at(QStringLiteral("main_status_item")).frame.top(), panelBottom) << describe(later);
    }
}

// The tray goes: every item moves to the bar window and shows whole, the views of the next
// items at their full width; again after a stint back in the tray.
TEST_F(TrayTest, WhenTheTrayGoesEveryItemMovesToTheBarWindowWholeAndAgainAfterComingBack) {
    bench_.emplace();
    probe_.emplace(bench_->start(QStringLiteral(VANTOR_STATUSBAR_PROBE), {QStringLiteral("--next-items")}));
    const auto kind = probe_->next(QStringLiteral("kind"), 30s);
    ASSERT_TRUE(kind.has_value());
    ASSERT_EQ(kind->join(QLatin1Char(' ')), QStringLiteral("tray"));
    const auto registered = [this] { return bench_->registeredStatusNotifierItems().size(); };
    const auto waitForRegistered = [&](qsizetype count) {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (registered() != count && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(100ms);
        }
        return registered() == count;
    };
    ASSERT_TRUE(waitForRegistered(3)) << "not all three items are in the tray";

    for (int stint = 1; stint <= 2; ++stint) {
        SCOPED_TRACE("stint in the bar window " + std::to_string(stint));
        bench_->stopPanel();
        const auto items =
            itemsOnceThey(*probe_, [](const auto& places) { return places.size() == 3 && allShownWhole(places); });
        ASSERT_EQ(items.size(), 3u);
        for (const auto& [name, place] : items) {
            EXPECT_FALSE(place.frame.isEmpty()) << name.toStdString() << " is not in the bar window";
            EXPECT_GE(place.frame.width(), place.wanted) << name.toStdString() << " is narrower than its view";
            EXPECT_LT(place.frame.top(), 24) << name.toStdString() << " is not at the top edge";
        }
        // The window maps a little after the items are placed in it: wait until each shows.
        QImage shot;
        std::vector<QString> blank;
        const auto drawnBy = std::chrono::steady_clock::now() + 15s;
        do {
            shot = bench_->stillScreenshot();
            blank.clear();
            for (const auto& [name, place] : items) {
                if (!inked(shot, place.frame)) {
                    blank.push_back(name);
                }
            }
        } while (!blank.empty() && std::chrono::steady_clock::now() < drawnBy);
        shot.copy(QRect(screenWidth - 640, 0, 640, 30))
            .save(qEnvironmentVariable("VANTOR_TEST_LOG_DIR", QStringLiteral(".")) +
                  QStringLiteral("/bar-window-items-%1.png").arg(stint));
        for (const QString& name : blank) {
            ADD_FAILURE() << name.toStdString() << " shows nothing in the bar window";
        }
        bench_->startPanel();
        ASSERT_TRUE(waitForRegistered(3)) << "the items did not come back into the tray";
        const auto back = itemsOnceThey(*probe_, [](const auto& places) {
            return places.size() == 3 && std::all_of(places.begin(), places.end(),
                                                     [](const auto& entry) { return entry.second.frame.isEmpty(); });
        });
        ASSERT_EQ(back.size(), 3u);
        EXPECT_TRUE(
            std::all_of(back.begin(), back.end(), [](const auto& entry) { return entry.second.frame.isEmpty(); }))
            << "an item stayed in the bar window: " << describe(back);
    }
}

} // namespace
} // namespace vantor::tests
