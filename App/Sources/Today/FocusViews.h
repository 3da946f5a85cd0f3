#pragma once

#include "Rows/RefusalText.h"
#include "Snapshot/IndexedItem.h"
#include "Tasks/TasksFocus.h"

#include <QWidget>

#include <functional>
#include <memory>

class QMenu;

namespace quorlen {

// The views the focus lead and the #p0 card show that other parts of the Today page make: the
// slim focus line, the stack box, the tick-all question, the focus menu's entries, the refusal
// line, the block placement question and the #p0 card's task rows. A factory left empty leaves
// its view out.
struct FocusViews {
    using Action = std::function<void()>;

    // The one- or two-line focus line, dimmed while peeking, led by `box` (may be null).
    std::function<QWidget*(const IndexedItem& item, bool dim, QWidget* box)> slimFocus;
    // The box of a focus that stands for many tasks: its open count and what a click does.
    std::function<QWidget*(qsizetype open, Action action)> stackBox;
    std::function<QWidget*(const IndexedItem& item)> tickAllAsk;
    // Adds the focus menu's entries for the item to `menu`.
    std::function<void(QMenu& menu, const IndexedItem& item, Action remove, Action finish)>
        focusMenu;
    std::function<QWidget*(const RefusalText& text)> refusalLine;
    // Where a block focus goes while another focus leads.
    std::function<QWidget*(const TasksFocus::BlockQuestion& question)> blockPlacement;
    // A task row of the #p0 card, drawn with the card's list.
    std::function<QWidget*(const std::shared_ptr<const TaskList>& list, const IndexedItem& item,
                           bool selected)>
        p0Row;
};

}  // namespace quorlen
