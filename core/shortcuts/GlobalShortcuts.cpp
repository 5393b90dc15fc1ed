#include "core/shortcuts/GlobalShortcuts.h"

#include <QKeySequence>

#include "platform/settingsstore/SettingsStore.h"

namespace vantor {

std::string shortcutText(QKeyCombination combination) {
    return QKeySequence(combination).toString(QKeySequence::PortableText).toStdString();
}

std::optional<QKeyCombination> shortcutFromText(const std::string& text) {
    const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(text), QKeySequence::PortableText);
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown) {
        return std::nullopt;
    }
    return sequence[0];
}

GlobalShortcuts::GlobalShortcuts(std::shared_ptr<SettingsStore> store, std::unique_ptr<ShortcutGrabbing> grabbing,
                                 Diagnostics diagnostics, MainThreadRunner runOnMainThread) :
      store_(std::move(store)),
      grabbing_(std::move(grabbing)), diagnostics_(std::move(diagnostics)), context_(std::make_unique<QObject>()),
      runOnMainThread_(std::move(runOnMainThread)) {
    if (!runOnMainThread_) {
        runOnMainThread_ = [context = context_.get()](std::function<void()> function) {
            QMetaObject::invokeMethod(context, std::move(function), Qt::QueuedConnection);
        };
    }
}

GlobalShortcuts::~GlobalShortcuts() {
    // No store change may arrive while the entries go.
    for (auto& [name, entry] : entries_) {
        entry.stored.cancel();
    }
}

std::string GlobalShortcuts::storageKey(const std::string& name) { return "global_shortcut_" + name; }

std::optional<QKeyCombination> GlobalShortcuts::shortcut(const std::string& name) const {
    const auto text = store_->text(storageKey(name));
    return text ? shortcutFromText(*text) : std::nullopt;
}

std::optional<ShortcutGrabError> GlobalShortcuts::setShortcut(const std::string& name,
                                                              std::optional<QKeyCombination> combination) {
    const auto found = entries_.find(name);
    if (found != entries_.end()) {
        // The old grab is let go first: recording the same combination again must not
        // find it held by ourselves.
        found->second.grab.reset();
        if (combination) {
            if (auto error = grabFor(name, found->second, *combination)) {
                const auto previous = shortcut(name);
                if (previous && grabFor(name, found->second, *previous)) {
                    diagnostics_("Global shortcut " + shortcutText(*previous) + " for \"" + name +
                                 "\" could not be taken back");
                }
                return error;
            }
        }
    }
    if (combination) {
        store_->set(storageKey(name), SettingValue(shortcutText(*combination)));
    } else {
        store_->remove(storageKey(name));
    }
    return std::nullopt;
}

void GlobalShortcuts::onKeyUp(const std::string& name, std::function<void()> action) {
    Entry& entry = entries_[name];
    entry.action = std::move(action);
    entry.grab.reset();
    entry.stored.cancel();
    entry.taken = shortcut(name);
    if (const auto combination = entry.taken) {
        if (auto error = grabFor(name, entry, *combination)) {
            diagnostics_("Global shortcut " + shortcutText(*combination) + " for \"" + name +
                         "\" is not available: " + error->message);
        }
    }
    // The store calls at once, then on the writing thread or its watching thread.
    entry.stored = store_->observe(storageKey(name), [this, name](const std::optional<SettingValue>&) {
        runOnMainThread_([this, name] { followStore(name); });
    });
}

void GlobalShortcuts::followStore(const std::string& name) {
    const auto found = entries_.find(name);
    if (found == entries_.end()) {
        return;
    }
    Entry& entry = found->second;
    const std::optional<QKeyCombination> stored = shortcut(name);
    if (stored == entry.taken) {
        return;
    }
    entry.taken = stored;
    entry.grab.reset();
    if (!stored) {
        return;
    }
    if (auto error = grabFor(name, entry, *stored)) {
        diagnostics_("Global shortcut " + shortcutText(*stored) + " for \"" + name +
                     "\" is not available: " + error->message);
    }
}

std::optional<ShortcutGrabError> GlobalShortcuts::grabFor(const std::string& name, Entry& entry,
                                                          QKeyCombination combination) {
    auto result = grabbing_->grab(combination, [this, name] {
        const auto found = entries_.find(name);
        if (found != entries_.end() && found->second.action) {
            found->second.action();
        }
    });
    if (auto* error = std::get_if<ShortcutGrabError>(&result)) {
        return *error;
    }
    entry.grab = std::move(std::get<std::unique_ptr<ShortcutGrab>>(result));
    entry.taken = combination;
    return std::nullopt;
}

} // namespace vantor
