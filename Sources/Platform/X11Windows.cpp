/*
 * Reads and changes the state of windows, other programs' included, over an X connection of its
 * own. `open` interns the property names once, and the queries then fetch properties through
 * `Connection::values` and `bytes`, where a failed request looks like a missing property. Changes
 * to a mapped window go through `send` as requests to the window manager, while an unmapped window
 * has its properties written directly. Nothing read is cached, so each answer costs at least one
 * round trip to the server and may be out of date once it arrives.
 */
#include "X11Windows.h"

#include "X11Display.h"

#include <QByteArray>
#include <QLoggingCategory>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <span>

#include <unistd.h>

namespace quorlen {

namespace {

Q_LOGGING_CATEGORY(lcWindows, "quorlen.windows", QtWarningMsg)

constexpr std::uint32_t allDesktops = 0xFFFFFFFF;
// The action codes that a _NET_WM_STATE message carries as its first value.
constexpr std::uint32_t stateRemove = 0;
constexpr std::uint32_t stateAdd = 1;
// Requests from a pager or task bar, which managers honour without focus-stealing checks.
constexpr std::uint32_t sourcePager = 2;

template <class T>
struct Freed {
    void operator()(T* p) const { std::free(p); }  // NOLINT: xcb replies are malloc'd
};
template <class T>
using Reply = std::unique_ptr<T, Freed<T>>;

}  // namespace

// Owns the connection and holds the atoms, which stay valid as long as the server runs. An atom
// that couldn't be interned is 0.
struct X11Windows::Connection {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    int screen = 0;
    xcb_atom_t state = 0, above = 0, fullScreen = 0, desktop = 0, stacking = 0, active = 0,
               extents = 0, opacity = 0, check = 0, currentDesktop = 0, pid = 0;

    ~Connection()
    {
        if (c) xcb_disconnect(c);
    }

    xcb_atom_t atom(const char* name) const
    {
        Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // The 32-bit values of a property, empty when it is missing.
    std::vector<std::uint32_t> values(xcb_window_t window, xcb_atom_t property,
                                      xcb_atom_t type) const
    {
        // The length limit counts 32-bit units, so up to 4096 values are read. A missing property
        // has format 0, and one of another type comes back without data; both end up empty.
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, property, type, 0, 4096), nullptr));
        if (!reply || reply->format != 32) return {};
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        // The length is in bytes: 12 bytes are 3 values.
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        return {data, data + count};
    }

    // The bytes of an 8-bit property, empty when it is missing.
    QByteArray bytes(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) const
    {
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, property, type, 0, 1024), nullptr));
        if (!reply || reply->format != 8) return {};
        return {static_cast<const char*>(xcb_get_property_value(reply.get())),
                xcb_get_property_value_length(reply.get())};
    }
};

std::unique_ptr<X11Windows> X11Windows::open(QStringView platform)
{
    const auto display = X11Display::open(
        platform, lcWindows(),
        QStringLiteral("keeping the panel above other windows and on every desktop, the window "
                       "stacking and handing the focus back are unavailable"),
        QStringLiteral("window stacking and keep-above are unavailable"));
    if (!display) return nullptr;
    auto x = std::make_unique<Connection>();
    x->c = display->c;
    x->root = display->root;
    x->screen = display->screen;
    x->state = x->atom("_NET_WM_STATE");
    x->above = x->atom("_NET_WM_STATE_ABOVE");
    x->fullScreen = x->atom("_NET_WM_STATE_FULLSCREEN");
    x->desktop = x->atom("_NET_WM_DESKTOP");
    x->stacking = x->atom("_NET_CLIENT_LIST_STACKING");
    x->active = x->atom("_NET_ACTIVE_WINDOW");
    x->extents = x->atom("_NET_FRAME_EXTENTS");
    x->opacity = x->atom("_NET_WM_WINDOW_OPACITY");
    x->check = x->atom("_NET_SUPPORTING_WM_CHECK");
    x->currentDesktop = x->atom("_NET_CURRENT_DESKTOP");
    x->pid = x->atom("_NET_WM_PID");
    auto windows = std::unique_ptr<X11Windows>(new X11Windows(std::move(x)));
    // A missing manager is only logged, since each later call asks the server anew and will work
    // with a manager that starts afterwards.
    if (!windows->hasWindowManager())
        qCWarning(lcWindows) << "No window manager: keep-above, every desktop, the window "
                                "stacking and handing the focus back are unavailable";
    return windows;
}

