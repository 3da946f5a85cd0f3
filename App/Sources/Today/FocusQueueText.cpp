/*
 * Works out the queue position's text, its spoken form and which arrows can step.
 */
#include "Today/FocusQueueText.h"

namespace quorlen {

std::optional<FocusQueueText> FocusQueueText::make(qsizetype peek, qsizetype count,
                                                   qsizetype queued)
{
    if (count >= 2) {
        // `peek` counts from 0: with 3 entries, peek 1 reads "2 of 3" and steps both ways, while
        // peek 2 reads "3 of 3" and only steps back.
        const QString text = QStringLiteral("%1 of %2").arg(peek + 1).arg(count);
        return FocusQueueText{text, text + QStringLiteral(" in the focus queue"), true, peek != 0,
                              peek < count - 1};
    }
    // Reached with fewer than two entries to step through, so `peek` is ignored and the position
    // is the first.
    if (queued >= 2)
        return FocusQueueText{QStringLiteral("1 of %1").arg(queued),
                              QStringLiteral("First of %1 in the focus queue").arg(queued), false,
                              false, false};
    return std::nullopt;
}

}  // namespace quorlen
