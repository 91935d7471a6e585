/*
 * Gives X11 window manager hints through XCB by position-indexed atom lists built by
 * internAtoms(). askBeforeMap() writes the _NET_WM_STATE and _NET_WM_DESKTOP properties on a
 * window that is not mapped yet, keeping states already there. setListed() and
 * requestUserActivation() instead send client messages to the root window through
 * askWindowManager(), after finding that root with rootOf(). Each entry point returns early on a
 * null connection, a zero window, or a needed atom that could not be interned, and flushes at the
 * end so the requests leave at once.
 */
#include "X11PanelStates.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

// XCB replies are allocated with malloc, so they are released with free.
struct FreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

// _NET_WM_DESKTOP's value for "every desktop".
constexpr uint32_t kAllDesktops = 0xFFFFFFFF;
// _NET_ACTIVE_WINDOW's source indication of a pager or taskbar.
constexpr uint32_t kSourcePager = 2;
// _NET_WM_STATE's actions, and its source indication of an application.
constexpr uint32_t kStateRemove = 0;
constexpr uint32_t kStateAdd = 1;
constexpr uint32_t kSourceApplication = 1;

// Every intern request goes out before any reply is awaited. The result keeps the order of
// `names`, with XCB_ATOM_NONE where a reply failed, so callers can index by position.
std::vector<xcb_atom_t> internAtoms(xcb_connection_t* connection, std::initializer_list<const char*> names)
{
    std::vector<xcb_intern_atom_cookie_t> cookies;
    for (const char* name : names)
        cookies.push_back(xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name));
    std::vector<xcb_atom_t> atoms;
    for (const xcb_intern_atom_cookie_t& cookie : cookies) {
        XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
        atoms.push_back(reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE));
    }
    return atoms;
}

// The root comes from the geometry reply; NONE when the reply fails, for example when the window
// is gone.
xcb_window_t rootOf(xcb_connection_t* connection, xcb_window_t window)
{
    XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    return geometry ? geometry->root : xcb_window_t(XCB_WINDOW_NONE);
}

// A request about `window` to the window manager, which reads it off the root.
void askWindowManager(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, xcb_atom_t type,
                      std::initializer_list<uint32_t> data)
{
    xcb_client_message_event_t message;
    // Zeroing first leaves the data slots that `data` does not fill at 0.
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    std::copy(data.begin(), data.end(), message.data.data32);
    // Under EWMH, a message to the root with these masks reaches the window manager, not the
    // root's other clients.
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}

} // namespace

namespace X11PanelStates {

void askBeforeMap(xcb_connection_t* connection, uint32_t window, bool listed)
{
    if (!connection || !window)
        return;
    const std::vector<xcb_atom_t> atoms = internAtoms(
        connection, {"_NET_WM_STATE", "_NET_WM_DESKTOP", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER",
                     "_KDE_NET_WM_STATE_SKIP_SWITCHER", "_NET_WM_STATE_STICKY"});
    // Indexes follow the names list: 0 state, 1 desktop, 2 to 4 the three skip states, 5 sticky.
    const xcb_atom_t state = atoms[0];
    const xcb_atom_t desktop = atoms[1];
    if (state == XCB_ATOM_NONE || desktop == XCB_ATOM_NONE)
        return;
    // The skip states asked for at an earlier map go when listed.
    const auto skips = [&atoms](xcb_atom_t atom) { return atom == atoms[2] || atom == atoms[3] || atom == atoms[4]; };

    // Qt merges its own states (above, modal, ...) into what it finds here
    // when it maps the window, so what is already asked for stays.
    std::vector<xcb_atom_t> states;
    // Reads up to 1024 32-bit units of the current state list without deleting it.
    XcbReply<xcb_get_property_reply_t> current(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, state, XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (current && current->format == 32 && current->type == XCB_ATOM_ATOM) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(current.get()));
        // The value length is in bytes, so 12 bytes give three atoms.
        states.assign(values, values + xcb_get_property_value_length(current.get()) / sizeof(xcb_atom_t));
    }
    if (listed)
        states.erase(std::remove_if(states.begin(), states.end(), skips), states.end());
    // Goes over the three skip states and sticky; a listed window gets sticky alone, and atoms
    // already present or not interned are not added.
    for (auto wanted = atoms.begin() + 2; wanted != atoms.end(); ++wanted) {
        if (*wanted != XCB_ATOM_NONE && !(listed && skips(*wanted))
            && std::find(states.begin(), states.end(), *wanted) == states.end())
            states.push_back(*wanted);
    }
    // REPLACE writes back the merged list in full, so nothing Qt merges later is lost.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32, uint32_t(states.size()),
                        states.data());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, desktop, XCB_ATOM_CARDINAL, 32, 1, &kAllDesktops);
    // The flush makes the window manager see the properties before the map request.
    xcb_flush(connection);
}

void setListed(xcb_connection_t* connection, uint32_t window, bool listed)
{
    if (!connection || !window)
        return;
    const std::vector<xcb_atom_t> atoms =
        internAtoms(connection, {"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER",
                                 "_KDE_NET_WM_STATE_SKIP_SWITCHER"});
    const xcb_window_t root = rootOf(connection, window);
    if (atoms[0] == XCB_ATOM_NONE || root == XCB_WINDOW_NONE)
        return;
    // One message changes at most two states; a window manager that knows
    // no switcher state ignores that one.
    for (const auto& [first, second] : {std::pair{atoms[1], atoms[2]}, std::pair{atoms[3], xcb_atom_t(XCB_ATOM_NONE)}}) {
        // Two messages are sent: skip-taskbar with skip-pager, then skip-switcher alone. A pair
        // whose first atom failed to intern is not sent; for example, with listed false the first
        // message carries 1 (add), SKIP_TASKBAR, SKIP_PAGER, 1.
        if (first != XCB_ATOM_NONE)
            askWindowManager(connection, root, window, atoms[0],
                             {listed ? kStateRemove : kStateAdd, first, second, kSourceApplication});
    }
    xcb_flush(connection);
}

void requestUserActivation(xcb_connection_t* connection, uint32_t window)
{
    if (!connection || !window)
        return;
    // front() is safe because exactly one name is interned.
    const xcb_atom_t active = internAtoms(connection, {"_NET_ACTIVE_WINDOW"}).front();
    const xcb_window_t root = rootOf(connection, window);
    if (active == XCB_ATOM_NONE || root == XCB_WINDOW_NONE)
        return;
    // Source, time (none: "now"), the window active at the request (none).
    askWindowManager(connection, root, window, active, {kSourcePager, XCB_CURRENT_TIME, XCB_WINDOW_NONE});
    // The flush sends the activation request now instead of waiting for later traffic.
    xcb_flush(connection);
}

} // namespace X11PanelStates
