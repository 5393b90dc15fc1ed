#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/operators/Creation.h"
#include "platform/settingsstore/SettingsStore.h"

namespace vantor {

// The registered defaults of a set of stored properties, in the order they were declared.
using SettingDefaults = std::vector<std::pair<std::string, SettingValue>>;

// One typed setting over one key of the settings store, declared once with its key and,
// if it has one, its default. The getter reads the key afresh on every call and the setter
// writes it at once (throwing SettingsWriteError when the file cannot be written). `Codec`
// converts between the stored value and `Value` (see SettingCodecs.h).
//
// The property and every stream made from it share ownership of the store, so a stream
// that outlives the property still reads a live store.
template <class Codec>
class StoredProperty {
public:
    using Value = typename Codec::Value;

    // A setting without a default: an absent key reads as the codec reads nothing.
    StoredProperty(std::shared_ptr<SettingsStore> store, std::string_view key) : store_(std::move(store)), key_(key) {}

    // A setting with a default, which is appended to `defaults` for registration.
    StoredProperty(std::shared_ptr<SettingsStore> store, SettingDefaults& defaults, std::string_view key,
                   Value defaultValue) :
          store_(std::move(store)),
          key_(key), default_(std::move(defaultValue)) {
        if (auto stored = Codec::write(*default_)) defaults.emplace_back(key_, std::move(*stored));
    }

    std::string_view key() const noexcept { return key_; }
    const std::optional<Value>& defaultValue() const noexcept { return default_; }

    Value get() const { return Codec::read(store_->value(key_)); }

    void set(const Value& value) const {
        if (auto stored = Codec::write(value)) {
            store_->set(key_, std::move(*stored));
        } else {
            store_->remove(key_);
        }
    }

    // The value at subscription, then the value after every write of the key through the
    // store, one per write, also when it equals the previous one. Each subscriber gets
    // its own observation; values arrive on the writing thread.
    rx::Observable<Value> observe() const {
        return rx::create<Value>([store = store_, key = key_](const rx::Observer<Value>& observer) {
            auto subscription = std::make_shared<StoreSubscription>(store->observe(
                key, [observer](const std::optional<SettingValue>& stored) { observer.onNext(Codec::read(stored)); }));
            return rx::Disposable::create([subscription, store] { subscription->cancel(); });
        });
    }

private:
    std::shared_ptr<SettingsStore> store_;
    std::string key_;
    std::optional<Value> default_;
};

} // namespace vantor
