#pragma once

#include "Snapshot/FileFocusFacts.h"
#include "Snapshot/IndexedItem.h"
#include "Tags/TagExtractor.h"

#include <QString>

namespace quorlen {

// The synthetic item that stands for a focus block in lists and queues: an open "#focus" line
// whose anchor heading names the block, carrying the block's facts.
inline IndexedItem focusBlockItem(const QString& root, const QString& path, qsizetype line,
                                  const QString& heading, FileFocusFacts facts)
{
    IndexedItem indexed;
    indexed.root = root;
    Item& item = indexed.item;
    item.path = path;
    item.line = line;
    item.text = QStringLiteral("#focus");
    item.kind = ItemKind::todo;
    item.status = ItemStatus::open;
    item.source = ItemSource::taggedLine();
    item.form = ItemForm::line;
    item.tags = TagExtractor::tags(item.text);
    item.anchor.path = path;
    item.anchor.text = item.text;
    item.anchor.heading = heading;
    item.anchor.neighbours = 0;
    indexed.fileFocus = std::move(facts);
    return indexed;
}

}  // namespace quorlen
