#include "platform/log/Log.h"

#include <cstdio>
#include <iostream>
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

ScopedSink::ScopedSink(Sink sink) {
    const std::lock_guard lock(sinkMutex());
    previous_ = std::exchange(currentSink(), std::move(sink));
}

ScopedSink::~ScopedSink() {
    const std::lock_guard lock(sinkMutex());
    currentSink() = std::move(previous_);
}

} // namespace vantor::log
