#pragma once

#include "Model/SnoozeDay.h"
#include "Rows/RefusalText.h"
#include "Snapshot/IndexedItem.h"

#include <QMenu>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace quorlen {

// The views a task row shows that other parts of the lists make: the item menu, the snooze
// menu and date picker, the open-with entries, the refusal line and the focus pieces. A
// factory left empty leaves its view out.
struct TaskRowViews {
    using Action = std::function<void()>;

    // The row's context menu: the item, the home group's focus and the tick.
    std::function<std::unique_ptr<QMenu>(const IndexedItem& item,
                                         const std::optional<IndexedItem>& focus, Action toggle)>
        itemMenu;
    // The snooze choices: `snooze` with a day (none: snoozed with no date), `pickDate` opens
    // the date picker.
    std::function<std::unique_ptr<QMenu>(std::function<void(std::optional<SnoozeDay>)> snooze,
                                         Action pickDate)>
        snoozeMenu;
    // The date picker, a popup; `done` gets the day picked, or none when dismissed without one.
    std::function<QWidget*(std::function<void(std::optional<SnoozeDay>)> done)> snoozeDatePicker;
    // Adds the "Open With" submenu of a file to a menu.
    std::function<void(QMenu& menu, const QUrl& url)> openWith;
    // Shows a file in the file manager.
    std::function<void(const QUrl& url)> showInFileManager;
    // The line under a row whose last write was refused.
    std::function<QWidget*(const RefusalText& text)> refusalLine;
    // The question where a new focus goes, under the row that asked.
    std::function<QWidget*(const IndexedItem& item, const IndexedItem& current)> focusPlacement;
    // The line naming a #p0 row's file and line, which opens it.
    std::function<QWidget*(const IndexedItem& item)> cardSource;
};

}  // namespace quorlen
