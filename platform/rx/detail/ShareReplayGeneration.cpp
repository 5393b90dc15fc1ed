#include "platform/rx/detail/ShareReplayGeneration.h"

#include <utility>

namespace vantor::rx::detail {

std::shared_ptr<ShareReplayGeneration> ShareReplayGeneration::start() {
    return std::make_shared<ShareReplayGeneration>();
}

bool ShareReplayGeneration::join() {
    const std::lock_guard lock(mutex_);
    if (ended_) {
        return false;
    }
    ++subscribers_;
    return true;
}

void ShareReplayGeneration::connected(Disposable connection) {
    {
        const std::lock_guard lock(mutex_);
        if (!ended_) {
            connection_ = std::move(connection);
            return;
        }
    }
    connection.dispose();
}

void ShareReplayGeneration::leave() {
    Disposable connection;
    {
        const std::lock_guard lock(mutex_);
        if (ended_ || --subscribers_ > 0) {
            return;
        }
        ended_ = true;
        connection = std::exchange(connection_, Disposable());
    }
    connection.dispose();
}

void ShareReplayGeneration::end() {
    Disposable connection;
    {
        const std::lock_guard lock(mutex_);
        ended_ = true;
        connection = std::exchange(connection_, Disposable());
    }
    connection.dispose();
}

Disposable ShareReplayGeneration::subscriberHandle(std::shared_ptr<ShareReplayGeneration> generation,
                                                   Disposable subscription) {
    return Disposable::create([generation = std::move(generation), subscription = std::move(subscription)] {
        subscription.dispose();
        generation->leave();
    });
}

} // namespace vantor::rx::detail
