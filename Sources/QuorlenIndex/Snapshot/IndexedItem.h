#pragma once

#include "Model/Item.h"
#include "Paths/RootPath.h"
#include "Snapshot/FileFocusFacts.h"
#include "Store/DoneSeenRecord.h"
#include "Store/IdeaSeenRecord.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace quorlen {

// One item with the facts the index keeps about it.
struct IndexedItem {
    QString root;
    Item item;
    std::optional<RootPath> project;
    std::optional<QDateTime> doneSince;
    bool doneBeforeFirstRead = false;
    bool squashed = false;
    std::optional<QDateTime> ideaSince;
    std::optional<QDateTime> openSince;
    std::optional<QDateTime> seenSince;
    bool staleSquashed = false;
    std::optional<FileFocusFacts> fileFocus;

    // The key the store keeps an open item's seen mark and squash choice under (with its
    // file); the same helper the store writes them with.
    static QString openKey(const Anchor& anchor);

    // The item with its dates and flags from its seen record: a done item's record is found by
    // its anchor, an open item's by its file and `openKey`. The caller passes the record it
    // found (or none); a record of the wrong kind for the item's status is ignored.
    static IndexedItem make(QString root, Item item, std::optional<RootPath> project,
                            const std::optional<DoneSeenRecord>& done,
                            const std::optional<IdeaSeenRecord>& seen);

    bool operator==(const IndexedItem&) const = default;
};

}  // namespace quorlen
