#pragma once

namespace vantor::files {

// Lets a write beyond the process's file-size limit (RLIMIT_FSIZE) fail with EFBIG, which the
// writer reports like any other refused write, instead of ending the program by SIGXFSZ.
// Called once at start, before any file is written. Throws std::system_error when the signal
// cannot be set to be ignored.
void letWritesOverTheSizeLimitFail();

} // namespace vantor::files
