// Whether a compositing manager runs, asked of a real X server: the owner of the screen's
// compositing-manager selection, taken and given up by a client of the test's own.
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include "platform/desktop/Compositing.h"
#include "tests/desktopbench/DesktopBench.h"

namespace vantor::tests {
namespace {

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

Connection connectTo(const DesktopBench& bench) {
    Connection connection(xcb_connect(bench.display().toUtf8().constData(), nullptr));
    if (xcb_connection_has_error(connection.get()) != 0) {
        ADD_FAILURE() << "no connection to " << bench.display().toStdString();
    }
    return connection;
}

TEST(CompositingOnTheDesktop, AnOwnerOfTheScreensSelectionIsACompositingManager) {
    DesktopBench bench({.panel = false, .notifications = false});
    const Connection asker = connectTo(bench);
    EXPECT_FALSE(compositing::hasCompositingManager(asker.get(), 0)) << "xfwm4 runs with its compositor off";

    // A stand-in compositing manager: a window of its own owns _NET_WM_CM_S0.
    const Connection manager = connectTo(bench);
    xcb_connection_t* c = manager.get();
    const xcb_window_t window = xcb_generate_id(c);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof("_NET_WM_CM_S0") - 1, "_NET_WM_CM_S0"), nullptr);
    ASSERT_NE(atom, nullptr);
    xcb_set_selection_owner(c, window, atom->atom, XCB_CURRENT_TIME);
    std::free(atom);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // a round trip: the server has it
    EXPECT_TRUE(compositing::hasCompositingManager(asker.get(), 0));
    EXPECT_FALSE(compositing::hasCompositingManager(asker.get(), 1)) << "another screen's selection has no owner";

    // The manager goes: its window with it, and the selection has no owner again.
    xcb_destroy_window(c, window);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    EXPECT_FALSE(compositing::hasCompositingManager(asker.get(), 0));
}

} // namespace
} // namespace vantor::tests
