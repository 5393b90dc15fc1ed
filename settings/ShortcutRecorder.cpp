#include "settings/ShortcutRecorder.h"

#include <QVBoxLayout>

#include "controls/Palette.h"
#include "core/shortcuts/GlobalShortcuts.h"

namespace vantor::settings {

ShortcutRecorder::ShortcutRecorder(GlobalShortcuts* shortcuts, std::string name, QWidget* parent)
    : QWidget(parent), shortcuts_(shortcuts), name_(std::move(name)), editor_(new QKeySequenceEdit(this)),
      error_(new controls::Label(this))
{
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
    connect(editor_, &QKeySequenceEdit::keySequenceChanged, this, [this](const QKeySequence& sequence) {
        if (!sequence.isEmpty()) {
            record(sequence);
        }
    });
}

void ShortcutRecorder::record(const QKeySequence& sequence)
{
    if (shortcuts_ == nullptr) {
        return;
    }
    const QKeyCombination combination = sequence[0];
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

void ShortcutRecorder::showRecorded()
{
    const QSignalBlocker blocker(editor_);
    const auto recorded = shortcuts_ != nullptr ? shortcuts_->shortcut(name_) : std::nullopt;
    editor_->setKeySequence(recorded ? QKeySequence(*recorded) : QKeySequence());
}

} // namespace vantor::settings
