#pragma once

#include <QString>
#include <QStringView>
#include <Qt>

#include <optional>

class QKeyEvent;

namespace quorlen {

// The thirteen keys of the Today and Tasks lists. The five priority digits come first, so a
// digit's position is the number of the priority it stands for.
enum class ListKey {
    p0,
    p1,
    p2,
    p3,
    p4,
    up,
    down,
    complete,
    focus,
    snooze,
    open,
    peekBack,
    peekForward
};

// The list key of a key press, or none. Keypad and group-switch flags do not count as
// modifiers (arrows and keypad keys carry them); Alt alone makes only the peek arrows; any
// other modifier makes no list key.
std::optional<ListKey> listKey(int key, Qt::KeyboardModifiers modifiers, QStringView text);
std::optional<ListKey> listKey(const QKeyEvent& event);

}  // namespace quorlen
