#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "controls/Checkbox.h"
#include "controls/ImageButton.h"
#include "controls/Label.h"
#include "controls/Palette.h"
#include "controls/Tint.h"
#include "controls/TruncatingLabel.h"
#include "tests/controls/QtApp.h"

namespace vantor::controls {
namespace {

void enter(QWidget& widget) {
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), widget.mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(&widget, &event);
}

void leave(QWidget& widget) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&widget, &event);
}

TEST(ImageButton, BorderShowsOnlyWhileThePointerIsInside) {
    tests::qtApp();
    ImageButton button(QImage(16, 16, QImage::Format_Alpha8));
    EXPECT_FALSE(button.showsBorder());
    enter(button);
    EXPECT_TRUE(button.showsBorder());
    leave(button);
    EXPECT_FALSE(button.showsBorder());
}

TEST(ImageButton, ShowsThePointingHandAndAClickLeavesKeyboardFocusWhereItWas) {
    tests::qtApp();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QWidget;
    field->setFocusPolicy(Qt::StrongFocus);
    auto* button = new ImageButton(QImage(16, 16, QImage::Format_Alpha8));
    layout->addWidget(field);
    layout->addWidget(button);
    window.show();
    QApplication::setActiveWindow(&window);
    field->setFocus();
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(button->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
}

TEST(ImageButton, WithoutACursorItStillReportsHoverButNeverSetsTheCursor) {
    tests::qtApp();
    ImageButton button(QImage(), std::nullopt);
    QSignalSpy hover(&button, &CursorButton::hoverChanged);
    enter(button);
    leave(button);
    ASSERT_EQ(hover.count(), 2);
    EXPECT_TRUE(hover.at(0).at(0).toBool());
    EXPECT_FALSE(hover.at(1).at(0).toBool());
    EXPECT_FALSE(button.testAttribute(Qt::WA_SetCursor));
}

TEST(ImageButton, IsNeverSqueezedBelowItsImage) {
    tests::qtApp();
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    auto* button = new ImageButton(QImage(16, 16, QImage::Format_Alpha8));
    layout->addWidget(new Label(QStringLiteral("a very long label that wants all the room there is")));
    layout->addWidget(button);
    row.resize(60, 30);
    row.show();
    layout->activate();
    EXPECT_GE(button->width(), button->imageSize().width());
}

// Tab reaches it (the keyboard on Linux desktops); a click does not take the focus.
TEST(Checkbox, IsACheckableBoxThatOnlyTabFocusesAndStretches) {
    tests::qtApp();
    Checkbox box(QStringLiteral("Show week numbers"));
    EXPECT_TRUE(box.isCheckable());
    EXPECT_EQ(box.text(), QStringLiteral("Show week numbers"));
    EXPECT_EQ(box.focusPolicy(), Qt::TabFocus);
    EXPECT_EQ(box.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QTest::mouseClick(&box, Qt::LeftButton);
    EXPECT_TRUE(box.isChecked());
    EXPECT_FALSE(box.hasFocus());
}

TEST(Label, NewLabelIsEmptyLeftAlignedReadOnlyInTheDefaultFontAndColour) {
    tests::qtApp();
    Label label;
    EXPECT_TRUE(label.isEmpty());
    EXPECT_TRUE(label.alignment() & Qt::AlignLeft);
    EXPECT_EQ(label.textInteractionFlags(), Qt::NoTextInteraction);
    EXPECT_FALSE(label.testAttribute(Qt::WA_SetFont));
    EXPECT_FALSE(label.testAttribute(Qt::WA_SetPalette));
    EXPECT_FALSE(label.forceVibrancy.has_value());
    EXPECT_FALSE(label.allowsVibrancy());
    label.forceVibrancy = true;
    EXPECT_TRUE(label.allowsVibrancy());
    label.setText(QStringLiteral("x"));
    EXPECT_FALSE(label.isEmpty());
}

TEST(TruncatingLabel, ANarrowLabelKeepsBothEndsOfItsTextAndFitsItsWidth) {
    tests::qtApp();
    const QString name = QStringLiteral("Alexandra Konstantinopoulou-Vandenberghe (organizer)");
    TruncatingLabel label(name, Qt::ElideMiddle);
    label.show();
    label.resize(label.sizeHint());
    EXPECT_EQ(label.text(), name) << "at the width it asks for the whole text shows";

    label.resize(120, label.sizeHint().height());
    EXPECT_TRUE(label.text().contains(QChar(0x2026))) << label.text().toStdString();
    EXPECT_TRUE(label.text().startsWith(QStringLiteral("Al"))) << label.text().toStdString();
    EXPECT_TRUE(label.text().endsWith(QStringLiteral("r)"))) << label.text().toStdString();
    EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), label.contentsRect().width());
    EXPECT_EQ(label.fullText(), name);
    EXPECT_LT(label.minimumSizeHint().width(), 120) << "a layout may squeeze it";

    label.resize(label.sizeHint());
    EXPECT_EQ(label.text(), name) << "widened again, the whole text is back";
}

TEST(Tinted, TemplateImageBecomesAnOpaqueColourInItsShapeAndIsNoTemplate) {
    QImage argb(8, 4, QImage::Format_ARGB32_Premultiplied);
    argb.fill(Qt::transparent);
    argb.setPixelColor(1, 1, QColor(0, 0, 0, 255));
    argb.setPixelColor(2, 2, QColor(0, 0, 0, 128));
    const QImage templ = templateOf(argb);
    ASSERT_TRUE(isTemplate(templ));

    const QImage red = tinted(templ, Qt::red);
    EXPECT_FALSE(isTemplate(red));
    EXPECT_EQ(red.size(), templ.size());
    EXPECT_EQ(red.pixelColor(1, 1), QColor(255, 0, 0, 255));
    EXPECT_EQ(red.pixelColor(2, 2).alpha(), 128);
    EXPECT_EQ(red.pixelColor(2, 2).red(), 255);
    EXPECT_EQ(red.pixelColor(0, 0).alpha(), 0);
    EXPECT_TRUE(isTemplate(templ)) << "the image itself is unchanged";
}

TEST(SetTitleColor, NoneGivesTheButtonThePalettesColourBack) {
    tests::qtApp();
    ImageButton button;
    const QColor standard = button.palette().color(QPalette::ButtonText);
    setTitleColor(button, QColor(Qt::red));
    EXPECT_EQ(button.palette().color(QPalette::ButtonText), QColor(Qt::red));
    setTitleColor(button, std::nullopt);
    EXPECT_EQ(button.palette().color(QPalette::ButtonText), standard);
}

} // namespace
} // namespace vantor::controls

namespace {

[[maybe_unused]] const bool applicationEnds = vantor::tests::endApplicationAfterTheTests();

} // namespace
