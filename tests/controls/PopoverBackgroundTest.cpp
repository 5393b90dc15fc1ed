#include <gtest/gtest.h>

#include <cstdlib>

#include <QLabel>
#include <QPalette>

#include "controls/Popover.h"
#include "controls/PopoverBackground.h"
#include "tests/controls/QtApp.h"
#include "tests/support/CaseName.h"

namespace vantor::controls {
namespace {

// Puts in a see-through check for the life of the object and restores the one before.
struct SeeThroughDesktop {
    explicit SeeThroughDesktop(bool composites) : previous(setSeeThroughCheck([composites] { return composites; })) {}
    ~SeeThroughDesktop() { setSeeThroughCheck(previous); }
    SeeThroughDesktop(const SeeThroughDesktop&) = delete;
    SeeThroughDesktop& operator=(const SeeThroughDesktop&) = delete;
    SeeThroughCheck previous;
};

QPalette palette() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(236, 236, 236));
    palette.setColor(QPalette::Base, QColor(255, 255, 255));
    return palette;
}

struct BackgroundCase {
    const char* name;
    int level;
    PopoverMaterial material;
    QColor seeThrough; // over a compositing manager
};

class PopoverBackgroundTable : public ::testing::TestWithParam<BackgroundCase> {};

TEST_P(PopoverBackgroundTable, EachLevelHasItsToneAndCoverAndTheToneOpaqueWithoutACompositor) {
    const BackgroundCase& c = GetParam();
    EXPECT_EQ(popoverMaterial(c.level), c.material);
    EXPECT_EQ(popoverBackground(c.material, palette(), true), c.seeThrough);
    QColor opaque = c.seeThrough;
    opaque.setAlpha(255);
    EXPECT_EQ(popoverBackground(c.material, palette(), false), opaque) << "no alpha where it would show as black";
}

INSTANTIATE_TEST_SUITE_P(
    Levels, PopoverBackgroundTable,
    ::testing::Values(
        BackgroundCase{"level0ContentColourOpaque", 0, PopoverMaterial::contentBackground, QColor(255, 255, 255, 255)},
        BackgroundCase{"level1Sheet", 1, PopoverMaterial::sheet, QColor(236, 236, 236, 245)},
        BackgroundCase{"level2HeaderViewTheDefault", 2, PopoverMaterial::headerView, QColor(236, 236, 236, 232)},
        BackgroundCase{"level3Menu", 3, PopoverMaterial::menu, QColor(236, 236, 236, 214)},
        BackgroundCase{"level4Popover", 4, PopoverMaterial::popover, QColor(236, 236, 236, 192)},
        BackgroundCase{"level5HudWindowMostSeeThrough", 5, PopoverMaterial::hudWindow, QColor(236, 236, 236, 166)}),
    test::CaseName{});

TEST(PopoverBackground, LevelsGoFromTheMostOpaqueToTheMostSeeThroughWithLevelTwoTheDefault) {
    int previous = 256;
    for (int level = 0; level <= 5; ++level) {
        const int alpha = popoverBackgroundAlpha(popoverMaterial(level));
        EXPECT_LT(alpha, previous) << "level " << level;
        previous = alpha;
    }
    EXPECT_EQ(popoverMaterial(defaultTransparencyLevel), PopoverMaterial::headerView);
    tests::qtApp();
    auto popover = Popover::create(std::make_unique<QLabel>(QStringLiteral("x")), PopoverBehavior::transient);
    EXPECT_EQ(popover->material(), PopoverMaterial::headerView) << "until a material is set";
    popover->close();
}

std::unique_ptr<QWidget> blank() {
    auto content = std::make_unique<QWidget>();
    content->setMinimumSize(120, 80);
    return content;
}

// The colour the window paints in its corner, alpha included.
QColor paintedCorner(Popover& popover) { return popover.grab().toImage().pixelColor(2, 2); }

// Alike up to the rounding of premultiplied alpha.
::testing::AssertionResult alike(const QColor& painted, const QColor& expected) {
    const bool close = painted.alpha() == expected.alpha() && std::abs(painted.red() - expected.red()) <= 2 &&
                       std::abs(painted.green() - expected.green()) <= 2 &&
                       std::abs(painted.blue() - expected.blue()) <= 2;
    if (close) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "painted " << painted.name(QColor::HexArgb).toStdString() << ", expected "
                                         << expected.name(QColor::HexArgb).toStdString();
}

TEST(PopoverBackground, WithACompositorTheWindowIsSeeThroughAndPaintsTheMaterialsAlpha) {
    tests::qtApp();
    const SeeThroughDesktop desktop(true);
    auto popover = Popover::create(blank(), PopoverBehavior::applicationDefined);
    popover->setPalette(palette());
    EXPECT_TRUE(popover->isSeeThrough());
    EXPECT_TRUE(popover->testAttribute(Qt::WA_TranslucentBackground));
    popover->showBelow(QRect(100, 0, 20, 20));
    EXPECT_TRUE(alike(paintedCorner(*popover), QColor(236, 236, 236, 232)));

    popover->setMaterial(PopoverMaterial::hudWindow);
    EXPECT_TRUE(alike(paintedCorner(*popover), QColor(236, 236, 236, 166))) << "a new material while open";
    popover->close();
}

TEST(PopoverBackground, WithoutACompositorTheWindowIsOpaqueInTheSameTone) {
    tests::qtApp();
    const SeeThroughDesktop desktop(false);
    auto popover = Popover::create(blank(), PopoverBehavior::applicationDefined);
    popover->setPalette(palette());
    EXPECT_FALSE(popover->isSeeThrough());
    EXPECT_FALSE(popover->testAttribute(Qt::WA_TranslucentBackground));
    popover->showBelow(QRect(100, 0, 20, 20));
    for (const PopoverMaterial material : {PopoverMaterial::sheet, PopoverMaterial::hudWindow}) {
        popover->setMaterial(material);
        EXPECT_EQ(paintedCorner(*popover), QColor(236, 236, 236, 255));
    }
    popover->setMaterial(PopoverMaterial::contentBackground);
    EXPECT_EQ(paintedCorner(*popover), QColor(255, 255, 255, 255));
    popover->close();
}

TEST(PopoverBackground, WithNoCheckPutInPopoversAreOpaque) {
    tests::qtApp();
    const SeeThroughCheck previous = setSeeThroughCheck(nullptr);
    EXPECT_FALSE(canBeSeeThrough());
    setSeeThroughCheck(previous);
}

} // namespace
} // namespace vantor::controls
