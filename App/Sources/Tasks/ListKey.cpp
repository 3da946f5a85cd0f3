/*
 * Turns a key press into one of the list keys, or none. Modifiers are settled first, since they
 * can rule a press out; then the key code is tried, and the typed text last, for letters and
 * digits. The overload taking an event only unpacks it, so both decide alike.
 */
#include "Tasks/ListKey.h"

#include <QKeyEvent>

namespace quorlen {

namespace {

// A whole decimal number with an optional sign, as digits only: "3", "+3", "-0", "004"; "-3"
// is minus three.
std::optional<int> wholeNumber(QStringView text)
{
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+')) text = text.mid(1);
    // A lone sign leaves no digits and is no number. Nine digits at most keep the sum below within
    // an int: 999999999 still fits.
    if (text.isEmpty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return negative ? -value : value;
}

}  // namespace

std::optional<ListKey> listKey(int key, Qt::KeyboardModifiers modifiers, QStringView text)
{
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (held == Qt::AltModifier) {
        if (key == Qt::Key_Left) return ListKey::peekBack;
        if (key == Qt::Key_Right) return ListKey::peekForward;
        return std::nullopt;
    }
    if (held != Qt::NoModifier) return std::nullopt;
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return ListKey::open;
        case Qt::Key_Space:
            return ListKey::complete;
        case Qt::Key_Down:
            return ListKey::down;
        case Qt::Key_Up:
            return ListKey::up;
        default:
            break;
    }
    // Shift was turned away above, so a capital here comes from something like Caps Lock and
    // counts as the small letter.
    const QString lowered = text.toString().toLower();
    if (lowered == u"f") return ListKey::focus;
    if (lowered == u"s") return ListKey::snooze;
    const std::optional<int> number = wholeNumber(lowered);
    // The cast needs p0 to p4 to stay the enum's first five values: 3 gives p3, while 5 would turn
    // into `up`.
    if (number && *number >= 0 && *number <= 4) return ListKey(*number);
    return std::nullopt;
}

std::optional<ListKey> listKey(const QKeyEvent& event)
{
    return listKey(event.key(), event.modifiers(), event.text());
}

}  // namespace quorlen
