#pragma once

#include <QObject>

class QMenu;

namespace quorlen {

// Makes the key equivalents of an open popup menu's entries work: Qt runs an entry's shortcut
// only through a menu bar, so a context menu would show "F" beside an entry and ignore the key.
// Pressing an entry's single key, without modifier keys, chooses the entry and closes the menu;
// the keys of entries in its submenus work from it too.
class MenuKeys final : public QObject {
    Q_OBJECT

public:
    // Watches `menu`'s key presses for as long as the menu lives; once per menu.
    static void attach(QMenu& menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit MenuKeys(QMenu& menu);
};

}  // namespace quorlen
