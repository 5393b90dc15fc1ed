#include "platform/statusbar/DBusMenu.h"

#include <array>
#include <utility>

#include <QAction>
#include <QActionEvent>
#include <QActionGroup>
#include <QBuffer>
#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QTimer>

namespace vantor::statusbar {

namespace {

constexpr int rootId = 0;

// The properties an entry may have or not; the others it always has.
const QStringList& optionalProperties() {
    static const QStringList names{QStringLiteral("icon-name"),    QStringLiteral("icon-data"),
                                   QStringLiteral("shortcut"),     QStringLiteral("toggle-type"),
                                   QStringLiteral("toggle-state"), QStringLiteral("children-display")};
    return names;
}

// Qt marks the mnemonic with '&' and writes a literal one as "&&"; the menu's labels mark
// it with '_' and write a literal one as "__".
QString labelOf(const QString& text) {
    QString label;
    label.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('&')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) {
                label += QLatin1Char('&');
                ++i;
            } else if (i + 1 < text.size()) {
                label += QLatin1Char('_');
            }
        } else if (c == QLatin1Char('_')) {
            label += QStringLiteral("__");
        } else {
            label += c;
        }
    }
    return label;
}

// The key's name as the panels' toolkits spell key names: letters in lower case, the rest
// by their X key names.
QString keyName(Qt::Key key) {
    static const std::array<std::pair<const char*, const char*>, 16> renamed{{
        {"Esc", "Escape"},
        {"Del", "Delete"},
        {"Ins", "Insert"},
        {"PgUp", "Page_Up"},
        {"PgDown", "Page_Down"},
        {"Backspace", "BackSpace"},
        {"Space", "space"},
        {",", "comma"},
        {".", "period"},
        {"/", "slash"},
        {"-", "minus"},
        {"+", "plus"},
        {"=", "equal"},
        {";", "semicolon"},
        {"Return", "Return"},
        {"Tab", "Tab"},
    }};
    const QString text = QKeySequence(key).toString(QKeySequence::PortableText);
    for (const auto& [qt, x] : renamed) {
        if (text == QLatin1String(qt)) {
            return QLatin1String(x);
        }
    }
    return text.size() == 1 ? text.toLower() : text;
}

DBusMenuShortcut shortcutOf(const QKeySequence& sequence) {
    DBusMenuShortcut shortcut;
    for (int i = 0; i < sequence.count(); ++i) {
        const QKeyCombination combination = sequence[i];
        const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
        QStringList names;
        if (modifiers & Qt::ControlModifier) {
            names << QStringLiteral("Control");
        }
        if (modifiers & Qt::AltModifier) {
            names << QStringLiteral("Alt");
        }
        if (modifiers & Qt::ShiftModifier) {
            names << QStringLiteral("Shift");
        }
        if (modifiers & Qt::MetaModifier) {
            names << QStringLiteral("Super");
        }
        names << keyName(combination.key());
        shortcut << names;
    }
    return shortcut;
}

QByteArray pngOf(const QIcon& icon) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    icon.pixmap(16, 16).save(&buffer, "PNG");
    return png;
}

QVariantMap actionProperties(const QAction& action) {
    QVariantMap properties;
    properties.insert(QStringLiteral("visible"), action.isVisible());
    if (action.isSeparator()) {
        properties.insert(QStringLiteral("type"), QStringLiteral("separator"));
        return properties;
    }
    properties.insert(QStringLiteral("type"), QStringLiteral("standard"));
    properties.insert(QStringLiteral("label"), labelOf(action.text()));
    properties.insert(QStringLiteral("enabled"), action.isEnabled());
    if (action.isCheckable()) {
        const bool radio = action.actionGroup() != nullptr && action.actionGroup()->isExclusive();
        properties.insert(QStringLiteral("toggle-type"), radio ? QStringLiteral("radio") : QStringLiteral("checkmark"));
        properties.insert(QStringLiteral("toggle-state"), action.isChecked() ? 1 : 0);
    }
    if (action.menu() != nullptr) {
        properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    }
    if (!action.icon().isNull() && action.isIconVisibleInMenu()) {
        if (!action.icon().name().isEmpty()) {
            properties.insert(QStringLiteral("icon-name"), action.icon().name());
        } else {
            properties.insert(QStringLiteral("icon-data"), pngOf(action.icon()));
        }
    }
    if (!action.shortcut().isEmpty()) {
        properties.insert(QStringLiteral("shortcut"), QVariant::fromValue(shortcutOf(action.shortcut())));
    }
    return properties;
}

