#pragma once

#include <functional>
#include <string>
#include <variant>

namespace vantor {

// Why a download failed, in words for the console.
struct FetchFailure {
    std::string message;
};

// The body that was read, or why none was.
using FetchResult = std::variant<std::string, FetchFailure>;

// Reads a small document from an https address without blocking the caller.
class UpdateFetching {
public:
    virtual ~UpdateFetching() = default;

    // Starts reading the address; `done` is called exactly once, later, on the thread that
    // called this (which runs an event loop), with the body or the failure.
    virtual void fetch(const std::string& address, std::function<void(FetchResult)> done) = 0;
};

} // namespace vantor
