#include "platform/desktop/Workspace.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include <QString>
#include <QUrl>

#include "platform/desktop/DesktopExec.h"
#include "platform/desktop/KeyFile.h"

namespace vantor {
namespace {

std::string lowercase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::optional<std::filesystem::path> localDesktopEntry(const Url& url) {
    if (lowercase(url.scheme()) != "file") {
        return std::nullopt;
    }
    const QUrl qurl(QString::fromUtf8(url.absoluteString()), QUrl::StrictMode);
    if (!qurl.isValid() || !qurl.isLocalFile()) {
        return std::nullopt;
    }
    std::filesystem::path path = qurl.toLocalFile().toStdString();
    if (path.extension() != ".desktop") {
        return std::nullopt;
    }
    return path;
}

} // namespace

Workspace::Workspace(XdgDirectories dirs, std::shared_ptr<CommandRunning> runner) :
      mimeApps_(std::move(dirs)), runner_(std::move(runner)) {
    if (!runner_) {
        throw std::invalid_argument("Workspace needs a command runner");
    }
}

std::optional<Url> Workspace::urlForApplication(const Url& url) const {
    if (url.scheme().empty()) {
        return std::nullopt;
    }
    const auto entry = mimeApps_.defaultApplication("x-scheme-handler/" + lowercase(url.scheme()));
    if (!entry) {
        return std::nullopt;
    }
    const QByteArray location = QUrl::fromLocalFile(QString::fromStdString(entry->string())).toEncoded();
    return Url::parse(location.toStdString());
}

bool Workspace::open(const Url& url) {
    if (url.scheme().empty()) {
        return false;
    }
    // Only the desktop's own entries are started as applications; any other desktop
    // file, such as one named by a calendar item's link, is opened like any file.
    if (const auto entry = localDesktopEntry(url); entry && mimeApps_.isInstalledEntry(*entry)) {
        return launch(*entry);
    }
    return runner_->startDetached(Command{"xdg-open", {std::string(url.absoluteString())}});
}

bool Workspace::launch(const std::filesystem::path& entry) {
    const KeyFile file = KeyFile::read(entry);
    const ExecFields fields{file.value("Desktop Entry", "Name").value_or(""),
                            file.value("Desktop Entry", "Icon").value_or(""), entry.string()};
    const auto arguments = execArguments(file.value("Desktop Entry", "Exec").value_or(""), fields);
    if (!arguments) {
        return false;
    }
    return runner_->startDetached(Command{arguments->front(), {arguments->begin() + 1, arguments->end()}});
}

} // namespace vantor
