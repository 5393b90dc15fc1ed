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
//   items <name> <x> <y> <width> <height> <wanted> ...
//                                      each item's frame on the screen (empty while a tray
//                                      shows it) and the width its view asks for (0 without
//                                      a view), whenever one of them changes
// Arguments: --application-defined makes application-defined popovers (else transient);
// --next-items adds two items that show views of their own, sized as the next-event items
// are (the item's length follows the view's width, a turn later); --bar always uses the
// bar window.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include <QApplication>
#include <QColor>
#include <QImage>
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

// A view that tells its width from its making on (0 before the first resize), as the
// next-event items' views do.
class WidthReportingLabel final : public QLabel {
public:
    WidthReportingLabel(const QString& text, std::function<void(int)> report) :
          QLabel(text), report_(std::move(report)) {
        setContentsMargins(6, 0, 6, 0);
        report_(0);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        report_(width());
    }

private:
    std::function<void(int)> report_;
};

struct NextItem {
    std::unique_ptr<WidthReportingLabel> view; // outlives the item that shows it
    std::unique_ptr<vantor::statusbar::StatusItem> item;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const bool applicationDefined = application.arguments().contains(QStringLiteral("--application-defined"));

    vantor::statusbar::StatusBarOptions options;
    if (application.arguments().contains(QStringLiteral("--bar"))) {
        options.choice = vantor::statusbar::StatusBarChoice::bar;
    }
    const auto bar = vantor::statusbar::makeStatusBar(options);
    report(QStringLiteral("kind ") + bar->kind());
    const auto item = bar->makeItem(QStringLiteral("main_status_item"));
    item->setImage(vantor::controls::SymbolImages::calendar());
    item->setText(QStringLiteral("Probe"));
    item->setVisible(true);

    std::vector<NextItem> nextItems;
    if (application.arguments().contains(QStringLiteral("--next-items"))) {
        // A square of colour in icon-only trays, as the program's date picture is: the panel's
        // check for having drawn itself looks for black at its ends.
        QImage mainSquare(22, 22, QImage::Format_ARGB32);
        mainSquare.fill(QColor(0x30, 0xA0, 0x50));
        item->setIconSquares({mainSquare});
        for (const auto& [name, text, colour] :
             {std::tuple(QStringLiteral("event_status_item"),
                         QStringLiteral("Design review with the whole team  in 25m"), QColor(0xD0, 0x30, 0x30)),
              std::tuple(QStringLiteral("reminder_status_item"), QStringLiteral("Send the report  in 40m"),
                         QColor(0x30, 0x60, 0xD0))}) {
            NextItem& next = nextItems.emplace_back();
            next.item = bar->makeItem(name);
            vantor::statusbar::StatusItem* shown = next.item.get();
            next.view = std::make_unique<WidthReportingLabel>(text, [shown, &application](int width) {
                QTimer::singleShot(0, &application, [shown, width] { shown->setLength(std::max(width - 10, 0)); });
            });
            QImage square(22, 22, QImage::Format_ARGB32);
            square.fill(colour);
            shown->setCustomView(next.view.get());
            shown->setText(text);
            shown->setIconSquares({square});
            shown->setVisible(true);
        }
    }
    QString reportedItems;
    QTimer itemsReport;
    QObject::connect(&itemsReport, &QTimer::timeout, [&] {
        QString line = QStringLiteral("items main_status_item ") + frameText(item->screenRect()) + QStringLiteral(" 0");
        for (const NextItem& next : nextItems) {
            line += QLatin1Char(' ') + next.item->autosaveName() + QLatin1Char(' ') +
                    frameText(next.item->screenRect()) + QLatin1Char(' ') +
                    QString::number(next.view->sizeHint().width());
        }
        if (line != reportedItems) {
            reportedItems = line;
            report(line);
        }
    });
    itemsReport.start(250);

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
