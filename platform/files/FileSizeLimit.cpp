#include "platform/files/FileSizeLimit.h"

#include <signal.h>

#include <cerrno>
#include <system_error>

namespace vantor::files {

void letWritesOverTheSizeLimitFail() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    if (::sigaction(SIGXFSZ, &ignore, nullptr) != 0) {
        throw std::system_error(errno, std::generic_category(), "cannot ignore SIGXFSZ");
    }
}

} // namespace vantor::files
