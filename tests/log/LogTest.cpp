#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "tests/support/CapturedLog.h"

namespace vantor::log {
namespace {

// Standard output and standard error as the standard sink writes them, while it lives.
class CapturedStreams {
public:
    CapturedStreams() : out_(std::cout.rdbuf(outText_.rdbuf())), err_(std::cerr.rdbuf(errText_.rdbuf())) {}
    ~CapturedStreams() {
        std::cout.rdbuf(out_);
        std::cerr.rdbuf(err_);
    }
    CapturedStreams(const CapturedStreams&) = delete;
    CapturedStreams& operator=(const CapturedStreams&) = delete;

    std::string out() const { return outText_.str(); }
    std::string err() const { return errText_.str(); }

private:
    std::ostringstream outText_;
    std::ostringstream errText_;
    std::streambuf* out_;
    std::streambuf* err_;
};

// A file name can hold any byte but "/" and NUL: one with a line end and terminal escape
// codes must neither forge a line of its own nor colour the terminal.
TEST(LogTest, ControlCharactersOfALineAreEscaped) {
    struct Case {
        const char* name;
        std::string line;
        std::string written;
    };
    const Case cases[] = {
        {"line end", "skipping a\nvantor-calendar: forged.ics", "skipping a\\nvantor-calendar: forged.ics"},
        {"escape codes", "skipping \x1b[31mred\x1b[0m.ics", "skipping \\x1b[31mred\\x1b[0m.ics"},
        {"carriage return and tab", "a\rb\tc", "a\\rb\\tc"},
        {"delete and a C1 control",
         "a\x7f"
         "b\xc2\x9b"
         "c",
         "a\\x7fb\\u009bc"},
        {"text of other scripts stays", "skipping Käse-Ω.ics", "skipping Käse-Ω.ics"},
    };
    for (const Case& c : cases) {
        const test::CapturedLog log;
        warning(c.line);
        console(c.line);
        ASSERT_EQ(log.warnings().size(), 1U) << c.name;
        EXPECT_EQ(log.warnings()[0], c.written) << c.name;
        EXPECT_EQ(log.console()[0], c.written) << c.name;
    }
}

// Every warning on standard error starts with the program's one prefix, added in one place;
// console lines are written as given.
TEST(LogTest, WarningsOnStandardErrorCarryTheProgramsPrefix) {
    const CapturedStreams streams;
    writeToStandardStreams(Channel::warning, "the setting was not stored: disk full");
    writeToStandardStreams(Channel::console, "Access granted for events!");
    EXPECT_EQ(streams.err(), "vantor-calendar: the setting was not stored: disk full\n");
    EXPECT_EQ(streams.out(), "Access granted for events!\n");
}

// libical prints its complaints about a file it parses straight to C's stderr; while routed,
// they become warnings of the log like every other line.
TEST(LogTest, WhatLibrariesPrintToStandardErrorGoesThroughTheLog) {
    const test::CapturedLog log;
    {
        const StandardErrorThroughLog routed;
        std::fprintf(stderr, "%s:%d: %s\n", "icalparser.c", 786, "Encountered END before BEGIN");
        std::fputs("two lines\x1b[31m\nin one call, and an unfinished one", stderr);
    }
    EXPECT_EQ(log.warnings(), (std::vector<std::string>{"icalparser.c:786: Encountered END before BEGIN",
                                                        "two lines\\x1b[31m", "in one call, and an unfinished one"}));
}

} // namespace
} // namespace vantor::log
