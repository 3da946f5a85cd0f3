#pragma once

#include "TaskList/TaskList.h"
#include "Tasks/ListQueries.h"

#include <memory>
#include <vector>

namespace quorlen {

// The rows the keys walk, walked once per list on screen: a list of tens of thousands of rows
// is not walked again for every key and every look for the selection in it. The lists of the
// last few views asked about are kept together, so a key that the Today and Tasks pages both
// follow walks neither list again.
class KeyRowsIndex {
public:
    using Rows = std::vector<ListQueries::GroupRow>;
    // How many lists' rows are kept, the latest asked first.
    static constexpr size_t keptLists = 4;

    // The rows of `list`. They are kept for the next ask when `shared` holds `list` itself, and
    // given again only while that list is alive: the rows point into it.
    std::shared_ptr<const Rows> rows(const TaskList& list,
                                     const std::shared_ptr<const TaskList>& shared);

private:
    struct Kept {
        std::weak_ptr<const TaskList> list;
        std::shared_ptr<const Rows> rows;
    };
    std::vector<Kept> m_kept;
};

}  // namespace quorlen
