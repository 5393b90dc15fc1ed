#pragma once

class QWindow;

namespace vantor::controls {

// Gives the native window an empty title. Qt never leaves a title empty (it writes the
// application's name there), so on X11 the window's WM_NAME and _NET_WM_NAME are set to
// the empty text directly; elsewhere nothing changes. Call it after the native window
// exists and whenever Qt may have set the title again (it does so when the window is made).
void showEmptyTitle(QWindow& window);

} // namespace vantor::controls
