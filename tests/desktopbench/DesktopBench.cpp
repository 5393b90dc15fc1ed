#include "tests/desktopbench/DesktopBench.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef VANTOR_PANEL_CONFIG
#error "VANTOR_PANEL_CONFIG must name the seeded xfce4-panel configuration"
#endif
#ifndef VANTOR_ACCESSIBLE_TREE
#error "VANTOR_ACCESSIBLE_TREE must name the program that lists what an application shows"
#endif

namespace vantor::tests {

namespace {

using namespace std::chrono_literals;

constexpr auto startTimeout = 20s;

// Polls the condition every 50 ms until it holds or the timeout passes.
template <class Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(50ms);
    }
    return condition();
}

QString run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
            bool* succeeded = nullptr) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(10000);
    const bool ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (succeeded != nullptr) {
        *succeeded = ok;
    }
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

} // namespace

DesktopBench::DesktopBench() : DesktopBench(Options{}) {}

DesktopBench::DesktopBench(Options options) : options_(options) {
    if (!home_.isValid()) {
        throw std::runtime_error("desktop bench: no temporary folder");
    }
    environment_ = QProcessEnvironment::systemEnvironment();
    const QString runtime = home_.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment_.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
    environment_.insert(QStringLiteral("XDG_CACHE_HOME"), home_.filePath(QStringLiteral("cache")));
    environment_.insert(QStringLiteral("XDG_DATA_HOME"), home_.filePath(QStringLiteral("data")));
    environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment_.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (environment_.contains(QStringLiteral("ASAN_OPTIONS"))) {
        // libxkbcommon-x11, which every X11 client of Qt loads, hands strndup() counted
        // strings without a terminator: the strict check would stop every program at start.
        environment_.insert(QStringLiteral("ASAN_OPTIONS"), environment_.value(QStringLiteral("ASAN_OPTIONS")) +
                                                                QStringLiteral(":strict_string_checks=0"));
    }
    environment_.remove(QStringLiteral("SESSION_MANAGER"));
    try {
        startX();
        startBus();
        startDesktop();
        if (options_.panel) {
            waitForTray();
            waitForPanelDrawn();
        }
    } catch (...) {
        stopAll();
        throw;
    }
}

DesktopBench::~DesktopBench() { stopAll(); }

QProcess& DesktopBench::launch(const QString& program, const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment_);
    process->setProgram(program);
    process->setArguments(arguments);
    process->start();
    if (!process->waitForStarted(5000)) {
        throw std::runtime_error("desktop bench: cannot start " + program.toStdString());
    }
    processes_.push_back(std::move(process));
    return *processes_.back();
}

QProcess& DesktopBench::start(const QString& program, const QStringList& arguments) {
    return launch(program, arguments);
}

void DesktopBench::startX() {
    // The first free display number from 70 on; Xvfb refuses a number another server holds.
    for (int number = 70; number < 170; ++number) {
        if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)) ||
            QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number))) {
            continue;
        }
        const QString display = QStringLiteral(":%1").arg(number);
        QProcess& server =
            launch(QStringLiteral("Xvfb"), {display, QStringLiteral("-screen"), QStringLiteral("0"),
                                            QStringLiteral("%1x%2x24").arg(options_.width).arg(options_.height),
                                            QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
        if (waitUntil([&] { return QFileInfo::exists(socket) || server.state() == QProcess::NotRunning; }, 10s) &&
            server.state() == QProcess::Running) {
            display_ = display;
            environment_.insert(QStringLiteral("DISPLAY"), display_);
            return;
        }
        server.kill();
        server.waitForFinished();
        processes_.pop_back();
    }
    throw std::runtime_error("desktop bench: no X display could be started");
}

void DesktopBench::startBus() {
    const QString socket = home_.filePath(QStringLiteral("bus"));
    busAddress_ = QStringLiteral("unix:path=") + socket;
    launch(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                           QStringLiteral("--nopidfile"), QStringLiteral("--address=") + busAddress_});
    if (!waitUntil([&] { return QFileInfo::exists(socket); }, 10s)) {
        throw std::runtime_error("desktop bench: the session bus did not come up");
    }
    environment_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress_);
}

