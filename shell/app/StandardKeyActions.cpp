#include "shell/app/StandardKeyActions.h"

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QMetaObject>
#include <QWidget>

namespace vantor::shell {

const std::vector<StandardKeyAction>& standardKeyActions() {
    static const std::vector<StandardKeyAction> actions{
        {QStringLiteral("Close Window"), QKeySequence::Close, nullptr},
        {QStringLiteral("Undo"), QKeySequence::Undo, "undo"},
        {QStringLiteral("Redo"), QKeySequence::Redo, "redo"},
        {QStringLiteral("Cut"), QKeySequence::Cut, "cut"},
        {QStringLiteral("Copy"), QKeySequence::Copy, "copy"},
        {QStringLiteral("Paste"), QKeySequence::Paste, "paste"},
        {QStringLiteral("Select All"), QKeySequence::SelectAll, "selectAll"},
    };
    return actions;
}

void addStandardKeyActions(QWidget& window) {
    for (const StandardKeyAction& entry : standardKeyActions()) {
        auto* action = new QAction(entry.title, &window); // owned by the window
        action->setShortcuts(entry.key);
        action->setShortcutContext(Qt::WindowShortcut);
        QObject::connect(action, &QAction::triggered, &window, [&window, slot = entry.focusSlot] {
            if (slot == nullptr) {
                window.close();
                return;
            }
            QWidget* focused = QApplication::focusWidget();
            if (focused != nullptr && focused->window() == &window &&
                focused->metaObject()->indexOfSlot(QByteArray(slot).append("()").constData()) >= 0) {
                QMetaObject::invokeMethod(focused, slot);
            }
        });
        window.addAction(action);
    }
}

} // namespace vantor::shell
