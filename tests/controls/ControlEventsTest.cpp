#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "platform/rx/qt/ControlEvents.h"
#include "tests/controls/QtApp.h"

namespace vantor::rx::qt {
namespace {

template <class T>
std::vector<T> collect(const Observable<T>& stream, const std::function<void()>& act)
{
    std::vector<T> seen;
    auto subscription = stream.subscribe([&](const T& value) { seen.push_back(value); });
    act();
    subscription.dispose();
    return seen;
}

TEST(ControlEvents, CheckedValuesCarryTheStartValueAndUserTogglesButNoChangeByCode)
{
    tests::qtApp();
    QCheckBox box;
    box.show();
    const auto seen = collect(checkedValues(box), [&] {
        box.setChecked(true); // by code: not the user's
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(4, box.height() / 2));
    });
    EXPECT_EQ(seen, (std::vector<bool>{false, false}));
}

TEST(ControlEvents, TextValuesCarryEditsButNotSetText)
{
    tests::qtApp();
    QLineEdit field(QStringLiteral("a"));
    field.show();
    const auto seen = collect(textValues(field), [&] {
        field.setText(QStringLiteral("by code"));
        field.clear();
        QTest::keyClicks(&field, QStringLiteral("hi"));
    });
    EXPECT_EQ(seen, (std::vector<QString>{QStringLiteral("a"), QStringLiteral("h"), QStringLiteral("hi")}));
}

TEST(ControlEvents, IndexValuesCarryThePicksOnly)
{
    tests::qtApp();
    QComboBox box;
    box.addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
    box.show();
    const auto seen = collect(currentIndexValues(box), [&] {
        box.setCurrentIndex(1);
        QTest::keyClick(&box, Qt::Key_Down);
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 2}));
}

TEST(ControlEvents, SliderValuesCarryTheUsersSteps)
{
    tests::qtApp();
    QSlider slider(Qt::Horizontal);
    slider.setRange(0, 10);
    slider.show();
    const auto seen = collect(sliderValues(slider), [&] {
        slider.setValue(5);
        QTest::keyClick(&slider, Qt::Key_Right);
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 6}));
}

TEST(ControlEvents, ClicksEndWhenTheButtonIsDestroyed)
{
    tests::qtApp();
    auto button = std::make_unique<QPushButton>(QStringLiteral("Go"));
    int count = 0;
    bool completed = false;
    auto subscription = clicks(*button).subscribe([&](Unit) { ++count; }, {}, [&] { completed = true; });
    button->click();
    button.reset();
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(completed);
    subscription.dispose();
}

} // namespace
} // namespace vantor::rx::qt
