#pragma once

#include <functional>
#include <string_view>

// The one way the program writes diagnostics. Every line goes to the current sink: by
// default console lines to standard output and warnings to standard error, each followed
// by a newline and flushed. A test installs a CapturedLog to see the lines instead.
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

// The standard sink: console lines to stdout, warnings to stderr.
void writeToStandardStreams(Channel channel, std::string_view line);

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
