/*
 * Joins the lists of several blocks into one and cuts a single block back out, linked by the
 * `block` each group carries.
 */
#include "TaskList/TaskList.h"

namespace quorlen {

std::optional<TaskList> TaskList::blocks(const std::vector<BlockPart>& parts)
{
    std::optional<TaskList> joined;
    for (const BlockPart& part : parts) {
        // Skipped parts give nothing, not even stamps; if every part is skipped the result is
        // nullopt.
        if (!part.list || part.list->groups.empty()) continue;
        TaskList copy = *part.list;
        if (part.block) {
            for (Group& group : copy.groups) group.block = part.block;
        }
        if (!joined) {
            // The first part used also supplies every field other than groups and stamps.
            joined = std::move(copy);
            continue;
        }
        joined->groups.insert(joined->groups.end(), std::make_move_iterator(copy.groups.begin()),
                              std::make_move_iterator(copy.groups.end()));
        // The earlier block's stamp wins for a row both lists stamp.
        for (auto stamp = copy.stamps.cbegin(); stamp != copy.stamps.cend(); ++stamp) {
            if (!joined->stamps.contains(stamp.key())) joined->stamps.insert(stamp.key(), *stamp);
        }
    }
    return joined;
}

std::optional<TaskList> TaskList::block(const std::optional<QString>& name) const
{
    TaskList narrowed = *this;
    // A nullopt name keeps the groups without a block; stamps of removed groups stay.
    erase_if(narrowed.groups, [&](const Group& group) { return group.block != name; });
    if (narrowed.groups.empty()) return std::nullopt;
    return narrowed;
}

}  // namespace quorlen