X11Windows::X11Windows(std::unique_ptr<Connection> connection) : m_x(std::move(connection)) {}

X11Windows::~X11Windows() = default;

bool X11Windows::hasWindowManager() const
{
    return !m_x->values(m_x->root, m_x->check, XCB_ATOM_WINDOW).empty();
}

bool X11Windows::hasCompositor() const
{
    // A compositing manager owns a selection named after its screen, such as _NET_WM_CM_S0, so an
    // owner means that one is running.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(m_x->screen);
    Reply<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
        m_x->c, xcb_get_selection_owner(m_x->c, m_x->atom(name.constData())), nullptr));
    return reply && reply->owner != XCB_WINDOW_NONE;
}

// A window that is mapped but hidden by an unmapped ancestor still counts. One that is gone gives
// no reply and counts as unmapped.
bool X11Windows::mapped(std::uint32_t window) const
{
    Reply<xcb_get_window_attributes_reply_t> reply(xcb_get_window_attributes_reply(
        m_x->c, xcb_get_window_attributes(m_x->c, window), nullptr));
    return reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
}

// Asks the window manager to act on `window`. The event goes to the root window with the
// substructure masks, which is where a manager listens for such requests.
void X11Windows::send(std::uint32_t window, std::uint32_t type, std::uint32_t a, std::uint32_t b,
                      std::uint32_t c)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    event.data.data32[0] = a;
    event.data.data32[1] = b;
    event.data.data32[2] = c;
    // This is where _NET_WM_STATE expects the source. The desktop and activation messages want it
    // earlier, so their callers pass it as `b` or `a`.
    event.data.data32[3] = sourcePager;
    xcb_send_event(m_x->c, 0, m_x->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(m_x->c);
}

void X11Windows::setKeepAbove(std::uint32_t window, bool above)
{
    if (mapped(window)) {
        send(window, m_x->state, above ? stateAdd : stateRemove, m_x->above, 0);
        return;
    }
    // A window not shown yet carries its initial state in the property itself.
    auto states = m_x->values(window, m_x->state, XCB_ATOM_ATOM);
    // Erasing first keeps a repeated call from listing the state twice. The window's other states
    // are written back, as the property is replaced whole.
    std::erase(states, m_x->above);
    if (above) states.push_back(m_x->above);
    xcb_change_property(m_x->c, XCB_PROP_MODE_REPLACE, window, m_x->state, XCB_ATOM_ATOM, 32,
                        std::uint32_t(states.size()), states.data());
    xcb_flush(m_x->c);
}

void X11Windows::setOnAllDesktops(std::uint32_t window)
{
    if (mapped(window)) {
        send(window, m_x->desktop, allDesktops, sourcePager, 0);
        return;
    }
    xcb_change_property(m_x->c, XCB_PROP_MODE_REPLACE, window, m_x->desktop, XCB_ATOM_CARDINAL, 32,
                        1, &allDesktops);
    xcb_flush(m_x->c);
}

// Lists the windows from the top of the stack down to `window`, itself included if it is mapped. A
// published order of {3, 7, 9} with `window` 7 gives 9, then 7. No value means that the manager
// publishes no order or that `window` isn't in it.
std::optional<std::vector<X11Windows::Stacked>> X11Windows::stackedDownTo(
    std::uint32_t window) const
{
    auto order = m_x->values(m_x->root, m_x->stacking, XCB_ATOM_WINDOW);
    if (order.empty()) return std::nullopt;
    std::ranges::reverse(order);  // published bottom to top
    const auto panel = std::ranges::find(order, window);
    if (panel == order.end()) return std::nullopt;
    std::vector<Stacked> result;
    for (auto it = order.begin(); it != std::next(panel); ++it) {
        const xcb_window_t id = *it;
        if (!mapped(id)) continue;
        const auto framed = bounds(id);
        // A window can close between the listing and this request, so it is skipped rather than
        // failing the whole list.
        if (!framed) continue;
        Stacked each;
        each.id = id;
        each.bounds = *framed;
        const auto states = m_x->values(id, m_x->state, XCB_ATOM_ATOM);
        each.above = std::ranges::find(states, m_x->above) != states.end();
        each.fullScreen = std::ranges::find(states, m_x->fullScreen) != states.end();
        const auto opacity = m_x->values(id, m_x->opacity, XCB_ATOM_CARDINAL);
        // The property spans the whole 32-bit range, so 0x7FFFFFFF comes out at about 0.5. Without
        // it, the default in `Stacked` stays.
        if (!opacity.empty()) each.opacity = double(opacity.front()) / double(0xFFFFFFFFu);
        result.push_back(each);
    }
    return result;
}

