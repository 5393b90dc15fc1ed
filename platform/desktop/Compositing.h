#pragma once

struct xcb_connection_t;

// Whether the desktop shows the alpha of windows, that is whether a compositing manager
// runs: without one, the see-through parts of a window show as black.
namespace vantor::compositing {

// For the application's own display: on X11 whether the selection _NET_WM_CM_S<n> of the
// default screen has an owner (the compositing manager takes it while it runs); a Wayland
// session always composites; any other platform (offscreen) does not. Asks the X server
// at each call. Main thread only.
bool isCompositing();

// The screen number that a DISPLAY value names (":0.1" names screen 1); 0 for none and for
// one that names no display.
int screenOfDisplay(const char* display);

// The same question for a connection to an X server and a screen number there.
bool hasCompositingManager(xcb_connection_t* connection, int screen);

} // namespace vantor::compositing
