#include "platform/rx/detail/SharedObject.h"

namespace vantor::rx::detail {

SharedObject::~SharedObject() = default;

std::shared_ptr<SharedObject> share(std::unique_ptr<SharedObject> object) {
    return std::shared_ptr<SharedObject>(std::move(object));
}

} // namespace vantor::rx::detail
