#include "shell/app/StatusItemClickHandler.h"

namespace vantor::shell {

void StatusItemClickHandler::listenTo(statusbar::StatusItem& item) const {
    QObject::connect(&item, &statusbar::StatusItem::leftClicked, &item,
                     [left = leftClick](QPoint) { left.onNext(rx::unit); });
    QObject::connect(&item, &statusbar::StatusItem::rightClicked, &item,
                     [right = rightClick](QPoint) { right.onNext(rx::unit); });
}

} // namespace vantor::shell
