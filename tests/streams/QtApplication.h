#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <functional>

#include "tests/support/TestApplication.h"

namespace vantor::testing {

// The test binary's one application object, made on first use on the main thread.
inline void ensureApplication() { test::testApplication<QCoreApplication>(); }

// Runs turns of the main loop until the condition holds, at most the given number; never
// waits for time to pass. Deferred deletions are carried out as well.
inline bool runLoopUntil(const std::function<bool()>& condition, int turns = 50) {
    for (int turn = 0; turn < turns && !condition(); ++turn) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return condition();
}

inline void runLoopTurns(int turns) {
    runLoopUntil([] { return false; }, turns);
}

} // namespace vantor::testing
