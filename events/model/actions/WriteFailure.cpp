#include "events/model/actions/WriteFailure.h"

#include <stdexcept>
#include <utility>

#include "core/calendar/CalendarWriteError.h"
#include "core/text/LocalizedTexts.h"
#include "platform/rx/operators/Creation.h"

namespace vantor {
namespace {

std::string because(const CalendarWriteError& error) {
    using Reason = CalendarWriteError::Reason;
    switch (error.reason()) {
    case Reason::diskFull:
        return texts::writeFailedDiskFull();
    case Reason::quotaExceeded:
        return texts::writeFailedQuotaExceeded();
    case Reason::fileTooLarge:
        return texts::writeFailedFileTooLarge();
    case Reason::readOnly:
        return texts::writeFailedReadOnly();
    case Reason::noPermission:
        return texts::writeFailedNoPermission();
    case Reason::changedMeanwhile:
        return texts::writeFailedChangedMeanwhile();
    case Reason::gone:
        return texts::writeFailedGone();
    case Reason::otherSystemError:
        break;
    }
    return texts::writeFailedSystemError(error.systemMessage());
}

} // namespace

std::exception_ptr explainedWriteFailure(const std::string& title, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const CalendarWriteError& failure) {
        const std::string why = because(failure);
        return std::make_exception_ptr(
            std::runtime_error(title.empty() ? texts::writeFailedUntitled(why) : texts::writeFailed(title, why)));
    } catch (...) {
        return error;
    }
}

rx::Observable<rx::Unit> explainingWriteFailure(rx::Observable<rx::Unit> write, std::string title) {
    return rx::create<rx::Unit>(
        [write = std::move(write), title = std::move(title)](const rx::Observer<rx::Unit>& observer) {
            return write.subscribe([observer](const rx::Unit& done) { observer.onNext(done); },
                                   [observer, title](std::exception_ptr error) {
                                       observer.onError(explainedWriteFailure(title, std::move(error)));
                                   },
                                   [observer] { observer.onCompleted(); });
        });
}

} // namespace vantor
