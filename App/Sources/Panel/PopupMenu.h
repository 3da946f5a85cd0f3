#pragma once

#include <QPoint>

#include <memory>

class QMenu;

namespace quorlen {

// Shows a menu without waiting for it. No event loop runs inside the call, so the view that
// asked can go on changing, and be rebuilt or deleted, while the menu is open: from here the
// menu owns itself and is deleted once it closes, after the chosen entry has run. Its entries
// must hold what they act on weakly (a QPointer) or by value, never a raw pointer to the view.
namespace PopupMenu {

// Pops `menu` up at `at` (global coordinates); none shows nothing. The menu shown, if any.
QMenu* show(std::unique_ptr<QMenu> menu, const QPoint& at);

}  // namespace PopupMenu
}  // namespace quorlen
