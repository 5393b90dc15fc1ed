#pragma once

#include <functional>

#include "platform/rx/Scheduler.h"

namespace vantor::rx {

// The main thread's event loop (the thread of the application object). Once the application
// object is gone (or before it is made) there is no main loop: work handed to it is dropped
// and disposing does nothing more than cancel, so that quitting while an answer is on its way
// to the main loop, and destructors that dispose, stay harmless.

// Whether the caller runs on the main thread; false when there is no application object.
bool isMainThread();

// Runs the function in a later turn of the main loop.
void postToMainLoop(std::function<void()> function);

// Runs the action on the main loop once the delay has passed (at least one turn later,
// never inside the call). Disposal cancels the timer.
Disposable scheduleOnMainLoopAfter(Duration delay, ScheduledAction action);

} // namespace vantor::rx
