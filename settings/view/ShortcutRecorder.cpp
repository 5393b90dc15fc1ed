#include "settings/view/ShortcutRecorder.h"

#include <functional>

#include <QKeyEvent>
#include <QVBoxLayout>

#include "controls/Palette.h"
#include "core/shortcuts/GlobalShortcuts.h"

namespace vantor::settings {
namespace {

bool isModifier(int key) {
    return key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_Super_L || key == Qt::Key_Super_R || key == Qt::Key_unknown;
}

// A key-sequence field that takes one combination: it reports the combination as soon as
// its key is pressed, rather than after the field's pause for a second combination.
class CombinationEdit final : public QKeySequenceEdit {
public:
    using QKeySequenceEdit::QKeySequenceEdit;
    std::function<void(QKeyCombination)> onCombination;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        QKeySequenceEdit::keyPressEvent(event);
        if (!isModifier(event->key()) && !keySequence().isEmpty() && onCombination) {
            onCombination(keySequence()[0]);
        }
    }
};

} // namespace

ShortcutRecorder::ShortcutRecorder(GlobalShortcuts* shortcuts, std::string name, QWidget* parent) :
      QWidget(parent), shortcuts_(shortcuts), name_(std::move(name)), editor_(new CombinationEdit(this)),
      error_(new controls::Label(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(editor_);
    layout->addWidget(error_);
    editor_->setClearButtonEnabled(false);
    error_->setWordWrap(true);
    QPalette palette = error_->palette();
    palette.setColor(QPalette::WindowText, controls::systemColor(controls::SystemColor::red));
    error_->setPalette(palette);
    error_->hide();
    editor_->setEnabled(shortcuts_ != nullptr);
    showRecorded();
    // One combination is a shortcut: the recording ends with the first one pressed.
    static_cast<CombinationEdit*>(editor_)->onCombination = [this](QKeyCombination combination) {
        record(combination);
    };
}

void ShortcutRecorder::record(QKeyCombination combination) {
    if (shortcuts_ == nullptr) {
        return;
    }
    const auto error = shortcuts_->setShortcut(name_, combination);
    if (error) {
        error_->setText(QString::fromStdString(error->message));
        error_->show();
    } else {
        error_->clear();
        error_->hide();
    }
    editor_->clearFocus();
    showRecorded();
}

void ShortcutRecorder::showRecorded() {
    const QSignalBlocker blocker(editor_);
    const auto recorded = shortcuts_ != nullptr ? shortcuts_->shortcut(name_) : std::nullopt;
    editor_->setKeySequence(recorded ? QKeySequence(*recorded) : QKeySequence());
}

} // namespace vantor::settings
