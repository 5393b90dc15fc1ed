#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/settings/SettingCodecs.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/operators/Creation.h"
#include "platform/settingsstore/SettingsStore.h"

namespace vantor {

// The registered defaults of a set of stored properties, in the order they were declared.
using SettingDefaults = std::vector<std::pair<std::string, SettingValue>>;

// Writes one line saying which stored value a setting's reader did not take and why.
void reportRefusedSetting(const SettingsStore& store, std::string_view key, const std::string& why);

// One typed setting over one key of the settings store, declared once with its key, its
// default if it has one, and its codec, which says which stored values it takes (see
// SettingCodecs.h). The getter reads the key afresh on every call and the setter writes it
// at once (throwing SettingsWriteError when the file cannot be written). A stored value the
// codec does not take reads as the default (or as the codec makes it), and one line on the
// console says so, once for each such value however often it is read.
//
// The property and every stream made from it share ownership of the store, so a stream
// that outlives the property still reads a live store.
template <class Codec>
class StoredProperty {
public:
    using Value = typename Codec::Value;

    // A setting without a default: an absent key reads as an empty value.
    StoredProperty(std::shared_ptr<SettingsStore> store, std::string_view key, Codec codec = {}) :
          store_(std::move(store)), key_(key), codec_(std::move(codec)) {}

    // A setting with a default, which is appended to `defaults` for registration.
    StoredProperty(std::shared_ptr<SettingsStore> store, SettingDefaults& defaults, std::string_view key,
                   Value defaultValue, Codec codec = {}) :
          store_(std::move(store)),
          key_(key), default_(std::move(defaultValue)), codec_(std::move(codec)) {
        if (auto stored = codec_.write(*default_)) defaults.emplace_back(key_, std::move(*stored));
    }

    std::string_view key() const noexcept { return key_; }
    const std::optional<Value>& defaultValue() const noexcept { return default_; }
    const Codec& codec() const noexcept { return codec_; }

    Value get() const { return resolved(store_->value(key_)); }

    void set(const Value& value) const {
        if (auto stored = codec_.write(value)) {
            store_->set(key_, std::move(*stored));
        } else {
            store_->remove(key_);
        }
    }

    // The value at subscription, then the value after every write of the key through the
    // store, one per write, also when it equals the previous one. Each subscriber gets
    // its own observation; values arrive on the writing thread.
    rx::Observable<Value> observe() const {
        return rx::create<Value>([property = *this](const rx::Observer<Value>& observer) {
            auto subscription = std::make_shared<StoreSubscription>(property.store_->observe(
                property.key_, [property, observer](const std::optional<SettingValue>& stored) {
                    observer.onNext(property.resolved(stored));
                }));
            return rx::Disposable::create([subscription, store = property.store_] { subscription->cancel(); });
        });
    }

private:
    Value fallback() const { return default_ ? *default_ : Value{}; }

    Value resolved(const std::optional<SettingValue>& stored) const {
        if (!stored) {
            store_->isNewRefusal(key_, std::nullopt);
            return fallback();
        }
        settingCodec::Checked<Value> checked = codec_.read(*stored);
        if (!checked.why) {
            store_->isNewRefusal(key_, std::nullopt);
        } else if (store_->isNewRefusal(key_, *stored)) {
            std::string why = std::move(*checked.why);
            if (!checked.value && default_) {
                if (const auto written = codec_.write(*default_)) {
                    why += "; " + settingCodec::describe(*written) + " applies instead";
                }
            }
            reportRefusedSetting(*store_, key_, why);
        }
        return checked.value ? std::move(*checked.value) : fallback();
    }

    std::shared_ptr<SettingsStore> store_;
    std::string key_;
    std::optional<Value> default_;
    Codec codec_;
};

} // namespace vantor
