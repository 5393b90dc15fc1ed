// A small program for the desktop bench: one status item with an image and a text, whose
// left click opens a popover and which has a menu: a tray shows it itself, and a right
// click that reaches the program pops it up. It reports on standard output, one line per
// happening:
//   kind <tray|bar window>     which back end the status bar chose
//   left <x> <y> / right <x> <y>
//   popover <x> <y> <width> <height>   the popover's frame once it shows
//   menu <x> <y> <width> <height>      the menu's frame once it shows on our own
//   about to show menu                 the menu is about to show (drawn by us or a tray)
//   triggered <text>                   an entry of the menu was chosen
//   released                           the popover window was deleted
// Arguments: --application-defined makes application-defined popovers (else transient).
#include <cstdio>
#include <memory>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include "controls/Popover.h"
#include "controls/SymbolImages.h"
#include "platform/statusbar/StatusBar.h"

using vantor::controls::Popover;
using vantor::controls::PopoverBehavior;

namespace {

void report(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

QString frameText(const QRect& frame) {
    return QStringLiteral("%1 %2 %3 %4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const bool applicationDefined = application.arguments().contains(QStringLiteral("--application-defined"));

    const auto bar = vantor::statusbar::makeStatusBar();
    report(QStringLiteral("kind ") + bar->kind());
    const auto item = bar->makeItem(QStringLiteral("main_status_item"));
    item->setImage(vantor::controls::SymbolImages::calendar());
    item->setText(QStringLiteral("Probe"));
    item->setVisible(true);

    QPointer<Popover> popover;
    bool popoverExists = false;
    QObject::connect(item.get(), &vantor::statusbar::StatusItem::leftClicked, [&](QPoint point) {
        report(QStringLiteral("left %1 %2").arg(point.x()).arg(point.y()));
        if (popoverExists) {
            return; // one popover per click
        }
        auto content = std::make_unique<QLabel>(QStringLiteral("A popover of the probe"));
        content->setMinimumSize(240, 160);
        content->setAlignment(Qt::AlignCenter);
        popover = Popover::create(std::move(content), applicationDefined ? PopoverBehavior::applicationDefined
                                                                         : PopoverBehavior::transient);
        popoverExists = true;
        popover->whenReleased(&application, [&] {
            popoverExists = false;
            report(QStringLiteral("released"));
        });
        popover->showBelow(item->screenRect());
        QTimer::singleShot(300, &application, [&] {
            if (popover) {
                report(QStringLiteral("popover ") + frameText(popover->frameGeometry()));
            }
        });
    });

    QMenu menu;
    menu.addAction(QStringLiteral("Probe menu item"));
    menu.addSeparator();
    menu.addAction(QStringLiteral("Second entry"));
    QObject::connect(&menu, &QMenu::aboutToShow, [&] {
        report(QStringLiteral("about to show menu"));
        QTimer::singleShot(300, &menu, [&] {
            if (menu.isVisible()) {
                report(QStringLiteral("menu ") + frameText(menu.frameGeometry()));
            }
        });
    });
    QObject::connect(&menu, &QMenu::triggered,
                     [](const QAction* action) { report(QStringLiteral("triggered ") + action->text()); });
    item->setMenu(&menu);
    QObject::connect(item.get(), &vantor::statusbar::StatusItem::rightClicked, [&](QPoint point) {
        report(QStringLiteral("right %1 %2").arg(point.x()).arg(point.y()));
        menu.popup(point);
    });

    return application.exec();
}
