#pragma once

#include <string_view>

#include "platform/notifications/Notification.h"
#include "platform/rx/Observable.h"
#include "platform/rx/PublishSubject.h"

namespace vantor {

// An in-process notification centre: the desktop's sources (day change, wake, the event
// store, screens) post into it, and observers take the notifications of one name as a stream.
//
// Posting is safe from any thread. Observers are called one at a time, each notification
// once, in the order of the posts, on a posting thread but not necessarily the poster's own:
// a post that comes while another thread is delivering is handed over to that thread (the
// poster does not wait). So an observer must not assume the thread: views and view models
// bind the stream (platform/rx/qt/Bind.h) or observe it on the main scheduler, which brings
// every notification to the main thread whoever posted it.
class NotificationCenter {
public:
    void post(Notification notification) const;

    // The notifications of that name; of that sender only, when one is given.
    rx::Observable<Notification> notifications(std::string_view name, const void* sender = nullptr) const;

private:
    rx::PublishSubject<Notification> posted_;
};

} // namespace vantor
