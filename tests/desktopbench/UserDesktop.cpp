#include "tests/desktopbench/UserDesktop.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <map>
#include <stdexcept>
#include <thread>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef VANTOR_DESKTOP_SESSION
#error "VANTOR_DESKTOP_SESSION must name the folder of the desktop-session script"
#endif
#ifndef VANTOR_PANEL_CONFIG
#error "VANTOR_PANEL_CONFIG must name the seeded xfce4-panel configuration"
#endif

namespace vantor::tests {

namespace {

using namespace std::chrono_literals;

QString output(const QString& program, const QStringList& arguments, bool* succeeded = nullptr,
               std::chrono::milliseconds timeout = 20s) {
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForFinished(static_cast<int>(timeout.count()));
    const bool ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    if (succeeded != nullptr) {
        *succeeded = ok;
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

double luminance(QRgb colour) {
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
}

} // namespace

UserDesktop::UserDesktop(const QString& name, std::chrono::seconds startTimeout) : name_(name) {
    if (!dir_.isValid()) {
        throw std::runtime_error("user desktop: no temporary folder");
    }
    // The scripts are copied in: the desktop's user may not reach the source tree.
    const QString scripts = dir_.filePath(QStringLiteral("bin"));
    QDir().mkpath(scripts);
    output(QStringLiteral("cp"), {QStringLiteral("-r"), QStringLiteral(VANTOR_DESKTOP_SESSION), scripts});
    output(QStringLiteral("cp"), {QStringLiteral(VANTOR_PANEL_CONFIG), scripts});
    script_ = scripts + QStringLiteral("/session/desktop-session");
    QFile::setPermissions(script_, QFile::permissions(script_) | QFileDevice::ExeOwner | QFileDevice::ExeOther |
                                       QFileDevice::ReadOther);
    user_ = output(script_, {QStringLiteral("user")}).trimmed();
    QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadOther | QFileDevice::ExeOther);
    handOver();

    session_ = std::make_unique<QProcess>();
    session_->setProcessChannelMode(QProcess::MergedChannels);
    const QStringList command = asUser(script_, {QStringLiteral("start"), name_, dir_.path()});
    session_->start(command.front(), command.mid(1));
    const QString envFile = dir_.filePath(QStringLiteral("env"));
    const auto deadline = std::chrono::steady_clock::now() + startTimeout;
    while (!QFileInfo::exists(envFile)) {
        if (session_->state() == QProcess::NotRunning || std::chrono::steady_clock::now() > deadline) {
            const QString said = QString::fromLocal8Bit(session_->readAll());
            stop();
            throw std::runtime_error("user desktop " + name_.toStdString() + " did not come up: " + said.toStdString());
        }
        session_->waitForFinished(100);
    }
    QFile env(envFile);
    if (!env.open(QIODevice::ReadOnly)) {
        stop();
        throw std::runtime_error("user desktop: cannot read its variables");
    }
    for (const QString& line : QString::fromUtf8(env.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0) {
            environment_.insert(line.left(equals), line.mid(equals + 1));
        }
    }
    const QStringList size = environment_.value(QStringLiteral("VANTOR_SCREEN")).split(QLatin1Char('x'));
    screen_ = size.size() == 2 ? QSize(size[0].toInt(), size[1].toInt()) : QSize();
}

UserDesktop::~UserDesktop() { stop(); }

QStringList UserDesktop::asUser(const QString& program, const QStringList& arguments) const {
    QStringList command;
    if (!user_.isEmpty()) {
        command << QStringLiteral("runuser") << QStringLiteral("-u") << user_ << QStringLiteral("--");
    }
    command << program << arguments;
    return command;
}

QString UserDesktop::install(const QString& program) const {
    const QString target = dir_.filePath(QStringLiteral("bin/") + QFileInfo(program).fileName());
    QFile::remove(target);
    if (!QFile::copy(program, target)) {
        throw std::runtime_error("user desktop: cannot copy " + program.toStdString());
    }
    handOver();
    return target;
}

void UserDesktop::handOver() const {
    if (!user_.isEmpty()) {
        output(QStringLiteral("chown"), {QStringLiteral("-R"), user_, dir_.path()});
    }
}

QProcess& UserDesktop::start(const QString& program, const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    QStringList all{dir_.path(), program};
    all += arguments;
    const QStringList command = asUser(script_, QStringList{QStringLiteral("run")} + all);
    process->start(command.front(), command.mid(1));
    if (!process->waitForStarted(5000)) {
        throw std::runtime_error("user desktop: cannot start " + program.toStdString());
    }
    programs_.push_back(std::move(process));
    return *programs_.back();
}

QString UserDesktop::run(const QString& program, const QStringList& arguments, bool* succeeded) const {
    QStringList all{QStringLiteral("run"), dir_.path(), program};
    all += arguments;
    const QStringList command = asUser(script_, all);
    return output(command.front(), command.mid(1), succeeded);
}

QString UserDesktop::busCall(const QStringList& arguments) const {
    bool ok = false;
    const QString reply =
        run(QStringLiteral("dbus-send"),
            QStringList{QStringLiteral("--session"), QStringLiteral("--print-reply")} + arguments, &ok);
    return ok ? reply : QString();
}

QStringList UserDesktop::registeredStatusNotifierItems() const {
    const QString reply = busCall(
        {QStringLiteral("--dest=org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
         QStringLiteral("org.freedesktop.DBus.Properties.Get"), QStringLiteral("string:org.kde.StatusNotifierWatcher"),
         QStringLiteral("string:RegisteredStatusNotifierItems")});
    QStringList items;
    for (const QString& line : reply.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QStringLiteral("string \""))) {
            items.append(trimmed.mid(8, trimmed.size() - 9));
        }
    }
    return items;
}

QImage UserDesktop::screenshot() const {
    const QString path = dir_.filePath(QStringLiteral("screen.png"));
    QFile::remove(path);
    const QStringList command = asUser(script_, {QStringLiteral("shot"), dir_.path(), path});
    output(command.front(), command.mid(1));
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

QImage UserDesktop::stillScreenshot(std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    QImage previous = screenshot();
    while (std::chrono::steady_clock::now() < deadline) {
        QImage next = screenshot();
        if (!next.isNull() && next == previous) {
            return next;
        }
        previous = std::move(next);
    }
    return previous;
}

void UserDesktop::saveScreenshot(const QString& path) const { screenshot().save(path); }

void UserDesktop::click(QPoint point, int button) const {
    const QStringList command = asUser(script_, {QStringLiteral("click"), dir_.path(), QString::number(point.x()),
                                                 QString::number(point.y()), QString::number(button)});
    bool ok = false;
    output(command.front(), command.mid(1), &ok);
    if (!ok) {
        throw std::runtime_error("user desktop: the click failed");
    }
}

void UserDesktop::stop() noexcept {
    for (auto it = programs_.rbegin(); it != programs_.rend(); ++it) {
        QProcess& process = **it;
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(3000)) {
                process.kill();
                process.waitForFinished(3000);
            }
        }
    }
    programs_.clear();
    if (!session_) {
        return;
    }
    // The session script ends its desktop on TERM; runuser hands the signal on.
    QFile pidFile(dir_.filePath(QStringLiteral("pid")));
    if (pidFile.open(QIODevice::ReadOnly)) {
        const pid_t pid = static_cast<pid_t>(pidFile.readAll().trimmed().toInt());
        if (pid > 1) {
            ::kill(pid, SIGTERM);
        }
    }
    if (session_->state() != QProcess::NotRunning) {
        session_->terminate();
        if (!session_->waitForFinished(10000)) {
            session_->kill();
            session_->waitForFinished(3000);
        }
    }
    session_.reset();
    // Some of the files the desktop left are its user's, in folders only it may change.
    output(QStringLiteral("rm"), {QStringLiteral("-rf"), dir_.path()});
}

double contrastRatio(QRgb a, QRgb b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QRgb commonColour(const QImage& image, const QRect& area) {
    std::map<QRgb, int> counts;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            ++counts[image.pixel(x, y) | 0xff000000u];
        }
    }
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts.end() ? qRgb(0, 0, 0) : most->first;
}

} // namespace vantor::tests
