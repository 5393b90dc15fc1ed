#include "events/view/ActionAlert.h"

#include <QMessageBox>
#include <utility>

namespace vantor::eventviews {
namespace {

void messageBox(QWidget* parent, const std::string& message) {
    auto* box = new QMessageBox(QMessageBox::Warning, QString(), QString::fromStdString(message), QMessageBox::Ok,
                                parent); // deletes itself when closed
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    box->open();
}

ActionAlert& currentAlert() {
    static ActionAlert alert = messageBox;
    return alert;
}

} // namespace

ActionAlert setActionAlert(ActionAlert alert) {
    return std::exchange(currentAlert(), alert ? std::move(alert) : ActionAlert(messageBox));
}

void showActionAlert(QWidget* parent, const std::string& message) { currentAlert()(parent, message); }

} // namespace vantor::eventviews
