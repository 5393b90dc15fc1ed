#include <gtest/gtest.h>

#include <QIcon>

#include "controls/SymbolImages.h"
#include "controls/Tint.h"
#include "tests/controls/QtApp.h"

namespace vantor::controls {
namespace {

using Accessor = const QImage& (*)();

struct Entry {
    const char* name;
    Accessor read;
};

const Entry entries[] = {
    {"chevronBackward", &SymbolImages::chevronBackward},
    {"circle", &SymbolImages::circle},
    {"chevronForward", &SymbolImages::chevronForward},
    {"listBullet", &SymbolImages::listBullet},
    {"calendar", &SymbolImages::calendar},
    {"ellipsisCircle", &SymbolImages::ellipsisCircle},
    {"pinFill", &SymbolImages::pinFill},
    {"pin", &SymbolImages::pin},
    {"alarm", &SymbolImages::alarm},
    {"moonZzz", &SymbolImages::moonZzz},
    {"gear", &SymbolImages::gear},
    {"calendarBadgePlus", &SymbolImages::calendarBadgePlus},
    {"book", &SymbolImages::book},
    {"infoCircle", &SymbolImages::infoCircle},
    {"ruler", &SymbolImages::ruler},
    {"plusMagnifyingGlass", &SymbolImages::plusMagnifyingGlass},
    {"minusMagnifyingGlass", &SymbolImages::minusMagnifyingGlass},
    {"gift", &SymbolImages::gift},
    {"bellFill", &SymbolImages::bellFill},
    {"link", &SymbolImages::link},
    {"video", &SymbolImages::video},
    {"videoFill", &SymbolImages::videoFill},
    {"squareAndArrowUp", &SymbolImages::squareAndArrowUp},
    {"forward", &SymbolImages::forward},
    {"reminderSquareAndArrowUp", &SymbolImages::reminderSquareAndArrowUp},
    {"circleInsetFilled", &SymbolImages::circleInsetFilled},
    {"checkmarkCircle", &SymbolImages::checkmarkCircle},
    {"questionmarkCircle", &SymbolImages::questionmarkCircle},
    {"xCircle", &SymbolImages::xCircle},
    {"pendingQuestionmarkCircle", &SymbolImages::pendingQuestionmarkCircle},
    {"chevronDown", &SymbolImages::chevronDown},
};

class SymbolEntry : public ::testing::TestWithParam<Entry> {
protected:
    static void SetUpTestSuite()
    {
        tests::qtApp();
        // A desktop theme that does not exist: every icon must come from the fallback.
        QIcon::setThemeName(QStringLiteral("no-such-theme"));
    }
};

TEST_P(SymbolEntry, IsADrawnTemplateFromTheFallbackThemeAndTheSameObjectOnEveryRead)
{
    const QImage& image = GetParam().read();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(isTemplate(image));
    EXPECT_EQ(image.size(), QSize(SymbolImages::pixelSize, SymbolImages::pixelSize));
    int covered = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            covered += image.pixelColor(x, y).alpha() > 128 ? 1 : 0;
        }
    }
    EXPECT_GT(covered, 20) << "the icon draws something";
    EXPECT_EQ(&GetParam().read(), &image);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, SymbolEntry, ::testing::ValuesIn(entries),
                         [](const auto& named) { return std::string(named.param.name); });

TEST(SymbolImagesSharing, BothOpenEntriesAreOneImageAndTheTwoQuestionMarksAreTwo)
{
    tests::qtApp();
    EXPECT_EQ(&SymbolImages::squareAndArrowUp(), &SymbolImages::reminderSquareAndArrowUp());
    EXPECT_NE(&SymbolImages::questionmarkCircle(), &SymbolImages::pendingQuestionmarkCircle());
}

} // namespace
} // namespace vantor::controls
