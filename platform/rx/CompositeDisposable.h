#pragma once

#include <memory>

#include "platform/rx/Disposable.h"

namespace vantor::rx {

// Holds any number of disposables and disposes them all, and any added later, when it
// is disposed. Copies share one state. Thread-safe.
class CompositeDisposable {
public:
    CompositeDisposable();

    // Adds the disposable; disposes it at once when the composite is already disposed.
    void add(Disposable disposable) const;
    void dispose() const;
    bool isDisposed() const;

    Disposable asDisposable() const;
    operator Disposable() const { return asDisposable(); } // NOLINT: a composite is a disposable

private:
    class State;
    std::shared_ptr<State> state_;
};

} // namespace vantor::rx
