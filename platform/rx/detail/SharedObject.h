#pragma once

#include <memory>
#include <utility>

namespace vantor::rx::detail {

// The root of the library's shared heap objects (sinks, sources, observers). They are all
// owned through a shared_ptr<SharedObject>, so every one uses the same control block type,
// compiled once in SharedObject.cpp, instead of one per operator, value type and function.
// The typed handles alias that owner.
class SharedObject : public std::enable_shared_from_this<SharedObject> {
public:
    SharedObject() = default;
    SharedObject(const SharedObject&) = delete;
    SharedObject& operator=(const SharedObject&) = delete;
    virtual ~SharedObject();
};

// Takes the object over as shared.
std::shared_ptr<SharedObject> share(std::unique_ptr<SharedObject> object);

// A new shared T (which derives from SharedObject), in its own allocation apart from the
// control block, so that what holds only a handle after the object went keeps no more
// than the control block. Handed out as a shared Base of T: an object that is only ever
// used through its base (a source, an observer) needs no shared_ptr<T> of its own type.
template <class Base, class T, class... Args>
std::shared_ptr<Base> makeSharedAs(Args&&... args) {
    // Owned at once by a unique_ptr of the root: std::make_unique<T> would instantiate a
    // unique_ptr (and its tuple) for every T, which is most of what this saves.
    T* const typed = new T(std::forward<Args>(args)...);
    std::unique_ptr<SharedObject> object(typed);
    return std::shared_ptr<Base>(share(std::move(object)), static_cast<Base*>(typed));
}

template <class T, class... Args>
std::shared_ptr<T> makeShared(Args&&... args) {
    return makeSharedAs<T, T>(std::forward<Args>(args)...);
}

// A shared handle to an object made by makeShared, from inside one of its members.
template <class T>
std::shared_ptr<T> sharedFromThis(T* self) {
    return std::shared_ptr<T>(self->SharedObject::shared_from_this(), self);
}

} // namespace vantor::rx::detail
