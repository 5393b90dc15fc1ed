#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QPainter>

#include <iterator>
#include <utility>

#include "controls/SymbolImages.h"
#include "controls/Tint.h"
#include "tests/controls/QtApp.h"
#include "tests/support/TemporaryFolder.h"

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

// A desktop icon theme with full-colour icons only, as KDE's Breeze has for the names the
// symbols once came from: Qt answers "x-office-calendar-symbolic" with "x-office-calendar".
void useAFullColourTheme() {
    static const test::TemporaryFolder folder;
    const QString root = QString::fromStdString(folder.path().string());
    QDir(root).mkpath(QStringLiteral("fullcolour/apps"));
    QFile index(root + QStringLiteral("/fullcolour/index.theme"));
    if (index.open(QIODevice::WriteOnly)) {
        index.write("[Icon Theme]\nName=fullcolour\nDirectories=apps\n\n[apps]\nSize=64\nType=Scalable\n"
                    "MinSize=8\nMaxSize=512\n");
    }
    const char* colourful = "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
                            "<rect width='16' height='16' rx='2' fill='#3daee9'/>"
                            "<rect x='3' y='5' width='10' height='8' fill='#fcfcfc'/></svg>";
    for (const char* name : {"x-office-calendar", "preferences-system-notifications", "go-previous", "go-next",
                             "view-list-bullet", "alarm", "emblem-system", "document-send", "pan-down"}) {
        QFile icon(root + QStringLiteral("/fullcolour/apps/") + QLatin1String(name) + QStringLiteral(".svg"));
        if (icon.open(QIODevice::WriteOnly)) icon.write(colourful);
    }
    QIcon::setThemeSearchPaths({root});
    QIcon::setThemeName(QStringLiteral("fullcolour"));
}

class SymbolEntry : public ::testing::TestWithParam<Entry> {
protected:
    static void SetUpTestSuite() {
        tests::qtApp();
        useAFullColourTheme();
    }
};

// Whatever the desktop's theme, every entry is the symbol itself: never the filled silhouette
// of a full-colour icon, which covers nearly all of its square.
TEST_P(SymbolEntry, IsADrawnTemplateThatNoThemeTurnsIntoASilhouetteAndTheSameObjectOnEveryRead) {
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
    EXPECT_LT(covered, image.width() * image.height() / 2) << "a silhouette, not a symbol";
    EXPECT_EQ(&GetParam().read(), &image);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, SymbolEntry, ::testing::ValuesIn(entries),
                         [](const auto& named) { return std::string(named.param.name); });

TEST(SymbolImagesSharing, BothOpenEntriesAreOneImageAndTheTwoQuestionMarksAreTwo) {
    tests::qtApp();
    EXPECT_EQ(&SymbolImages::squareAndArrowUp(), &SymbolImages::reminderSquareAndArrowUp());
    EXPECT_NE(&SymbolImages::questionmarkCircle(), &SymbolImages::pendingQuestionmarkCircle());
}

// The whole catalogue on a light and on a dark background, at the sizes the views use, for a
// person to look at: every entry must read as the symbol it is named after.
TEST(SymbolImagesRender, TheCatalogueLightAndDark) {
    tests::qtApp();
    constexpr int row = 40;
    constexpr int nameWidth = 210;
    const std::pair<QColor, QColor> themes[] = {{QColor(0xf6, 0xf6, 0xf6), QColor(0x1d, 0x1d, 0x1f)},
                                                {QColor(0x2b, 0x2b, 0x2b), QColor(0xee, 0xee, 0xee)}};
    QImage sheet(nameWidth + 2 * 3 * row, row * static_cast<int>(std::size(entries)), QImage::Format_ARGB32);
    QPainter painter(&sheet);
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        const int y = static_cast<int>(i) * row;
        painter.fillRect(QRect(0, y, nameWidth, row), Qt::white);
        painter.setPen(Qt::black);
        painter.drawText(QRect(4, y, nameWidth - 8, row), Qt::AlignVCenter, QString::fromLatin1(entries[i].name));
        int x = nameWidth;
        for (const auto& [background, ink] : themes) {
            painter.fillRect(QRect(x, y, 3 * row, row), background);
            const QImage symbol = tinted(entries[i].read(), ink);
            painter.drawImage(QRect(x + 4, y + 4, 32, 32), symbol);
            painter.drawImage(QRect(x + 44, y + 8, 24, 24), symbol);
            painter.drawImage(QRect(x + 80, y + 12, 16, 16), symbol);
            x += 3 * row;
        }
    }
    painter.end();
    QDir().mkpath(QStringLiteral(VANTOR_RENDER_DIR));
    EXPECT_TRUE(sheet.save(QStringLiteral(VANTOR_RENDER_DIR "/symbols.png")));
}

} // namespace
} // namespace vantor::controls
