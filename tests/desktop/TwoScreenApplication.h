#pragma once

#include <QCoreApplication>
#include <QGuiApplication>

#include <filesystem>
#include <fstream>

namespace vantor::testing {

// The test binary's one GUI application, made on first use on the main thread, on Qt's
// offscreen platform with two screens side by side: a laptop (primary, 1440x900) and a
// monitor to its right (2560x1440), as when the panel sits on a second monitor.
inline QGuiApplication& twoScreenApplication() {
    static const std::filesystem::path config = [] {
        const auto path = std::filesystem::temp_directory_path() / "vantor-two-screens.json";
        std::ofstream(path) << R"({"screens": [
            {"name": "laptop", "x": 0, "y": 0, "width": 1440, "height": 900, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
            {"name": "monitor", "x": 1440, "y": 0, "width": 2560, "height": 1440, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}
        ]})";
        return path;
    }();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.string().c_str());
    static int argc = 1;
    static char name[] = "desktop_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    return application;
}

} // namespace vantor::testing
