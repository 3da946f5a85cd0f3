#pragma once

#include <QUrl>

class QMenu;

namespace quorlen {

class ItemActions;

// The "Open With" submenu: the applications that can open a file, its default application first
// and set apart from the others by a divider; each opens the file when chosen.
class OpenWithMenu {
public:
    OpenWithMenu(QUrl url, ItemActions& opener);

    // Adds the submenu to the end of `menu` and returns it.
    QMenu* addTo(QMenu& menu) const;

private:
    QUrl m_url;
    ItemActions& m_opener;
};

}  // namespace quorlen
