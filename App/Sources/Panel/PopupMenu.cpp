#include "Panel/PopupMenu.h"

#include <QMenu>

namespace quorlen::PopupMenu {

QMenu* show(std::unique_ptr<QMenu> menu, const QPoint& at)
{
    if (!menu) return nullptr;
    QMenu* shown = menu.release();
    // Hiding comes before the chosen entry is run; the deletion waits for the event loop, so
    // the entry still runs on a live menu.
    QObject::connect(shown, &QMenu::aboutToHide, shown, &QObject::deleteLater);
    shown->popup(at);
    return shown;
}

}  // namespace quorlen::PopupMenu
