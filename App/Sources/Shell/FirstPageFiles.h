#pragma once

#include "Model/Calendar.h"
#include "Paths/RootPath.h"
#include "Snapshot/IndexSnapshot.h"
#include "TaskList/TaskList.h"

#include <QDateTime>

#include <vector>

namespace quorlen {

// Which files the first screen of a list draws from: the files of its focus, its #p0 rows, its
// queue and its groups' rows in the order the page shows them, up to `rows` rows. These are
// the files the page kept for the next launch holds, so that its first screen, drawn from
// them alone, shows what the whole index would.
struct FirstPageFiles {
    // The rows a first screen can show, with room to spare.
    static constexpr qsizetype screenRows = 80;

    // Each file once, in the order first met.
    static std::vector<RootPath> of(const TaskList& list, qsizetype rows);
    // The files of several lists, each once, in the order first met.
    static std::vector<RootPath> of(const std::vector<const TaskList*>& lists, qsizetype rows);
    // The files of the Today list and the list of all tasks as a first launch builds them
    // over `snapshot` at `now`, for a writer of the index that shows no lists of its own.
    static std::vector<RootPath> of(const IndexSnapshot& snapshot, const QDateTime& now,
                                    const Calendar& calendar, qsizetype rows);
};

}  // namespace quorlen
