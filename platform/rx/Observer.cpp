#include "platform/rx/Observer.h"

#include <string>

#include "platform/log/Log.h"

namespace vantor::rx {

void reportUnhandledError(std::exception_ptr error) noexcept {
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& e) {
        log::warning(std::string("Unhandled stream error: ") + e.what());
    } catch (...) {
        log::warning("Unhandled stream error of unknown type");
    }
}

} // namespace vantor::rx
