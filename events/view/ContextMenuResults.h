#pragma once

#include <functional>
#include <string>

#include "events/model/actions/MakeContextMenuViewModel.h"

class QObject;

namespace vantor::eventviews {

// How one chosen action of an item's menu ended, as the views need it.
struct ContextMenuOutcome {
    bool succeeded = false;
    bool opened = false;      // "Open": the item went to the desktop's calendar or task application
    std::string errorMessage; // empty for a success
};

// Calls the handler with the outcome of every action chosen from the menu, on the main
// thread, until the owner is destroyed.
void bindContextMenuOutcomes(const AnyContextMenuViewModel& viewModel, QObject* owner,
                             std::function<void(const ContextMenuOutcome&)> handler);

} // namespace vantor::eventviews
