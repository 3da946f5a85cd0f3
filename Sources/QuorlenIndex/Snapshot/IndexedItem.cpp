#include "Snapshot/IndexedItem.h"

#include "Store/StoredItem.h"

namespace quorlen {

QString IndexedItem::openKey(const Anchor& anchor)
{
    return StoredItem::seenKey(anchor);
}

IndexedItem IndexedItem::make(QString root, Item item, std::optional<RootPath> project,
                              const std::optional<DoneSeenRecord>& done,
                              const std::optional<IdeaSeenRecord>& seen)
{
    IndexedItem result;
    result.root = std::move(root);
    result.project = std::move(project);
    if (item.isDone()) {
        if (done) {
            result.doneSince = done->firstSeen;
            result.doneBeforeFirstRead = done->onFirstRead;
            result.squashed = done->squashed;
        }
    } else if (seen) {
        result.seenSince = seen->firstSeen;
        if (!seen->onFirstRead) result.openSince = seen->firstSeen;
        if (item.kind == ItemKind::idea) result.ideaSince = result.openSince;
        result.staleSquashed = seen->staleSquashed;
    }
    result.item = std::move(item);
    return result;
}

}  // namespace quorlen
