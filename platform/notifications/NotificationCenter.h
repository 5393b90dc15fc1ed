#pragma once

#include <string_view>

#include "platform/notifications/Notification.h"
#include "platform/rx/Observable.h"
#include "platform/rx/PublishSubject.h"

namespace vantor {

// An in-process notification centre: the desktop's sources (day change, wake, the event
// store, screens) post into it, and observers take the notifications of one name as a stream.
// Posting is safe from any thread; a notification reaches observers on the posting thread.
class NotificationCenter {
public:
    void post(Notification notification) const;

    // The notifications of that name; of that sender only, when one is given.
    rx::Observable<Notification> notifications(std::string_view name, const void* sender = nullptr) const;

private:
    rx::PublishSubject<Notification> posted_;
};

} // namespace vantor
