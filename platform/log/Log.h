#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

// The one way the program writes diagnostics. Every line goes to the current sink: by
// default console lines to standard output and warnings to standard error, each followed
// by a newline and flushed. A test installs a CapturedLog to see the lines instead.
// A line's control characters (line ends, terminal escape codes: from file names and file
// texts) reach every sink escaped, so that no line can forge another or steer the terminal.
namespace vantor::log {

enum class Channel {
    console, // a line the user may expect on the terminal, written exactly as given
    warning, // something went wrong and was handled; the program carries on
};

using Sink = std::function<void(Channel channel, std::string_view line)>;

// Writes one line (without its newline) to the current sink. Safe from any thread.
void write(Channel channel, std::string_view line);
inline void console(std::string_view line) { write(Channel::console, line); }
inline void warning(std::string_view line) { write(Channel::warning, line); }

// The one prefix of the program's warnings on standard error.
inline constexpr std::string_view warningPrefix = "vantor-calendar: ";

// The line with every control character (C0, DEL, C1) written as an escape: "\n", "\r",
// "\t", "\xHH", and "\uHHHH" for the C1 controls.
std::string escapedControls(std::string_view line);

// The standard sink: console lines to stdout as given, warnings to stderr after warningPrefix.
void writeToStandardStreams(Channel channel, std::string_view line);

// While it lives, what the libraries the program stands on print to C's stderr (libical's
// complaints about a file it parses, Qt's messages) goes through the log as warnings, a line
// at a time, with the program's prefix and escaped like every line. The log's own standard sink
// keeps writing to the real standard error.
class StandardErrorThroughLog {
public:
    StandardErrorThroughLog();
    ~StandardErrorThroughLog();
    StandardErrorThroughLog(const StandardErrorThroughLog&) = delete;
    StandardErrorThroughLog& operator=(const StandardErrorThroughLog&) = delete;

private:
    std::FILE* previous_;
    std::FILE* route_;
};

// Installs `sink` until the guard is destroyed, then restores the sink before it.
class ScopedSink {
public:
    explicit ScopedSink(Sink sink);
    ~ScopedSink();
    ScopedSink(const ScopedSink&) = delete;
    ScopedSink& operator=(const ScopedSink&) = delete;

private:
    Sink previous_;
};

} // namespace vantor::log
