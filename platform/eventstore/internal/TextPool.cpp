#include "platform/eventstore/internal/TextPool.h"

namespace vantor::store {

void TextPool::share(Text& text) {
    if (text.empty()) {
        return;
    }
    const std::lock_guard lock(mutex_);
    text = *texts_.insert(text).first;
}

} // namespace vantor::store
