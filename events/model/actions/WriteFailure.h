#pragma once

#include <exception>
#include <string>

#include "platform/rx/Observable.h"
#include "platform/rx/Unit.h"

namespace vantor {

// A failure to save a change, said for the user: which item could not be changed, why, and
// that its file is unchanged ("\"Pay rent\" could not be changed: the disk is full. Its file
// is unchanged."). Any other failure is handed on as it is.
std::exception_ptr explainedWriteFailure(const std::string& title, std::exception_ptr error);

// The write, its failure explained as above for the item with this title.
rx::Observable<rx::Unit> explainingWriteFailure(rx::Observable<rx::Unit> write, std::string title);

} // namespace vantor
