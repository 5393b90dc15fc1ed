#include "platform/log/Log.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace vantor::log {
namespace {

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

Sink& currentSink() {
    static Sink sink = writeToStandardStreams;
    return sink;
}

void appendEscape(std::string& out, const char* format, unsigned value) {
    char escape[8];
    std::snprintf(escape, sizeof escape, format, value);
    out += escape;
}

} // namespace

std::string escapedControls(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            appendEscape(out, "\\x%02x", byte);
        } else if (byte == 0xc2 && i + 1 < line.size() && static_cast<unsigned char>(line[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(line[i + 1]) <= 0x9f) {
            // A C1 control in UTF-8 (U+0080 to U+009F): CSI among them starts an escape too.
            appendEscape(out, "\\u%04x", static_cast<unsigned char>(line[++i]));
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

void writeToStandardStreams(Channel channel, std::string_view line) {
    if (channel == Channel::console) {
        std::cout << line << std::endl;
    } else {
        std::cerr << warningPrefix << line << std::endl;
    }
}

void write(Channel channel, std::string_view line) {
    const std::string escaped = escapedControls(line);
    // Lines from several threads stay whole; the sink is called under the lock.
    const std::lock_guard lock(sinkMutex());
    if (const Sink& sink = currentSink()) sink(channel, escaped);
}

namespace {

// The pending part of a line written to the routed stderr; stdio holds the FILE's lock
// around each call.
struct RoutedLines {
    std::string pending;
};

ssize_t writeRouted(void* cookie, const char* bytes, std::size_t size) {
    auto& lines = *static_cast<RoutedLines*>(cookie);
    lines.pending.append(bytes, size);
    for (std::size_t end = lines.pending.find('\n'); end != std::string::npos; end = lines.pending.find('\n')) {
        warning(std::string_view(lines.pending).substr(0, end));
        lines.pending.erase(0, end + 1);
    }
    return static_cast<ssize_t>(size);
}

int closeRouted(void* cookie) {
    auto* lines = static_cast<RoutedLines*>(cookie);
    if (!lines->pending.empty()) {
        warning(lines->pending);
    }
    delete lines;
    return 0;
}

} // namespace

StandardErrorThroughLog::StandardErrorThroughLog() : previous_(stderr) {
    const cookie_io_functions_t functions{nullptr, writeRouted, nullptr, closeRouted};
    auto lines = std::make_unique<RoutedLines>();
    route_ = ::fopencookie(lines.get(), "w", functions);
    if (route_ != nullptr) {
        lines.release(); // the stream owns it now: closeRouted frees it
        std::setvbuf(route_, nullptr, _IOLBF, 0);
        stderr = route_; // std::cerr keeps the stream it was made with
    }
}

StandardErrorThroughLog::~StandardErrorThroughLog() {
    if (route_ != nullptr) {
        stderr = previous_;
        std::fclose(route_);
    }
}

ScopedSink::ScopedSink(Sink sink) {
    const std::lock_guard lock(sinkMutex());
    previous_ = std::exchange(currentSink(), std::move(sink));
}

ScopedSink::~ScopedSink() {
    const std::lock_guard lock(sinkMutex());
    currentSink() = std::move(previous_);
}

} // namespace vantor::log