QVariantMap only(const QVariantMap& properties, const QStringList& names) {
    if (names.isEmpty()) {
        return properties;
    }
    QVariantMap chosen;
    for (const QString& name : names) {
        if (const auto found = properties.constFind(name); found != properties.cend()) {
            chosen.insert(name, found.value());
        }
    }
    return chosen;
}

} // namespace

DBusMenu::DBusMenu(QMenu* menu) {
    registerDBusMenuTypes();
    setMenu(menu);
}

DBusMenu::~DBusMenu() {
    for (const QPointer<QMenu>& menu : std::as_const(watched_)) {
        if (menu) {
            menu->removeEventFilter(this);
        }
    }
}

QMenu* DBusMenu::menu() const { return menu_; }

void DBusMenu::setMenu(QMenu* menu) {
    for (const QPointer<QMenu>& watched : std::as_const(watched_)) {
        if (watched) {
            watched->removeEventFilter(this);
        }
    }
    watched_.clear();
    menu_ = menu;
    if (menu != nullptr) {
        watch(menu);
    }
    layoutChanged_ = true;
    scheduleFlush();
}

QString DBusMenu::textDirection() const {
    return QGuiApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr");
}

int DBusMenu::idOf(QAction* action) {
    if (action == nullptr) {
        return -1;
    }
    if (const auto found = ids_.constFind(action); found != ids_.cend()) {
        return found.value();
    }
    const int id = nextId_++;
    ids_.insert(action, id);
    actions_.insert(id, action);
    connect(action, &QObject::destroyed, this, [this, action, id] {
        ids_.remove(action);
        actions_.remove(id);
    });
    return id;
}

QAction* DBusMenu::actionOf(int id) const { return actions_.value(id); }

QMenu* DBusMenu::menuOf(int id) const {
    if (id == rootId) {
        return menu_;
    }
    const QAction* action = actionOf(id);
    return action != nullptr ? action->menu() : nullptr;
}

void DBusMenu::watch(QMenu* menu) {
    for (const QPointer<QMenu>& watched : std::as_const(watched_)) {
        if (watched == menu) {
            return;
        }
    }
    watched_.append(menu);
    menu->installEventFilter(this);
}

bool DBusMenu::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ActionAdded:
    case QEvent::ActionRemoved:
        layoutChanged_ = true;
        scheduleFlush();
        break;
    case QEvent::ActionChanged: {
        QAction* action = static_cast<QActionEvent*>(event)->action();
        changedEntries_.insert(idOf(action));
        if (action->menu() != nullptr) {
            layoutChanged_ = true; // a submenu given to an entry brings entries of its own
        }
        scheduleFlush();
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void DBusMenu::scheduleFlush() {
    if (flushScheduled_) {
        return;
    }
    flushScheduled_ = true;
    QTimer::singleShot(0, this, [this] { flush(); });
}

bool DBusMenu::flush() {
    flushScheduled_ = false;
    const bool layoutChanged = std::exchange(layoutChanged_, false);
    const QSet<int> changed = std::exchange(changedEntries_, {});
    if (layoutChanged) {
        ++revision_;
        emit LayoutUpdated(revision_, rootId);
    }
    DBusMenuItemList updated;
    DBusMenuItemKeysList removed;
    for (const int id : changed) {
        if (actionOf(id) == nullptr) {
            continue;
        }
        const QVariantMap properties = propertiesOf(id, {});
        updated.append(DBusMenuItem{id, properties});
        QStringList gone;
        for (const QString& name : optionalProperties()) {
            if (!properties.contains(name)) {
                gone << name;
            }
        }
        removed.append(DBusMenuItemKeys{id, gone});
    }
    if (!updated.isEmpty()) {
        emit ItemsPropertiesUpdated(updated, removed);
    }
    return layoutChanged || !updated.isEmpty();
}

QVariantMap DBusMenu::propertiesOf(int id, const QStringList& names) {
    if (id == rootId) {
        return only({{QStringLiteral("children-display"), QStringLiteral("submenu")}}, names);
    }
    const QAction* action = actionOf(id);
    return action != nullptr ? only(actionProperties(*action), names) : QVariantMap();
}

DBusMenuLayoutItem DBusMenu::layoutOf(int id, int depth, const QStringList& names) {
    DBusMenuLayoutItem item{id, propertiesOf(id, names), {}};
    if (depth == 0) {
        return item;
    }
    if (QMenu* menu = menuOf(id)) {
        watch(menu);
        for (QAction* action : menu->actions()) {
            item.children.append(layoutOf(idOf(action), depth < 0 ? depth : depth - 1, names));
        }
    }
    return item;
}

void DBusMenu::unknownEntry(int id) {
    if (calledFromDBus()) {
        sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("no menu entry %1").arg(id));
    }
}

