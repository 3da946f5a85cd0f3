/*
 * Makes a page from its factory, or an empty widget when it gives none.
 */
#include "Panel/PanelPages.h"

namespace quorlen {

QWidget* PanelPages::make(const Page& page, QWidget* parent)
{
    if (page)
        if (QWidget* made = page(parent)) return made;
    return new QWidget(parent);
}

}  // namespace quorlen
