#include "platform/notifications/NotificationCenter.h"

#include <string>

#include "platform/rx/operators/Transform.h"

namespace vantor {

void NotificationCenter::post(Notification notification) const { posted_.onNext(notification); }

rx::Observable<Notification> NotificationCenter::notifications(std::string_view name, const void* sender) const {
    return posted_ | rx::filter([name = std::string(name), sender](const Notification& n) {
               return n.name == name && (sender == nullptr || n.sender == sender);
           });
}

} // namespace vantor
