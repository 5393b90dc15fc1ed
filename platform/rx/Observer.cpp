#include "platform/rx/Observer.h"

#include <iostream>

namespace vantor::rx {

void reportUnhandledError(std::exception_ptr error) noexcept
{
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& e) {
        std::cerr << "Unhandled stream error: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "Unhandled stream error of unknown type\n";
    }
}

} // namespace vantor::rx
