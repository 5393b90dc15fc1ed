#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "platform/desktop/DesktopSession.h"
#include "platform/files/FileSizeLimit.h"
#include "platform/log/Log.h"
#include "shell/app/AppDelegate.h"

// The menu-bar calendar: it lives in the status bar and opens its popover from there, so
// closing its last window never ends it; only "Quit" does.
int main(int argc, char** argv) {
    // libical's complaints about the files it parses and Qt's messages carry the program's prefix.
    const vantor::log::StandardErrorThroughLog libraryMessages;
    // A write over the file-size limit fails and is reported, like a full disk.
    vantor::files::letWritesOverTheSizeLimitFail();
    const auto environment = [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    };
    if (const std::optional<std::string> missing = vantor::desktop::missingDesktopSession(environment)) {
        vantor::log::warning(*missing + "; it needs a desktop session to show its items");
        return 1;
    }
    // Popovers are placed at absolute positions, which native Wayland does not allow.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vantor-calendar"));
    QApplication::setQuitOnLastWindowClosed(false);

    static auto delegate = std::make_unique<vantor::shell::AppDelegate>(vantor::shell::AppDelegate::Options{});
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [] { delegate->applicationWillTerminate(); });
    delegate->applicationDidFinishLaunching();
    const int status = QApplication::exec();
    if (delegate->gaveUpWrites()) {
        // The writes still running would hold the teardown until they end; each one either
        // lands whole or leaves its file as it was, so the process ends here.
        std::fflush(nullptr);
        std::_Exit(status);
    }
    delegate.reset();
    return status;
}
