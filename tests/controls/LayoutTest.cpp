#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "controls/Layout.h"
#include "controls/Spacers.h"
#include "tests/controls/QtApp.h"

namespace vantor::controls {
namespace {

std::unique_ptr<QWidget> fixedBox(QSize size) {
    auto box = std::make_unique<QWidget>();
    box->setFixedSize(size);
    return box;
}

struct PinCase {
    const char* name;
    double inset;
    QRect expected; // in a 100 x 60 container
};

class PinSubview : public ::testing::TestWithParam<PinCase> {};

TEST_P(PinSubview, SubviewFillsTheContainerLessTheInset) {
    tests::qtApp();
    QWidget container;
    auto* subview = new QWidget(&container);
    pinSubview(container, *subview, GetParam().inset);
    container.resize(100, 60);
    container.show();
    container.layout()->activate();
    EXPECT_EQ(subview->geometry(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Insets, PinSubview,
                         ::testing::Values(PinCase{"none", 0, QRect(0, 0, 100, 60)},
                                           PinCase{"eight", 8, QRect(8, 8, 84, 44)}),
                         [](const auto& named) { return std::string(named.param.name); });

TEST(PinSubviewRules, ContainerSizeFollowsTheSubviewAndASecondLayoutIsRefused) {
    tests::qtApp();
    QWidget container;
    auto box = fixedBox(QSize(40, 20));
    QWidget& subview = *box;
    pinSubview(container, *box.release(), 4);
    EXPECT_EQ(container.sizeHint(), QSize(48, 28));
    EXPECT_THROW(pinSubview(container, subview, 0), std::logic_error);
}

TEST(CenterConstraints, KeepsTheSubviewCentredWithTheOffsetAcrossResizes) {
    tests::qtApp();
    QWidget container;
    auto* subview = fixedBox(QSize(20, 10)).release();
    centerConstraints(container, *subview, 5, -2);
    container.resize(100, 50);
    container.show();
    EXPECT_EQ(subview->geometry(), QRect(45, 18, 20, 10));
    container.resize(200, 80);
    EXPECT_EQ(subview->geometry(), QRect(95, 33, 20, 10));
}

TEST(Spacers, FixedSpacersHoldTheirSizeOnOneAxisOnly) {
    tests::qtApp();
    const auto wide = makeFixedWidthSpacer(5);
    EXPECT_EQ(wide->minimumWidth(), 5);
    EXPECT_EQ(wide->maximumWidth(), 5);
    EXPECT_EQ(wide->maximumHeight(), QWIDGETSIZE_MAX);
    const auto tall = makeFixedHeightSpacer(7);
    EXPECT_EQ(tall->minimumHeight(), 7);
    EXPECT_EQ(tall->maximumHeight(), 7);
    EXPECT_EQ(tall->maximumWidth(), QWIDGETSIZE_MAX);
}

TEST(Spacers, FlexibleSpacersAtBothEndsAddOnlyTheLayoutsSpacing) {
    tests::qtApp();
    QWidget stack;
    auto* layout = new QHBoxLayout(&stack);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    QWidget* a = fixedBox(QSize(30, 10)).release();
    QWidget* b = fixedBox(QSize(20, 10)).release();
    layout->addWidget(makeFlexibleSpacer().release());
    layout->addWidget(a);
    layout->addWidget(b);
    layout->addWidget(makeFlexibleSpacer().release());
    stack.resize(stack.sizeHint());
    stack.show();
    layout->activate();
    EXPECT_EQ(a->x(), 4);
    EXPECT_EQ(stack.width() - (b->x() + b->width()), 4);
    EXPECT_EQ(stack.width(), 4 + 30 + 4 + 20 + 4);
}

TEST(ReplaceArrangedSubviews, EmptyListLeavesAnEmptyStackAndDropsTheOldViews) {
    tests::qtApp();
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    QPointer<QWidget> old = new QWidget;
    layout->addWidget(old);
    layout->addStretch();
    replaceArrangedSubviews(*layout, {});
    EXPECT_EQ(layout->count(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
}

TEST(ReplaceArrangedSubviews, SameViewsAgainComeBackInTheNewOrder) {
    tests::qtApp();
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    QPointer<QWidget> a = new QWidget;
    QPointer<QWidget> b = new QWidget;
    replaceArrangedSubviews(*layout, {a, b});
    replaceArrangedSubviews(*layout, {b, a});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(layout->count(), 2);
    ASSERT_FALSE(a.isNull());
    ASSERT_FALSE(b.isNull());
    EXPECT_EQ(layout->itemAt(0)->widget(), b.data());
    EXPECT_EQ(layout->itemAt(1)->widget(), a.data());
}

TEST(AllArrangedSubviewsHidden, FollowsEveryHiddenFlagAndIsTrueForNoViews) {
    tests::qtApp();
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* a = new QWidget;
    auto* b = new QWidget;
    layout->addWidget(a);
    layout->addWidget(b);
    host.show();
    std::vector<bool> seen;
    auto subscription = allArrangedSubviewsHidden(*layout).subscribe([&](bool hidden) { seen.push_back(hidden); });
    a->hide();
    b->hide();
    a->show();
    subscription.dispose();
    b->show();
    EXPECT_EQ(seen, (std::vector<bool>{false, false, true, false}));

    QVBoxLayout empty;
    bool none = false;
    allArrangedSubviewsHidden(empty).subscribe([&](bool hidden) { none = hidden; }).dispose();
    EXPECT_TRUE(none);
}

} // namespace
} // namespace vantor::controls
