#pragma once

#include <memory>

#include "platform/rx/Observable.h"
#include "platform/rx/Unit.h"
#include "shell/status/model/TemplateImage.h"

class QObject;

namespace vantor {
class DateProviding;
class SettingsViewModel;
class StatusItemViewModel;
namespace statusbar {
class StatusItem;
}
} // namespace vantor

namespace vantor::shell {

// The symbol catalogue's gift, drawn as a square template image of the given side.
TemplateImage giftSymbol(double pointSize);

// Shows the main item's picture in the form each place can show, until `context` goes: the
// bar window shows the model's one image whole, in its own text colour; a tray that shows
// labels shows the model's icons (knocked out of the background when it is on) beside the
// date text; a tray that squares icons shows today's date drawn square, with a present on a
// birthday, drawn anew at every refresh so that a new day shows. Trays get pictures with
// their own contrast, which read on a light and a dark panel alike and whatever the theme.
void bindMainItemPictures(statusbar::StatusItem& item, const StatusItemViewModel& viewModel,
                          const SettingsViewModel& settings, rx::Observable<rx::Unit> refreshes,
                          std::shared_ptr<const DateProviding> dateProvider, QObject& context);

} // namespace vantor::shell
