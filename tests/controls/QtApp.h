#pragma once

#include <memory>

#include <QApplication>

#include <gtest/gtest.h>

namespace vantor::tests {

// Owns the one application object of a test binary (offscreen platform), made on first
// use. It goes when the tests have ended and before the exit handlers run: destroyed among
// them, after Qt's own globals, it would crash in Qt's clean-up of the icon engines.
inline std::unique_ptr<QApplication>& applicationSlot() {
    static std::unique_ptr<QApplication> application;
    return application;
}

inline QApplication& qtApp() {
    static int argc = 1;
    static char name[] = "controls_tests";
    static char* argv[] = {name, nullptr};
    auto& application = applicationSlot();
    if (!application) {
        application = std::make_unique<QApplication>(argc, argv);
    }
    return *application;
}

// Ends the application object after the last test of the binary, before the exit handlers.
// Called once per test binary, from one of its files, at namespace scope:
//   [[maybe_unused]] const bool applicationEnds = vantor::tests::endApplicationAfterTheTests();
inline bool endApplicationAfterTheTests() {
    class ApplicationEnd final : public ::testing::Environment {
    public:
        void TearDown() override { applicationSlot().reset(); }
    };
    ::testing::AddGlobalTestEnvironment(new ApplicationEnd); // gtest owns it
    return true;
}

} // namespace vantor::tests
