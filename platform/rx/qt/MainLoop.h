#pragma once

#include <functional>

#include "platform/rx/Scheduler.h"

namespace vantor::rx {

// The main thread's event loop (the thread of the application object). Each call needs the
// application object to exist and throws std::logic_error when there is none.

// Whether the caller runs on the main thread.
bool isMainThread();

// Runs the function in a later turn of the main loop.
void postToMainLoop(std::function<void()> function);

// Runs the action on the main loop once the delay has passed (at least one turn later,
// never inside the call). Disposal cancels the timer.
Disposable scheduleOnMainLoopAfter(Duration delay, ScheduledAction action);

} // namespace vantor::rx
