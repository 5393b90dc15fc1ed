#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/operators/Creation.h"
#include "platform/settingsstore/SettingsStore.h"

namespace vantor {

// One typed setting over one key of the settings store. The getter reads the key afresh
// on every call and the setter writes it at once (throwing SettingsWriteError when the
// file cannot be written). `Codec` converts between the stored value and `Value`
// (see SettingCodecs.h).
template <class Codec>
class StoredProperty {
public:
    using Value = typename Codec::Value;

    StoredProperty(SettingsStore& store, std::string_view key) : store_(&store), key_(key) {}

    std::string_view key() const noexcept { return key_; }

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
            return rx::Disposable::create([subscription] { subscription->cancel(); });
        });
    }

private:
    SettingsStore* store_;
    std::string key_;
};

} // namespace vantor
