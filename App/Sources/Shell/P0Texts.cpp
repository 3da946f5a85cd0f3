#include "Shell/P0Texts.h"

#include "Panel/StatusItemText.h"
#include "Snapshot/IndexSnapshot.h"
#include "TaskList/TaskList.h"

namespace quorlen {

QStringList P0Texts::of(const IndexSnapshot& snapshot, const Clock& clock, const Calendar& calendar)
{
    QStringList texts;
    for (const IndexedItem& indexed : TaskList::p0s(snapshot, clock, calendar))
        if (indexed.item.kind == ItemKind::todo || indexed.item.kind == ItemKind::bug)
            texts << StatusItemText::p0Line(indexed.item.displayText());
    return texts;
}

}  // namespace quorlen
