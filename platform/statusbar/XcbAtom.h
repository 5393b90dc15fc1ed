#pragma once

#include <xcb/xcb.h>

namespace vantor::statusbar {

// The atom of that name on the connection; XCB_ATOM_NONE when the server does not answer.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name);

} // namespace vantor::statusbar
