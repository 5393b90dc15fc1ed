#pragma once

#include <QCoreApplication>
#include <QGuiApplication>

#include "tests/support/OffscreenScreens.h"

namespace vantor::testing {

// The test binary's one GUI application, made on first use on the main thread, on Qt's
// offscreen platform with two screens side by side: a laptop (primary, 1440x900) and a
// monitor to its right (2560x1440), as when the panel sits on a second monitor.
inline QGuiApplication& twoScreenApplication() {
    static const bool configured = [] {
        test::useOffscreenScreens(R"({"screens": [
            {"name": "laptop", "x": 0, "y": 0, "width": 1440, "height": 900, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
            {"name": "monitor", "x": 1440, "y": 0, "width": 2560, "height": 1440, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
        ]})");
        return true;
    }();
    (void)configured;
    static int argc = 1;
    static char name[] = "desktop_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    return application;
}

} // namespace vantor::testing