uint DBusMenu::GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                         DBusMenuLayoutItem& layout) {
    if (parentId != rootId && actionOf(parentId) == nullptr) {
        unknownEntry(parentId);
        layout = DBusMenuLayoutItem{parentId, {}, {}};
        return revision_;
    }
    layout = layoutOf(parentId, recursionDepth, propertyNames);
    return revision_;
}

DBusMenuItemList DBusMenu::GetGroupProperties(const QList<int>& ids, const QStringList& propertyNames) {
    QList<int> wanted = ids;
    if (wanted.isEmpty()) {
        wanted = actions_.keys();
        wanted.prepend(rootId);
    }
    DBusMenuItemList items;
    for (const int id : std::as_const(wanted)) {
        if (id == rootId || actionOf(id) != nullptr) {
            items.append(DBusMenuItem{id, propertiesOf(id, propertyNames)});
        }
    }
    return items;
}

QDBusVariant DBusMenu::GetProperty(int id, const QString& name) {
    const QVariantMap properties = propertiesOf(id, {name});
    if (!properties.contains(name)) {
        if (calledFromDBus()) {
            sendErrorReply(QDBusError::InvalidArgs,
                           QStringLiteral("menu entry %1 has no property %2").arg(id).arg(name));
        }
        return QDBusVariant(QString());
    }
    return QDBusVariant(properties.value(name));
}

bool DBusMenu::handleEvent(int id, const QString& eventId) {
    QMenu* menu = menuOf(id);
    QAction* action = actionOf(id);
    if (id != rootId && action == nullptr) {
        return false;
    }
    if (eventId == QLatin1String("clicked")) {
        if (action != nullptr && action->isEnabled() && action->menu() == nullptr && !action->isSeparator()) {
            // After the reply: the action may quit the application or open a modal window.
            QTimer::singleShot(0, action, [action = QPointer<QAction>(action)] {
                if (action) {
                    action->trigger();
                }
            });
        }
    } else if (eventId == QLatin1String("hovered")) {
        if (action != nullptr) {
            action->hover();
        }
    } else if (eventId == QLatin1String("closed")) {
        if (menu != nullptr) {
            emit menu->aboutToHide();
        }
    }
    return true;
}

void DBusMenu::Event(int id, const QString& eventId, const QDBusVariant&, uint) {
    if (!handleEvent(id, eventId)) {
        unknownEntry(id);
    }
}

QList<int> DBusMenu::EventGroup(const DBusMenuEventList& events) {
    QList<int> idErrors;
    for (const DBusMenuEvent& event : events) {
        if (!handleEvent(event.id, event.eventId)) {
            idErrors.append(event.id);
        }
    }
    return idErrors;
}

bool DBusMenu::AboutToShow(int id) {
    QMenu* menu = menuOf(id);
    if (menu == nullptr) {
        if (id != rootId && actionOf(id) == nullptr) {
            unknownEntry(id);
        }
        return false;
    }
    watch(menu);
    emit menu->aboutToShow();
    return flush();
}

QList<int> DBusMenu::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors) {
    QList<int> shown;
    for (const int id : ids) {
        QMenu* menu = menuOf(id);
        if (menu == nullptr) {
            if (id != rootId && actionOf(id) == nullptr) {
                idErrors.append(id);
            }
            continue;
        }
        watch(menu);
        emit menu->aboutToShow();
        shown.append(id);
    }
    return flush() ? shown : QList<int>();
}

} // namespace vantor::statusbar
