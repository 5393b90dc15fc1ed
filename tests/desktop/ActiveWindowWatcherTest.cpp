// The desktop's active window as the window manager writes it on the X root window, on a
// private Xvfb display where the test writes it in the window manager's place.
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <xcb/xcb.h>

#include "platform/desktop/ActiveWindowWatcher.h"
#include "tests/support/XvfbDisplay.h"

namespace vantor::desktop {
namespace {

using tests::XvfbDisplay;

const auto* const environment = testing::AddGlobalTestEnvironment(new XvfbDisplay);

// Writes _NET_ACTIVE_WINDOW on the root window over a connection of its own, as a window
// manager does.
void setActiveWindow(std::uint32_t window) {
    xcb_connection_t* connection = xcb_connect(XvfbDisplay::display().toUtf8().constData(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(connection), 0);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const char* name = "_NET_ACTIVE_WINDOW";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    ASSERT_NE(atom, nullptr);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, atom->atom, XCB_ATOM_WINDOW, 32, 1, &window);
    std::free(atom);
    xcb_flush(connection);
    xcb_disconnect(connection);
}

template <class Predicate>
bool processEventsUntil(Predicate done) {
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return done();
}

TEST(ActiveWindowWatcher, ReportsEachWindowTheWindowManagerMakesActiveAndNone) {
    if (XvfbDisplay::display().isEmpty()) {
        GTEST_SKIP() << "no Xvfb on this machine";
    }
    std::vector<ActiveWindowWatcher::WindowId> reported;
    ActiveWindowWatcher watcher([&reported](ActiveWindowWatcher::WindowId window) { reported.push_back(window); });
    // A round trip: the server has taken the watcher's interest in the root before the change.
    EXPECT_FALSE(watcher.current().has_value()) << "no window manager has written one yet";
    setActiveWindow(0x400006);
    ASSERT_TRUE(processEventsUntil([&] { return reported.size() == 1; }));
    EXPECT_EQ(reported[0], 0x400006U);
    EXPECT_EQ(watcher.current(), 0x400006U);
    setActiveWindow(0);
    ASSERT_TRUE(processEventsUntil([&] { return reported.size() == 2; }));
    EXPECT_EQ(reported[1], 0U);
}

} // namespace
} // namespace vantor::desktop
