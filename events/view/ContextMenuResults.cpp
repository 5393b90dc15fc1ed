#include "events/view/ContextMenuResults.h"

#include <utility>
#include <variant>

#include "platform/rx/qt/Bind.h"

namespace vantor::eventviews {

void bindContextMenuOutcomes(const AnyContextMenuViewModel& viewModel, QObject* owner,
                             std::function<void(const ContextMenuOutcome&)> handler) {
    std::visit(
        [owner, &handler](const auto& model) {
            using Action = typename std::decay_t<decltype(*model)>::ActionType;
            rx::qt::bind(model->actionCallback(), owner,
                         [handler = std::move(handler)](const ContextMenuResult<Action>& result) {
                             handler(ContextMenuOutcome{
                                 result.succeeded(), result.succeeded() && result.action.kind() == Action::Kind::open,
                                 result.errorMessage()});
                         });
        },
        viewModel);
}

} // namespace vantor::eventviews
