#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vantor {

// A change to an item that could not be saved, by why, so that the views can say it in plain
// words. The item's file is unchanged: the store replaces a file whole or not at all. What
// the store said (with its file names) is kept as `what()`.
class CalendarWriteError : public std::runtime_error {
public:
    enum class Reason : std::uint8_t {
        diskFull,         // no space is left on the disk
        quotaExceeded,    // the user's disk quota is used up
        fileTooLarge,     // the file would grow past what the file system or the process may write
        readOnly,         // the file system is mounted read-only
        noPermission,     // the user may not write in the calendar's folder
        changedMeanwhile, // another program changed the file while it was being written
        gone,             // the item or its occurrence is no longer in the file
        otherSystemError, // another refusal of the system; `systemMessage` says which
    };

    CalendarWriteError(Reason reason, const std::string& storeMessage, std::string systemMessage = {}) :
          std::runtime_error(storeMessage), reason_(reason), systemMessage_(std::move(systemMessage)) {}

    Reason reason() const noexcept { return reason_; }
    // The system's words for an otherSystemError ("Input/output error"); else empty.
    const std::string& systemMessage() const noexcept { return systemMessage_; }

private:
    Reason reason_;
    std::string systemMessage_;
};

} // namespace vantor
