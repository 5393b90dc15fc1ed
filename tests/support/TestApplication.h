#pragma once

namespace vantor::test {

// The test binary's one Qt application object of type `Application` (QCoreApplication or
// QGuiApplication, whose header the caller includes), made on first use on the calling
// thread and kept until the process ends. The test main pins QT_QPA_PLATFORM=offscreen.
template <class Application>
Application& testApplication() {
    static int argc = 1;
    static char name[] = "vantor_tests";
    static char* argv[] = {name, nullptr};
    static Application application(argc, argv);
    return application;
}

} // namespace vantor::test
