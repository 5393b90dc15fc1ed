#pragma once

#include <QByteArray>

#include <string>

#include "tests/support/TemporaryFolder.h"

namespace vantor::test {

// Points Qt's offscreen platform at a screen list (its JSON form) before the process's
// application is made. The list goes to a folder of this process's own: a test binary runs
// as many processes at once, and a shared file could be read while another one rewrites it.
inline void useOffscreenScreens(const std::string& screensJson) {
    static const TemporaryFolder folder;
    const auto config = folder.write("screens.json", screensJson);
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.string().c_str());
}

} // namespace vantor::test