void DesktopBench::startDesktop() {
    launch(QStringLiteral("xfwm4"), {QStringLiteral("--compositor=off")});
    if (options_.notifications) {
        launch(QStringLiteral("/usr/lib/x86_64-linux-gnu/xfce4/notifyd/xfce4-notifyd"), {});
    }
    if (options_.panel) {
        seedPanelConfiguration();
        panel_ = &launch(QStringLiteral("xfce4-panel"), {QStringLiteral("--disable-wm-check")});
    }
}

void DesktopBench::seedPanelConfiguration() {
    const QString channels = home_.filePath(QStringLiteral("config/xfce4/xfconf/xfce-perchannel-xml"));
    QDir().mkpath(channels);
    QFile source(QStringLiteral(VANTOR_PANEL_CONFIG));
    if (!source.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("desktop bench: cannot read the panel configuration");
    }
    QString xml = QString::fromUtf8(source.readAll());
    if (options_.panelAtBottom) {
        xml.replace(QStringLiteral("p=6;x=0;y=0"), QStringLiteral("p=10;x=0;y=0"));
    }
    xml.replace(QStringLiteral("name=\"size\" type=\"uint\" value=\"28\""),
                QStringLiteral("name=\"size\" type=\"uint\" value=\"%1\"").arg(options_.panelSize));
    xml.replace(QStringLiteral("name=\"icon-size\" type=\"uint\" value=\"22\""),
                QStringLiteral("name=\"icon-size\" type=\"uint\" value=\"%1\"").arg(options_.trayIconSize));
    QFile seeded(channels + QStringLiteral("/xfce4-panel.xml"));
    if (!seeded.open(QIODevice::WriteOnly | QIODevice::Truncate) || seeded.write(xml.toUtf8()) < 0) {
        throw std::runtime_error("desktop bench: cannot seed the panel configuration");
    }
}

QRect DesktopBench::panelArea() const {
    const int top = options_.panelAtBottom ? options_.height - options_.panelSize : 0;
    return QRect(0, top, options_.width, options_.panelSize);
}

void DesktopBench::stopPanel() {
    if (panel_ == nullptr) {
        return;
    }
    panel_->terminate();
    if (!panel_->waitForFinished(5000)) {
        panel_->kill();
        panel_->waitForFinished(3000);
    }
}

void DesktopBench::startPanel() {
    panel_ = &launch(QStringLiteral("xfce4-panel"), {QStringLiteral("--disable-wm-check")});
    waitForTray();
    waitForPanelDrawn();
}

QString DesktopBench::busCall(const QStringList& arguments) const {
    QStringList all{QStringLiteral("--session"), QStringLiteral("--print-reply")};
    all += arguments;
    bool ok = false;
    const QString reply = run(QStringLiteral("dbus-send"), all, environment_, &ok);
    return ok ? reply : QString();
}

void DesktopBench::waitForTray() {
    const auto hostRegistered = [this] {
        return busCall({QStringLiteral("--dest=org.kde.StatusNotifierWatcher"),
                        QStringLiteral("/StatusNotifierWatcher"), QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                        QStringLiteral("string:org.kde.StatusNotifierWatcher"),
                        QStringLiteral("string:IsStatusNotifierHostRegistered")})
            .contains(QStringLiteral("boolean true"));
    };
    if (!waitUntil(hostRegistered, startTimeout)) {
        throw std::runtime_error("desktop bench: the panel's StatusNotifierWatcher and host did not register");
    }
}

void DesktopBench::waitForPanelDrawn() {
    // The host registers before the panel window is mapped and painted; a test that compares
    // the panel before and after its item came needs the painted one. The bare screen is black.
    const auto drawn = [this] {
        const QImage screen = stillScreenshot();
        if (screen.isNull()) {
            return false;
        }
        const int y = panelArea().center().y();
        for (const int x : {2, options_.width / 2, options_.width - 3}) {
            if (screen.pixel(x, y) == qRgb(0, 0, 0)) {
                return false;
            }
        }
        return true;
    };
    if (!waitUntil(drawn, startTimeout)) {
        throw std::runtime_error("desktop bench: the panel was not drawn");
    }
}

