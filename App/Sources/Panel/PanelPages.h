#pragma once

#include "Paths/RootPath.h"

#include <QWidget>

#include <functional>

namespace quorlen {

class PanelState;

// Where the panel view gets the pages of the tabs and the pieces other parts of the app draw:
// the dock panel gives the real ones. Each factory makes a new widget under the parent; one
// that is not given makes an empty widget.
struct PanelPages {
    using Page = std::function<QWidget*(QWidget* parent)>;

    Page tasks;        // the Today and Tasks tabs
    Page posts;        // the Posts tab
    Page clipboard;    // the Clipboard tab
    Page focusDetail;  // an open focus detail
    std::function<QWidget*(const RootPath& project, QWidget* parent)> projectCard;
    Page picker;  // the project picker under the scope title
    Page stripe;  // the colour stripe along the top edge

    static QWidget* make(const Page& page, QWidget* parent);
};

}  // namespace quorlen
