#pragma once

#include "Model/BoxedOptional.h"
#include "Model/Item.h"
#include "Paths/RootPath.h"
#include "Snapshot/FileFocusFacts.h"
#include "Store/DoneSeenRecord.h"
#include "Store/IdeaSeenRecord.h"
#include "Store/OptionalDateTime.h"
#include "Store/SharedOptional.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <span>

namespace quorlen {

// One item with the facts the index keeps about it.
struct IndexedItem {
    QString root;
    Item item;
    // The same for every item of a file: one value its items share.
    SharedOptional<RootPath> project;
    OptionalDateTime doneSince;
    OptionalDateTime ideaSince;
    OptionalDateTime openSince;
    OptionalDateTime seenSince;
    // The flags side by side, so that they share one word rather than padding one each.
    bool doneBeforeFirstRead = false;
    bool squashed = false;
    bool staleSquashed = false;
    // Only the task lists' synthetic focus items have it: boxed, so that the many items
    // without it carry a pointer rather than room for it.
    BoxedOptional<FileFocusFacts> fileFocus;

    // The key the store keeps an open item's seen mark and squash choice under (with its
    // file); the same helper the store writes them with.
    static QString openKey(const Anchor& anchor);

    // The item with its dates and flags from its seen record: a done item's record is found by
    // its anchor, an open item's by its file and `openKey`. The caller passes the record it
    // found (or none); a record of the wrong kind for the item's status is ignored.
    static IndexedItem make(QString root, Item item, SharedOptional<RootPath> project,
                            const std::optional<DoneSeenRecord>& done,
                            const std::optional<IdeaSeenRecord>& seen);

    // Lets equal texts of one file's items share one copy: the folder, the project, the file's path
    // (the items' and their anchors'), sections and headings, and tag texts; an anchor's text that
    // its line holds views the line. Nothing read changes; a snapshot's many items just hold each
    // such text once per file rather than once each.
    static void shareWithin(std::span<IndexedItem> run);

    bool operator==(const IndexedItem&) const = default;
};

}  // namespace quorlen
