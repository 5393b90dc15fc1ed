#include "platform/settingsstore/SettingsStore.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>

#include <QJsonObject>
#include <QString>

#include "platform/log/Log.h"
#include "platform/settingsstore/FolderLock.h"
#include "platform/settingsstore/JsonSettingValue.h"
#include "platform/settingsstore/SettingsFile.h"
#include "platform/settingsstore/SettingsWatcher.h"

namespace vantor {
namespace fs = std::filesystem;

namespace {

QString qKey(std::string_view key) { return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())); }

struct ObserverEntry {
    std::uint64_t id;
    SettingsStore::Observer observer;
    bool active = true; // guarded by State::writeMutex
};

} // namespace

struct SettingsStore::State {
    explicit State(SettingsFile f) : file(std::move(f)) {}

    // Serialises writes, observer deliveries and (un)registration of observers; recursive
    // so that an observer may write or cancel from inside a delivery.
    std::recursive_mutex writeMutex;
    mutable std::shared_mutex dataMutex;
    SettingsFile file;
    QJsonObject userValues;                                                                    // guarded by dataMutex
    std::map<std::string, SettingValue, std::less<>> defaults;                                 // guarded by dataMutex
    std::map<std::string, std::vector<std::shared_ptr<ObserverEntry>>, std::less<>> observers; // writeMutex
    std::uint64_t nextObserverId = 1;                                                          // guarded by writeMutex
    std::mutex refusalsMutex;
    std::map<std::string, SettingValue, std::less<>> refusals; // guarded by refusalsMutex

    std::optional<SettingValue> value(std::string_view key) const {
        const std::shared_lock lock(dataMutex);
        const auto found = userValues.constFind(qKey(key));
        if (found != userValues.constEnd()) return toSettingValue(*found);
        const auto registered = defaults.find(key);
        if (registered != defaults.end()) return registered->second;
        return std::nullopt;
    }

    void deliver(std::string_view key, const std::optional<SettingValue>& current) {
        const auto found = observers.find(key);
        if (found == observers.end()) return;
        const auto entries = found->second; // observers may subscribe or cancel while being called
        for (const auto& entry : entries) {
            if (entry->active) entry->observer(current);
        }
    }

    // Takes the file's values as they now are, then tells the observers of every key whose
    // value changed. Called with writeMutex held.
    void adopt(QJsonObject onDisk) {
        std::vector<std::string> changed;
        {
            const std::unique_lock lock(dataMutex);
            for (auto it = userValues.constBegin(); it != userValues.constEnd(); ++it) {
                const auto now = onDisk.constFind(it.key());
                if (now == onDisk.constEnd() || QJsonValue(*now) != QJsonValue(it.value())) {
                    changed.push_back(it.key().toStdString());
                }
            }
            for (auto it = onDisk.constBegin(); it != onDisk.constEnd(); ++it) {
                if (!userValues.contains(it.key())) changed.push_back(it.key().toStdString());
            }
            userValues = std::move(onDisk);
        }
        for (const auto& key : changed)
            deliver(key, value(key));
    }

    // Applies what another writer (an editor, another process) left in the file; true when
    // the file looked damaged and `confirmed` was not given. Called with writeMutex held.
    bool applyOutsideChanges(bool confirmed) {
        auto onDisk = file.reread(confirmed);
        if (onDisk.object) adopt(std::move(*onDisk.object));
        return onDisk.looksDamaged;
    }

    // The lock on the file's folder for the outermost write; a write from inside an
    // observer's delivery already holds it. Called with writeMutex held.
    class FolderLockScope {
    public:
        explicit FolderLockScope(State& state) : state_(state) {
            if (state_.folderLockDepth++ == 0) state_.folderLock.emplace(state_.file.path());
        }
        FolderLockScope(const FolderLockScope&) = delete;
        FolderLockScope& operator=(const FolderLockScope&) = delete;
        ~FolderLockScope() {
            if (--state_.folderLockDepth == 0) state_.folderLock.reset();
        }

    private:
        State& state_;
    };
    int folderLockDepth = 0;              // guarded by writeMutex
    std::optional<FolderLock> folderLock; // guarded by writeMutex

