#pragma once

#include "Model/Item.h"
#include "Paths/RootPath.h"
#include "Snapshot/IndexedItem.h"
#include "TaskList/PlainOrder.h"

#include <QString>
#include <QStringView>

namespace quorlen {

// Small facts about rows that several task-list operations share.
namespace RowFacts {

// The priority a row sorts by: its own tags' priority, else its inherited tags', as 0 to 4;
// 5 (after every #p4) with neither.
inline int priorityRank(const IndexedItem& row)
{
    const std::optional<Priority> priority = row.item.priority();
    return priority ? priority->toRaw() : 5;
}

inline RootPath file(const IndexedItem& row)
{
    return {row.root, row.item.path};
}

inline bool inFile(const IndexedItem& row, const RootPath& file)
{
    return row.root == file.root && row.item.path == file.path;
}

inline bool isTaggedHeading(const IndexedItem& row)
{
    return row.item.source.kind == ItemSource::Kind::taggedHeading;
}

inline bool isTaskOrBug(const IndexedItem& row)
{
    return row.item.kind == ItemKind::todo || row.item.kind == ItemKind::bug;
}

// The last "/"-component of the row's path.
inline QString fileName(QStringView path)
{
    return path.sliced(path.lastIndexOf(u'/') + 1).toString();
}

// Document order: root id, then path (plain order), then line.
inline bool placeLess(const IndexedItem& a, const IndexedItem& b)
{
    return PlainOrder::byFile(a, b);
}

}  // namespace RowFacts
}  // namespace quorlen