QStringList DesktopBench::registeredStatusNotifierItems() const {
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

std::vector<DesktopBench::Accessible> DesktopBench::showingAccessibles(const QString& application) const {
    bool ok = false;
    const QString listed = run(QStringLiteral(VANTOR_ACCESSIBLE_TREE), {application}, environment_, &ok);
    std::vector<Accessible> found;
    if (!ok) {
        return found; // not on the bus yet, or an object went while it was read
    }
    for (const QString& line : listed.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() != 6) {
            continue;
        }
        found.push_back(
            {fields[0], fields[5], QRect(fields[1].toInt(), fields[2].toInt(), fields[3].toInt(), fields[4].toInt())});
    }
    return found;
}

QString DesktopBench::xdotool(const QStringList& arguments) const {
    bool ok = false;
    const QString output = run(QStringLiteral("xdotool"), arguments, environment_, &ok);
    if (!ok) {
        throw std::runtime_error("desktop bench: xdotool " + arguments.join(QLatin1Char(' ')).toStdString() +
                                 " failed");
    }
    return output;
}

QImage DesktopBench::screenshot() const {
    const QString path = home_.filePath(QStringLiteral("screenshot.png"));
    return saveScreenshot(path) ? QImage(path) : QImage();
}

void DesktopBench::click(QPoint point, int button) const {
    // The server handles the move before the press: no wait is needed between them. (xdotool's
    // --sync would wait for ever when the pointer is already there.)
    const QString number = QString::number(button);
    xdotool({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()),
             QStringLiteral("mousedown"), number, QStringLiteral("mouseup"), number});
}

QImage DesktopBench::stillScreenshot(std::chrono::milliseconds timeout) const {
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

std::optional<QRect> DesktopBench::newTrayItems(const QImage& before, std::chrono::milliseconds timeout) const {
    const QRect panel = panelArea();
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    QRect previous;
    while (std::chrono::steady_clock::now() < deadline) {
        const QRect changed = changedArea(before, stillScreenshot(), panel);
        if (!changed.isEmpty() && changed == previous) {
            return changed;
        }
        previous = changed;
    }
    return std::nullopt;
}

bool DesktopBench::saveScreenshot(const QString& path) const {
    bool ok = false;
    run(QStringLiteral("/usr/bin/import"), {QStringLiteral("-window"), QStringLiteral("root"), path}, environment_,
        &ok);
    return ok && QFileInfo::exists(path);
}

void DesktopBench::stopAll() noexcept {
    for (auto it = processes_.rbegin(); it != processes_.rend(); ++it) {
        QProcess& process = **it;
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(3000)) {
                process.kill();
                process.waitForFinished(3000);
            }
        }
    }
    processes_.clear();
}

QRect changedArea(const QImage& before, const QImage& after, const QRect& area) {
    QRect changed;
    if (before.size() != after.size()) {
        return area;
    }
    const QRect inside = area & before.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y)) {
                changed |= QRect(x, y, 1, 1);
            }
        }
    }
    return changed;
}

void saveScreenshotOnFailure(const DesktopBench& bench) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (test == nullptr || !::testing::Test::HasFailure()) {
        return;
    }
    QString folder = qEnvironmentVariable("VANTOR_TEST_LOG_DIR");
    if (folder.isEmpty()) {
        folder = QDir::currentPath();
    }
    QDir().mkpath(folder);
    const QString path = QStringLiteral("%1/%2.%3.png")
                             .arg(folder, QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()));
    if (bench.saveScreenshot(path)) {
        std::fprintf(stderr, "Screenshot of the failed test's desktop: %s\n", qPrintable(path));
    }
}

} // namespace vantor::tests
