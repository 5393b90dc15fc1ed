#include "platform/log/Log.h"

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

} // namespace

void writeToStandardStreams(Channel channel, std::string_view line) {
    std::ostream& out = channel == Channel::console ? std::cout : std::cerr;
    out << line << std::endl;
}

void write(Channel channel, std::string_view line) {
    // Lines from several threads stay whole; the sink is called under the lock.
    const std::lock_guard lock(sinkMutex());
    if (const Sink& sink = currentSink()) sink(channel, line);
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
