#pragma once

class QWindow;

namespace vantor::desktop {

// Marks a top-level window, before it maps, as one that task bars and pagers leave out
// (_NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER beside the states it has); a popover
// is part of its status item, not a window of its own to switch to. Qt keeps the states that it
// finds on the window when it maps it. Nothing off X11 or for a window not made yet.
void leaveOutOfTaskbarAndPager(QWindow& window);

} // namespace vantor::desktop
