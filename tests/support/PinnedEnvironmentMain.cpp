// The main() of every test binary: pins the time zone, the locale and the Qt platform
// before anything reads them, so a test runs the same under ctest and when started by hand.
#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#ifndef VANTOR_TEST_DATA_DIR
#error "VANTOR_TEST_DATA_DIR must name the tests' data folder"
#endif

int main(int argc, char** argv) {
    ::setenv("TZ", "Europe/Berlin", 1);
    ::setenv("LANG", "en_US.UTF-8", 1);
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("VANTOR_TEST_DATA", VANTOR_TEST_DATA_DIR, 0);
    ::tzset();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
