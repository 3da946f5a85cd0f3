#pragma once

#include "Model/FriendlyDate.h"
#include "Snapshot/IndexedItem.h"

#include <QDateTime>
#include <QString>

namespace quorlen {

// The texts of a focus's detail page that are worked out, not drawn: pure functions.
struct FocusDetailText {
    // How long the focus has been the focus: "Today", "Yesterday", or the day it started (with
    // its year) and the number of days. Days are counted on the calendar, so a day that is 23
    // or 25 hours long around a clock change still counts as one.
    static QString sinceText(const QDateTime& since, const QDateTime& now,
                             const FriendlyDate& dates);
    // The folded details line: a project's open tasks and files, the #p0 block's progress, or
    // the file's name with its progress.
    static QString metaSummary(const IndexedItem& item, qsizetype done, qsizetype total);
};

}  // namespace quorlen
