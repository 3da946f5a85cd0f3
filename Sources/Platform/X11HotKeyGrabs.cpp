/*
 * Grabs key combinations on the X root window and reports their presses by id. `open` takes over a
 * connection and works out which lock-key states must be covered; `grab` and `release` keep
 * `m_grabs` in step with what the server holds. A socket notifier wakes `readEvents`, which
 * matches each press against `m_grabs` and queues `pressed`. Grabbing, ungrabbing and matching
 * share one set of modifiers, with the lock bits added for the server and masked off again on a
 * press.
 */
#include "X11HotKeyGrabs.h"

#include "X11Display.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>

namespace quorlen {

namespace {

Q_LOGGING_CATEGORY(lcHotKeys, "quorlen.hotkeys", QtWarningMsg)

constexpr std::uint32_t numLockSym = 0xff7f;
constexpr std::uint32_t scrollLockSym = 0xff14;
// The modifiers that tell one hot key from another. Other bits are dropped from a request and
// ignored in a press.
constexpr std::uint32_t grabbedModifiers =
    HotKeyGrabs::shift | HotKeyGrabs::control | HotKeyGrabs::mod1 | HotKeyGrabs::mod4;

template <class T>
struct Freed {
    void operator()(T* p) const { std::free(p); }  // NOLINT: xcb replies are malloc'd
};
template <class T>
using Reply = std::unique_ptr<T, Freed<T>>;

}  // namespace

struct X11HotKeyGrabs::Connection {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    xcb_key_symbols_t* symbols = nullptr;
    // Every combination of the lock modifiers, none included.
    std::vector<std::uint16_t> locks{0};

    // The symbol table was made for this connection, so it is freed first. It is null when `open`
    // gives up after failing to allocate it.
    ~Connection()
    {
        if (symbols) xcb_key_symbols_free(symbols);
        if (c) xcb_disconnect(c);
    }

    // One keysym can sit on several keys, so all their codes are returned. The list is empty when
    // the current layout has no such key.
    std::vector<std::uint8_t> keycodes(std::uint32_t keysym) const
    {
        std::vector<std::uint8_t> found;
        std::unique_ptr<xcb_keycode_t, Freed<xcb_keycode_t>> codes(
            xcb_key_symbols_get_keycode(symbols, keysym));
        if (!codes) return found;
        for (const xcb_keycode_t* code = codes.get(); *code != XCB_NO_SYMBOL; ++code)
            found.push_back(*code);
        return found;
    }

    // The modifier bit a lock key sets; none when the key is not mapped to a modifier.
    std::uint16_t maskOf(std::uint32_t keysym) const
    {
        const std::vector<std::uint8_t> codes = keycodes(keysym);
        Reply<xcb_get_modifier_mapping_reply_t> map(
            xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr));
        if (!map || codes.empty()) return 0;
        const xcb_keycode_t* keys = xcb_get_modifier_mapping_keycodes(map.get());
        const int perModifier = map->keycodes_per_modifier;
        // The mapping is a flat table of eight rows, one for each modifier. With 4 codes per row,
        // a match at index 17 is row 4, so the mask is 1 << 4 = 0x10.
        for (int modifier = 0; modifier < 8; ++modifier)
            for (int i = 0; i < perModifier; ++i)
                for (const std::uint8_t code : codes)
                    if (keys[modifier * perModifier + i] == code)
                        return std::uint16_t(1U << modifier);
        return 0;
    }
};

std::unique_ptr<X11HotKeyGrabs> X11HotKeyGrabs::open(QStringView platform)
{
    const QString unavailable = QStringLiteral("global shortcuts are unavailable");
    const auto display = X11Display::open(platform, lcHotKeys(), unavailable, unavailable);
    if (!display) return nullptr;
    auto x = std::make_unique<Connection>();
    x->c = display->c;
    x->root = display->root;
    x->symbols = xcb_key_symbols_alloc(x->c);
    if (!x->symbols) return nullptr;
    std::vector<std::uint16_t> lockBits{XCB_MOD_MASK_LOCK};
    // An unmapped lock key gives 0 and adds nothing. A bit that hot keys use themselves is left
    // out, or a shortcut without that modifier would also be grabbed with it.
    for (const std::uint32_t sym : {numLockSym, scrollLockSym})
        if (const std::uint16_t bit = x->maskOf(sym); bit && !(bit & grabbedModifiers))
            lockBits.push_back(bit);
    for (const std::uint16_t bit : lockBits) {
        // Each bit doubles the list: {0} becomes {0, 0x02} with Caps Lock, then {0, 0x02, 0x10,
        // 0x12} with a lock on 0x10. The count is taken first because the loop appends to the list
        // it reads.
        const size_t count = x->locks.size();
        for (size_t i = 0; i < count; ++i) x->locks.push_back(std::uint16_t(x->locks[i] | bit));
    }
    return std::unique_ptr<X11HotKeyGrabs>(new X11HotKeyGrabs(std::move(x)));
}

