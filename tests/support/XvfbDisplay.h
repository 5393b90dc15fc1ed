#pragma once

#include <memory>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <gtest/gtest.h>

namespace vantor::tests {

// Starts Xvfb on a free display for the whole test binary and a Qt application on it; the
// display stays empty where Xvfb or xdotool is missing (the tests then skip).
//
//     const auto* const environment = testing::AddGlobalTestEnvironment(new XvfbDisplay);
class XvfbDisplay : public testing::Environment {
public:
    void SetUp() override {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("xdotool").isEmpty()) {
            return;
        }
        // Xvfb picks a free display itself and writes its number: several test processes
        // may start servers at once.
        server_.setProcessChannelMode(QProcess::SeparateChannels);
        server_.start("Xvfb", {"-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp"});
        QByteArray number;
        QDeadlineTimer deadline(10000);
        while (!number.contains('\n') && server_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            number += server_.readAllStandardOutput();
        }
        if (number.trimmed().isEmpty()) {
            server_.kill();
            server_.waitForFinished();
        } else {
            display_ = ":" + QString::fromLatin1(number.trimmed());
        }
        if (display_.isEmpty()) {
            return;
        }
        qputenv("DISPLAY", display_.toUtf8());
        qputenv("QT_QPA_PLATFORM", "xcb");
        static int argc = 1;
        static char name[] = "x11_tests";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<QGuiApplication>(argc, argv);
    }

    void TearDown() override {
        application_.reset();
        if (server_.state() == QProcess::Running) {
            server_.terminate();
            server_.waitForFinished(5000);
        }
    }

    // The display, empty when none could be started.
    static const QString& display() { return display_; }

private:
    static inline QString display_;
    QProcess server_;
    std::unique_ptr<QGuiApplication> application_;
};

} // namespace vantor::tests
