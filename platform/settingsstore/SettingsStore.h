#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/settingsstore/SettingValue.h"
#include "platform/settingsstore/SettingsWriteError.h"
#include "platform/settingsstore/StoreSubscription.h"

namespace vantor {

class SettingsWatcher;

// The user's settings: one JSON object in a file, keys to values, with a layer of
// registered defaults that live in memory only and answer every read of a key the user
// never set. Every write replaces the file atomically before it takes effect, then is
// delivered to the key's observers. Values under keys the program does not know are kept.
//
// The file is the one source of truth and may be edited while the program runs: the store
// watches it and takes in what another writer (an editor, another process) saved, telling
// the observers of each key whose value changed. A write reads the file again just before
// replacing it and changes only its own key, so another writer's keys are never lost. An
// outside edit that is no JSON object is moved aside and reported as at start.
//
// Reads may come from any thread. Writes and observer deliveries are serialised: an
// observer is called on the writing thread, inside the write, or on the store's watching
// thread for an outside change, and must not wait for another thread that writes to the
// same store.
class SettingsStore {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    // Receives one line for each problem found with the file.
    using Diagnostics = std::function<void(const std::string& line)>;
    using Observer = std::function<void(const std::optional<SettingValue>& value)>;

    // Reads the file at `file`. A missing file is an empty one. A file that cannot be read,
    // is no JSON or holds no JSON object is renamed next to itself with the suffix
    // ".corrupt-<UTC time from clock>", reported once through `diagnostics`, and the store
    // starts empty. Never throws for what it finds in the file.
    explicit SettingsStore(std::filesystem::path file, Clock clock = std::chrono::system_clock::now,
                           Diagnostics diagnostics = printToStandardError);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // $XDG_CONFIG_HOME/vantor-calendar/settings.json, else ~/.config/vantor-calendar/settings.json.
    // Throws std::runtime_error when neither an absolute XDG_CONFIG_HOME nor HOME is set.
    static std::filesystem::path defaultPath();
    static void printToStandardError(const std::string& line);

    const std::filesystem::path& path() const noexcept;

    // Adds in-memory defaults; a key registered again takes the newer value. Never written.
    void registerDefaults(const std::vector<std::pair<std::string, SettingValue>>& defaults);

    // The user's value, else the registered default, else nothing.
    std::optional<SettingValue> value(std::string_view key) const;
    bool boolean(std::string_view key) const { return toBool(value(key)); }
    std::int64_t integer(std::string_view key) const { return toInteger(value(key)); }
    double floating(std::string_view key) const { return toDouble(value(key)); }
    std::optional<std::string> text(std::string_view key) const { return toText(value(key)); }
    std::optional<std::vector<std::string>> textList(std::string_view key) const { return toTextList(value(key)); }
    std::optional<std::vector<std::int64_t>> integerList(std::string_view key) const {
        return toIntegerList(value(key));
    }

    // Stores the user's value, or removes it so that the registered default applies again.
    // Throws SettingsWriteError when the file cannot be replaced; nothing changes then.
    void set(std::string_view key, SettingValue value);
    void remove(std::string_view key);

    // Reads the file again now and applies what another writer changed in it; the watcher
    // does the same whenever the file is saved.
    void reload();

    // Whether `refused`, a value of `key` that its reader could not take, is news to report:
    // true when it differs from the value last given for the key. Giving none says that the
    // key's value is taken again, so that a refused value coming back is news once more.
    // Lets the many readers of one key say a refusal once, not once per read.
    bool isNewRefusal(std::string_view key, const std::optional<SettingValue>& refused);

    // Calls `observer` at once with the key's current value, then with its value after
    // every write of that key through this store, one call per write, also when the
    // written value equals the previous one, and after every outside change of its value.
    [[nodiscard]] StoreSubscription observe(std::string_view key, Observer observer);

private:
    struct State;
    void write(std::string_view key, std::optional<SettingValue> value);

    std::shared_ptr<State> state_;
    std::unique_ptr<SettingsWatcher> watcher_; // stops before the state goes
};

} // namespace vantor