X11HotKeyGrabs::X11HotKeyGrabs(std::unique_ptr<Connection> connection) : m_x(std::move(connection))
{
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_x->c), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11HotKeyGrabs::readEvents);
}

X11HotKeyGrabs::~X11HotKeyGrabs()
{
    for (const auto& [id, grab] : m_grabs) ungrab(grab);
    xcb_flush(m_x->c);
}

bool X11HotKeyGrabs::grab(int id, std::uint32_t keysym, std::uint32_t modifiers)
{
    // The old grab under this id must go before the new one is made: releasing it afterwards could
    // undo combinations they share. A call that fails therefore leaves the id with no grab.
    release(id);
    Grab made{m_x->keycodes(keysym), modifiers & grabbedModifiers};
    if (made.keycodes.empty()) return false;
    std::vector<xcb_void_cookie_t> cookies;
    // Two key codes and four lock states make eight requests. They are all sent before the first
    // answer is awaited, which saves a round trip for each.
    for (const std::uint8_t code : made.keycodes)
        for (const std::uint16_t lock : m_x->locks)
            cookies.push_back(xcb_grab_key_checked(m_x->c, 1, m_x->root,
                                                   std::uint16_t(made.modifiers | lock), code,
                                                   XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    bool held = false;
    for (const xcb_void_cookie_t cookie : cookies)
        if (Reply<xcb_generic_error_t> error(xcb_request_check(m_x->c, cookie)); error)
            held = true;  // BadAccess: another client grabbed it first
    if (held) {
        // The combinations that did succeed are given back, so nothing half-grabbed stays.
        ungrab(made);
        xcb_flush(m_x->c);
        return false;
    }
    m_grabs.emplace(id, std::move(made));
    return true;
}

void X11HotKeyGrabs::release(int id)
{
    const auto found = m_grabs.find(id);
    if (found == m_grabs.end()) return;
    ungrab(found->second);
    m_grabs.erase(found);
    // Ungrab requests only wait in xcb's buffer. Without the flush the server could go on holding
    // the keys.
    xcb_flush(m_x->c);
}

void X11HotKeyGrabs::ungrab(const Grab& grab)
{
    for (const std::uint8_t code : grab.keycodes)
        for (const std::uint16_t lock : m_x->locks)
            xcb_ungrab_key(m_x->c, code, m_x->root, std::uint16_t(grab.modifiers | lock));
}

void X11HotKeyGrabs::readEvents()
{
    if (xcb_connection_has_error(m_x->c)) {
        // The display went away: nothing more will come, and the socket would stay readable.
        qCWarning(lcHotKeys) << "The X display was lost: global shortcuts stop working";
        m_notifier->setEnabled(false);
        return;
    }
    // One wake-up may stand for several events, so the queue is read until it is empty. The mask
    // on the type strips the bit that marks events sent by another client.
    while (Reply<xcb_generic_event_t> event{xcb_poll_for_event(m_x->c)}) {
        if ((event->response_type & 0x7f) != XCB_KEY_PRESS) continue;
        const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event.get());
        const std::uint32_t modifiers = press->state & grabbedModifiers;
        // Because `pressed` is queued, a slot that calls `grab` or `release` can't change
        // `m_grabs` during this walk.
        for (const auto& [id, grab] : m_grabs) {
            if (grab.modifiers != modifiers) continue;
            for (const std::uint8_t code : grab.keycodes)
                if (code == press->detail) {
                    // The action runs after this event has been handled.
                    QMetaObject::invokeMethod(
                        this, [this, id] { emit pressed(id); }, Qt::QueuedConnection);
                }
        }
    }
}

}  // namespace quorlen
