#include <QApplication>

#include <memory>

#include "platform/files/FileSizeLimit.h"
#include "shell/app/AppDelegate.h"

// The menu-bar calendar: it lives in the status bar and opens its popover from there, so
// closing its last window never ends it; only "Quit" does.
int main(int argc, char** argv)
{
    // A write over the file-size limit fails and is reported, like a full disk.
    vantor::files::letWritesOverTheSizeLimitFail();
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
    delegate.reset();
    return status;
}