    void cancel(const std::string& key, std::uint64_t id) {
        const std::lock_guard lock(writeMutex);
        const auto found = observers.find(key);
        if (found == observers.end()) return;
        auto& entries = found->second;
        std::erase_if(entries, [id](const auto& entry) {
            if (entry->id != id) return false;
            entry->active = false;
            return true;
        });
        if (entries.empty()) observers.erase(found);
    }
};

SettingsStore::SettingsStore(fs::path file, Clock clock, Diagnostics diagnostics) :
      state_(std::make_shared<State>(SettingsFile(std::move(file), std::move(clock), std::move(diagnostics)))) {
    state_->userValues = state_->file.load();
    watcher_ = std::make_unique<SettingsWatcher>(state_->file.path(), [state = state_.get()](bool quiet) {
        const std::lock_guard writing(state->writeMutex);
        return state->applyOutsideChanges(quiet);
    });
}

SettingsStore::~SettingsStore() = default;

fs::path SettingsStore::defaultPath() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    fs::path base;
    if (configHome && fs::path(configHome).is_absolute()) {
        base = configHome;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = fs::path(home) / ".config";
    } else {
        throw std::runtime_error("cannot find the settings folder: neither XDG_CONFIG_HOME nor HOME is set");
    }
    return base / "vantor-calendar" / "settings.json";
}

void SettingsStore::printToStandardError(const std::string& line) { log::warning(line); }

const fs::path& SettingsStore::path() const noexcept { return state_->file.path(); }

void SettingsStore::registerDefaults(const std::vector<std::pair<std::string, SettingValue>>& defaults) {
    const std::unique_lock lock(state_->dataMutex);
    for (const auto& [key, value] : defaults)
        state_->defaults.insert_or_assign(key, value);
}

std::optional<SettingValue> SettingsStore::value(std::string_view key) const { return state_->value(key); }

void SettingsStore::set(std::string_view key, SettingValue value) { write(key, std::move(value)); }

void SettingsStore::remove(std::string_view key) { write(key, std::nullopt); }

void SettingsStore::reload() {
    const std::lock_guard writing(state_->writeMutex);
    state_->applyOutsideChanges(true);
}

void SettingsStore::write(std::string_view key, std::optional<SettingValue> value) {
    const std::lock_guard writing(state_->writeMutex);
    // Another writer's keys survive: the file is read again just before it is replaced, under
    // a lock that other stores of this file also take, and only this key is changed in it.
    const State::FolderLockScope folderLock(*state_);
    state_->applyOutsideChanges(true);
    QJsonObject updated = [&] {
        const std::shared_lock reading(state_->dataMutex);
        return state_->userValues;
    }();
    if (value) {
        updated.insert(qKey(key), toJson(*value));
    } else {
        updated.remove(qKey(key));
    }
    state_->file.save(updated);
    {
        const std::unique_lock lock(state_->dataMutex);
        state_->userValues = std::move(updated);
    }
    state_->deliver(key, state_->value(key));
}

bool SettingsStore::isNewRefusal(std::string_view key, const std::optional<SettingValue>& refused) {
    const std::lock_guard lock(state_->refusalsMutex);
    const auto found = state_->refusals.find(key);
    if (!refused) {
        if (found != state_->refusals.end()) state_->refusals.erase(found);
        return false;
    }
    if (found != state_->refusals.end() && found->second == *refused) return false;
    state_->refusals.insert_or_assign(std::string(key), *refused);
    return true;
}

StoreSubscription SettingsStore::observe(std::string_view key, Observer observer) {
    const std::lock_guard writing(state_->writeMutex);
    const auto id = state_->nextObserverId++;
    auto entry = std::make_shared<ObserverEntry>(ObserverEntry{id, std::move(observer)});
    auto found = state_->observers.find(key);
    if (found == state_->observers.end())
        found = state_->observers.emplace(std::string(key), std::vector<std::shared_ptr<ObserverEntry>>{}).first;
    found->second.push_back(entry);
    StoreSubscription subscription([weak = std::weak_ptr<State>(state_), key = std::string(key), id] {
        if (const auto state = weak.lock()) state->cancel(key, id);
    });
    entry->observer(state_->value(key));
    return subscription;
}

} // namespace vantor
