#pragma once

// Process-wide store of formatting engines: making one is expensive, so every formatter with
// the same settings shares one, made on its first use. Private to core/dates.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace vantor {

// One engine, made on first use; every use runs under the engine's own lock, so one engine
// may serve any number of threads.
template <class Engine>
class SharedFormat {
public:
    using Maker = std::function<std::unique_ptr<Engine>()>;

    explicit SharedFormat(Maker make) : make_(std::move(make)) {}

    // Calls use(engine); returns fallback when the settings give no engine.
    template <class Result, class Use>
    Result with(Result fallback, Use use) const {
        const std::lock_guard lock(mutex_);
        if (!made_) {
            engine_ = make_();
            made_ = true;
        }
        return engine_ ? use(*engine_) : fallback;
    }

private:
    Maker make_;
    mutable std::mutex mutex_;
    mutable bool made_ = false;
    mutable std::unique_ptr<Engine> engine_;
};

// The shared engine for `key`, made by `make` when first used. Entries no formatter holds
// any more are dropped once the store grows past a few hundred.
template <class Engine>
std::shared_ptr<const SharedFormat<Engine>> sharedFormat(const std::string& key,
                                                         typename SharedFormat<Engine>::Maker make) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const SharedFormat<Engine>>, std::less<>> formats;
    constexpr std::size_t trimAbove = 256;

    const std::lock_guard lock(mutex);
    if (auto found = formats.find(key); found != formats.end()) {
        return found->second;
    }
    if (formats.size() >= trimAbove) {
        std::erase_if(formats, [](const auto& entry) { return entry.second.use_count() == 1; });
    }
    auto format = std::make_shared<const SharedFormat<Engine>>(std::move(make));
    formats.emplace(key, format);
    return format;
}

} // namespace vantor
