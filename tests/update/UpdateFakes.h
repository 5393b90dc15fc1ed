#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/services/WorkspaceServiceProviding.h"
#include "core/update/UpdateFetching.h"
#include "core/update/UserNotifying.h"

namespace vantor::tests {

// A notification service that answers at once and records what was added.
class RecordingNotifications final : public UserNotifying {
public:
    bool granted = true;
    std::optional<std::string> addError; // the failure every add reports, if any
    std::vector<std::string> titles;     // of every add, also failed ones
    std::function<void()> responseHandler;

    void requestAuthorization(std::function<void(bool)> done) override { done(granted); }
    void add(const std::string& title, std::function<void(std::optional<std::string>)> done) override {
        titles.push_back(title);
        done(addError);
    }
    void setResponseHandler(std::function<void()> handler) override { responseHandler = std::move(handler); }
};

class RecordingWorkspace final : public WorkspaceServiceProviding {
public:
    std::vector<std::string> opened;
    std::optional<Url> urlForApplication(const Url&) const override { return std::nullopt; }
    bool open(const Url& url) override {
        opened.emplace_back(url.absoluteString());
        return true;
    }
};

// Counts the downloads started through it and hands them on.
class CountingFetcher final : public UpdateFetching {
public:
    explicit CountingFetcher(std::shared_ptr<UpdateFetching> inner) : inner_(std::move(inner)) {}
    int started = 0;
    void fetch(const std::string& address, std::function<void(FetchResult)> done) override {
        ++started;
        inner_->fetch(address, std::move(done));
    }

private:
    std::shared_ptr<UpdateFetching> inner_;
};

} // namespace vantor::tests
