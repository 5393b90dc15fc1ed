#include "core/services/WorkspaceServiceProviding.h"

namespace vantor {

bool canOpen(const WorkspaceServiceProviding& workspace, std::string_view text) {
    const std::optional<Url> url = Url::parse(text);
    return url.has_value() && workspace.urlForApplication(*url).has_value();
}

} // namespace vantor
