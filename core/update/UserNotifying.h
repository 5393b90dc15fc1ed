#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vantor {

// The desktop's user notifications as the update check needs them. Every callback comes
// later, on the thread that made the call or set the handler (which runs an event loop).
class UserNotifying {
public:
    virtual ~UserNotifying() = default;

    // Asks whether notifications can be shown; `done` receives the answer.
    virtual void requestAuthorization(std::function<void(bool granted)> done) = 0;
    // Shows a notification at once with the title and the default sound; `done` receives
    // none when it was added, else why it was not.
    virtual void add(const std::string& title, std::function<void(std::optional<std::string> error)> done) = 0;
    // Called when the user clicks one of the notifications added through this object;
    // clicks on anyone else's notifications never reach it.
    virtual void setResponseHandler(std::function<void()> handler) = 0;
};

} // namespace vantor
