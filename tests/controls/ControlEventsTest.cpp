#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/qt/ControlEvents.h"
#include "platform/rx/qt/TwoWayBinding.h"
#include "tests/controls/QtApp.h"

namespace vantor::rx::qt {
namespace {

template <class T>
std::vector<T> collect(const Observable<T>& stream, const std::function<void()>& act) {
    std::vector<T> seen;
    auto subscription = stream.subscribe([&](const T& value) { seen.push_back(value); });
    act();
    subscription.dispose();
    return seen;
}

TEST(ControlEvents, CheckedValuesCarryTheStartValueAndUserTogglesButNoChangeByCode) {
    tests::qtApp();
    QCheckBox box;
    box.show();
    const auto seen = collect(checkedValues(box), [&] {
        box.setChecked(true); // by code: not the user's
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(4, box.height() / 2));
    });
    EXPECT_EQ(seen, (std::vector<bool>{false, false}));
}

TEST(ControlEvents, TextValuesCarryEditsButNotSetText) {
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

TEST(ControlEvents, IndexValuesCarryThePicksOnly) {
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

TEST(ControlEvents, SliderValuesCarryTheUsersSteps) {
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

TEST(ControlEvents, ClicksEndWhenTheButtonIsDestroyed) {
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

TEST(TwoWayBinding, ATextFieldShowsTheStreamAndSendsOnlyTheUsersEdits) {
    tests::qtApp();
    QLineEdit field;
    field.show();
    BehaviorSubject<std::string> shown{std::string("E d")};
    std::vector<std::string> sent;
    bindText(field, shown.asObservable(),
             Observer<std::string>::make([&](const std::string& text) { sent.push_back(text); }));
    EXPECT_EQ(field.text(), QStringLiteral("E d")) << "shown at once";
    EXPECT_TRUE(sent.empty()) << "binding writes nothing by itself";

    field.setCursorPosition(1);
    shown.onNext("E d"); // the same text again
    EXPECT_EQ(field.cursorPosition(), 1) << "the cursor stays where the user types";
    shown.onNext("yyyy");
    EXPECT_EQ(field.text(), QStringLiteral("yyyy"));
    EXPECT_TRUE(sent.empty()) << "a text from the stream is not sent back";

    field.end(false);
    QTest::keyClicks(&field, QStringLiteral("!"));
    EXPECT_EQ(sent, std::vector<std::string>{"yyyy!"});
}

} // namespace
} // namespace vantor::rx::qt