std::optional<QRect> X11Windows::bounds(std::uint32_t window) const
{
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(m_x->c, xcb_get_geometry(m_x->c, window), nullptr));
    // The geometry's own position is relative to the parent, often the manager's frame, so the
    // window's corner is translated to root coordinates.
    Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        m_x->c, xcb_translate_coordinates(m_x->c, window, m_x->root, 0, 0), nullptr));
    if (!geometry || !origin) return std::nullopt;
    QRect made(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    // Extents come as left, right, top, bottom, while `adjust` takes left, top, right, bottom. A
    // window of 800x600 at (100, 130) with extents {1, 1, 30, 1} becomes 802x631 at (99, 100).
    const auto extents = m_x->values(window, m_x->extents, XCB_ATOM_CARDINAL);
    if (extents.size() == 4)
        made.adjust(-int(extents[0]), -int(extents[2]), int(extents[1]), int(extents[3]));
    return made;
}

std::optional<QRect> X11Windows::fullScreenBounds(std::uint32_t window) const
{
    const auto states = m_x->values(window, m_x->state, XCB_ATOM_ATOM);
    if (std::ranges::find(states, m_x->fullScreen) == states.end()) return std::nullopt;
    return bounds(window);
}

std::optional<std::uint32_t> X11Windows::currentDesktop() const
{
    const auto shown = m_x->values(m_x->root, m_x->currentDesktop, XCB_ATOM_CARDINAL);
    if (shown.empty()) return std::nullopt;
    return shown.front();
}

std::optional<std::uint32_t> X11Windows::activeWindow() const
{
    const auto active = m_x->values(m_x->root, m_x->active, XCB_ATOM_WINDOW);
    // The property can exist and hold no window, which is how a manager says that nothing has the
    // focus.
    if (active.empty() || active.front() == XCB_WINDOW_NONE) return std::nullopt;
    return active.front();
}

std::optional<QString> X11Windows::frontApp() const
{
    const auto window = activeWindow();
    if (!window) return std::nullopt;
    const auto owner = m_x->values(*window, m_x->pid, XCB_ATOM_CARDINAL);
    // This app in front counts as no front app. A window that names no process is still looked at
    // by its class.
    if (!owner.empty() && owner.front() == std::uint32_t(::getpid())) return std::nullopt;
    // "instance\0Class\0": the class is what the app calls itself.
    const QList<QByteArray> parts =
        m_x->bytes(*window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING).split('\0');
    // "files\0Files\0" splits into "files", "Files" and an empty end, so the class is the second
    // part. A missing property gives fewer than two.
    if (parts.size() < 2 || parts[1].isEmpty()) return std::nullopt;
    return QString::fromLocal8Bit(parts[1]);
}

// An activation message carries its source first and then a time. It is a request, so the focus
// may not have moved when this returns.
void X11Windows::activate(std::uint32_t window)
{
    send(window, m_x->active, sourcePager, XCB_CURRENT_TIME, 0);
}

std::optional<X11Windows::Pointer> X11Windows::pointer() const
{
    Reply<xcb_query_pointer_reply_t> reply(
        xcb_query_pointer_reply(m_x->c, xcb_query_pointer(m_x->c, m_x->root), nullptr));
    if (!reply) return std::nullopt;
    // The position is in root coordinates, like `bounds`, and the flag tells whether the first
    // mouse button is down.
    return Pointer{{reply->root_x, reply->root_y}, (reply->mask & XCB_BUTTON_MASK_1) != 0};
}

}  // namespace quorlen
