#pragma once

#include <QApplication>

namespace vantor::tests {

// The one application object of a test binary, made on first use (offscreen platform).
inline QApplication& qtApp()
{
    static int argc = 1;
    static char name[] = "controls_tests";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
    return application;
}

} // namespace vantor::tests
