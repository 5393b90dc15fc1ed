#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vantor::store {

// A read or write that the store refused or could not finish.
class StoreError : public std::runtime_error {
public:
    enum class Code : std::uint8_t {
        notFound,         // no item, occurrence or component by that name
        notAReminder,     // the item holds no VTODO
        noCurrentUser,    // none of the event's attendees is the user
        conflict,         // the file changed on disk since the store read it
        invalidArgument,  // a value the store cannot write
        wouldLoseContent, // the file holds what could not be written back unchanged
        io,               // the file system refused
    };

    StoreError(Code code, const std::string& message, int systemError = 0) :
          std::runtime_error(message), code_(code), systemError_(systemError) {}

    Code code() const noexcept { return code_; }
    // For `io`, the system's error number (errno) behind it; 0 when there is none.
    int systemError() const noexcept { return systemError_; }

private:
    Code code_;
    int systemError_;
};

} // namespace vantor::store
