#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/DesktopSession.h"
#include "platform/desktop/RunningInstance.h"
#include "platform/files/FileSizeLimit.h"
#include "platform/log/Log.h"
#include "shell/app/AppDelegate.h"
#include "shell/app/MainViewController.h"
#include "shell/app/StartRequest.h"

// The menu-bar calendar: it lives in the status bar and opens its popover from there, so
// closing its last window never ends it; only "Quit" does. One copy runs in a session: a
// second start hands over to it, and "--toggle" opens or closes its popover.
int main(int argc, char** argv) {
    // libical's complaints about the files it parses and Qt's messages carry the program's prefix.
    const vantor::log::StandardErrorThroughLog libraryMessages;
    // A write over the file-size limit fails and is reported, like a full disk.
    vantor::files::letWritesOverTheSizeLimitFail();
    const auto say = [](const std::string& line) { vantor::log::warning(line); };
    const vantor::shell::ParsedStart start =
        vantor::shell::parseStartArguments(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
    if (start.error) {
        say(*start.error);
        return 2;
    }
    const auto environment = [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    };
    if (const std::optional<std::string> missing = vantor::desktop::missingDesktopSession(environment)) {
        vantor::log::warning(*missing + "; it needs an X display (XWayland in a Wayland session) to show its items");
        return 1;
    }
    // Popovers are placed at absolute positions, which native Wayland does not allow.
    if (vantor::desktop::runsOnX11(environment)) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vantor-calendar"));
    // Ties the windows to the installed menu entry (its name and icon) on Wayland desktops.
    QGuiApplication::setDesktopFileName(QStringLiteral("vantor-calendar"));
    QApplication::setQuitOnLastWindowClosed(false);

    vantor::desktop::SessionBusInstance instance;
    const vantor::shell::StartOutcome outcome = vantor::shell::handOver(start.request, instance);
    if (outcome.line) {
        say(*outcome.line);
    }
    if (!outcome.runHere) {
        return outcome.exitCode;
    }

    static auto delegate = std::make_unique<vantor::shell::AppDelegate>(vantor::shell::AppDelegate::Options{});
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [] { delegate->applicationWillTerminate(); });
    delegate->applicationDidFinishLaunching();
    instance.setToggleHandler([] {
        if (vantor::shell::MainViewController* controller = delegate->viewController()) {
            controller->toggleMainPopover();
        }
    });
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
