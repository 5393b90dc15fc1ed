#include "core/script/ApplicationLinkWorkspace.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <exception>
#include <stdexcept>

#include "platform/log/Log.h"
#include "platform/rx/BackgroundScheduler.h"

namespace vantor {
namespace {

constexpr std::string_view calendarScheme = "ical";
constexpr std::string_view remindersScheme = "x-apple-reminderkit";

std::string lowercase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The placeholders of an item's command.
constexpr std::array<std::string_view, 5> itemPlaceholders{"{date}", "{date_text}", "{view}", "{id}", "{url}"};

// One pass from left to right, so that a filled-in text is never read for placeholders.
std::string filledIn(std::string_view text, const Url& url, const ApplicationItem& item) {
    const std::array<std::string_view, itemPlaceholders.size()> values{item.day, item.dayText, item.view,
                                                                       item.identifier, url.absoluteString()};
    std::array<std::pair<std::string_view, std::string_view>, itemPlaceholders.size()> placeholders;
    for (std::size_t i = 0; i < placeholders.size(); ++i) {
        placeholders[i] = {itemPlaceholders[i], values[i]};
    }
    std::string out;
    while (!text.empty()) {
        bool replaced = false;
        for (const auto& [name, value] : placeholders) {
            if (text.starts_with(name)) {
                out += value;
                text.remove_prefix(name.size());
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            out += text.front();
            text.remove_prefix(1);
        }
    }
    return out;
}

} // namespace

std::optional<Command> applicationItemCommand(const std::vector<std::string>& configured, const Url& url,
                                              const ApplicationItem& item) {
    if (configured.empty() || configured.front().empty()) {
        return std::nullopt;
    }
    Command command{configured.front(), {}};
    for (auto it = configured.begin() + 1; it != configured.end(); ++it) {
        command.arguments.push_back(filledIn(*it, url, item));
    }
    return command;
}

std::optional<Command> applicationCommandWithoutItem(const std::vector<std::string>& configured) {
    if (configured.empty() || configured.front().empty()) {
        return std::nullopt;
    }
    Command command{configured.front(), {}};
    for (auto it = configured.begin() + 1; it != configured.end(); ++it) {
        const bool namesTheItem =
            std::any_of(itemPlaceholders.begin(), itemPlaceholders.end(),
                        [&](std::string_view name) { return it->find(name) != std::string::npos; });
        if (!namesTheItem) {
            command.arguments.push_back(*it);
        }
    }
    return command;
}

struct ApplicationLinkWorkspace::Context {
    std::shared_ptr<WorkspaceServiceProviding> desktop;
    CommandSource calendarCommand;
    CommandSource remindersCommand;
    std::shared_ptr<CommandRunning> runner;

    void openWebcalApplication() const {
        if (const auto application = desktop->urlForApplication(*Url::parse("webcal://"))) {
            desktop->open(*application);
        }
    }

    void open(const CommandSource& source, const Url& url, const ApplicationItem& item) const {
        const auto command = applicationItemCommand(source(), url, item);
        if (command && runner->launch(*command)) {
            return;
        }
        if (command) {
            log::warning("⚠️ Open Calendar script failed! Falling back to workspace open.");
        }
        openWebcalApplication();
    }
};

ApplicationLinkWorkspace::ApplicationLinkWorkspace(std::shared_ptr<WorkspaceServiceProviding> desktop,
                                                   CommandSource calendarCommand, CommandSource remindersCommand,
                                                   std::shared_ptr<CommandRunning> runner, Executor executor) :
      context_(std::make_shared<Context>()),
      executor_(std::move(executor)) {
    if (!desktop || !calendarCommand || !remindersCommand || !runner || !executor_) {
        throw std::invalid_argument(
            "ApplicationLinkWorkspace needs a desktop workspace, two command sources, a runner and an executor");
    }
    context_->desktop = std::move(desktop);
    context_->calendarCommand = std::move(calendarCommand);
    context_->remindersCommand = std::move(remindersCommand);
    context_->runner = std::move(runner);
}

std::optional<Url> ApplicationLinkWorkspace::urlForApplication(const Url& url) const {
    return context_->desktop->urlForApplication(url);
}

bool ApplicationLinkWorkspace::open(const Url& url) {
    const std::string scheme = lowercase(url.scheme());
    if (scheme != calendarScheme && scheme != remindersScheme) {
        return context_->desktop->open(url);
    }
    const std::string_view path = url.path();
    const std::string_view last = path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1);
    return openItem(url, ApplicationItem{"", "", "day", percentDecoded(last)});
}

bool ApplicationLinkWorkspace::openItem(const Url& url, const ApplicationItem& item) {
    const std::string scheme = lowercase(url.scheme());
    if (scheme != calendarScheme && scheme != remindersScheme) {
        return context_->desktop->open(url);
    }
    const bool reminders = scheme == remindersScheme;
    executor_([context = context_, url, item, reminders] {
        context->open(reminders ? context->remindersCommand : context->calendarCommand, url, item);
    });
    return true;
}

void ApplicationLinkWorkspace::runInBackground(std::function<void()> task) {
    rx::BackgroundScheduler().scheduleNow([task = std::move(task)] {
        try {
            task();
        } catch (const std::exception& error) {
            log::warning(std::string("Opening the application failed: ") + error.what());
        }
    });
}

} // namespace vantor
