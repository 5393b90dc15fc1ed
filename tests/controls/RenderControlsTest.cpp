// Renders the controls offscreen to PNG files (in the build folder) to be looked at, and
// checks the geometry that matters.
#include <gtest/gtest.h>

#include <QDir>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "controls/Checkbox.h"
#include "controls/ImageButton.h"
#include "controls/Label.h"
#include "controls/Spacers.h"
#include "controls/SymbolImages.h"
#include "tests/controls/QtApp.h"

namespace vantor::controls {
namespace {

void save(QWidget& widget, const char* name) {
    QDir().mkpath(QStringLiteral(VANTOR_RENDER_DIR));
    widget.grab().save(QStringLiteral(VANTOR_RENDER_DIR "/%1.png").arg(QLatin1String(name)));
}

TEST(RenderControls, HeaderRowAndSettingsRows) {
    tests::qtApp();
    QWidget panel;
    panel.setAutoFillBackground(true);
    auto* column = new QVBoxLayout(&panel);

    auto* header = new QHBoxLayout;
    header->setSpacing(0);
    header->addWidget(makeFixedWidthSpacer(5).release());
    auto* title = new Label(QStringLiteral("December 2026"));
    QFont font = title->font();
    font.setPointSize(14);
    font.setWeight(QFont::Medium);
    title->setFont(font);
    header->addWidget(title);
    auto* previous = new ImageButton(SymbolImages::chevronBackward());
    auto* today = new ImageButton(SymbolImages::circle());
    today->setImageSize(QSize(10, 10));
    auto* next = new ImageButton(SymbolImages::chevronForward());
    for (ImageButton* button : {previous, today, next}) {
        button->setFixedSize(22, 22);
        header->addWidget(button);
    }
    column->addLayout(header);

    auto* toolbar = new QHBoxLayout;
    auto* pin = new ImageButton(SymbolImages::pin());
    pin->setCheckable(true);
    pin->setChecked(true);
    toolbar->addWidget(pin);
    toolbar->addStretch();
    for (const QImage* image :
         {&SymbolImages::listBullet(), &SymbolImages::calendar(), &SymbolImages::ellipsisCircle()}) {
        auto* button = new ImageButton(*image);
        button->setFixedSize(22, 22);
        toolbar->addWidget(button);
    }
    column->addLayout(toolbar);

    auto* checked = new Checkbox(QStringLiteral("Show week numbers"));
    checked->setChecked(true);
    column->addWidget(checked);
    column->addWidget(new Checkbox(QStringLiteral("Show declined events")));
    auto* symbols = new QHBoxLayout;
    for (const QImage* image : {&SymbolImages::gift(), &SymbolImages::bellFill(), &SymbolImages::video(),
                                &SymbolImages::checkmarkCircle(), &SymbolImages::questionmarkCircle(),
                                &SymbolImages::xCircle(), &SymbolImages::gear(), &SymbolImages::book()}) {
        symbols->addWidget(new ImageButton(*image));
    }
    column->addLayout(symbols);

    panel.resize(280, panel.sizeHint().height());
    panel.show();
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(next, &enter);
    save(panel, "controls");

    EXPECT_EQ(previous->size(), QSize(22, 22));
    EXPECT_EQ(next->geometry().right(), header->geometry().right()) << "the buttons sit at the trailing end";
    EXPECT_EQ(title->x(), header->geometry().left() + 5);
    EXPECT_GT(checked->height(), 10);
}

} // namespace
} // namespace vantor::controls
