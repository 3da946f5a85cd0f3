/*
 * Turns lines of text or bare values into IndexedItem rows, and flattens lists of rows or sections
 * back into strings, so a test can compare a whole result as one QStringList. Rows come either
 * from the real DocumentParser or by hand through support::TestItem. The helpers share no state,
 * and the two one-argument checks can be passed where a filter over rows is wanted.
 */
#pragma once

#include "IndexSupport/TestItem.h"
#include "Parsers/DocumentParser.h"
#include "Snapshot/IndexedItem.h"
#include "Support/Printers.h"
#include "TaskList/TaskList.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace quorlen::list_fixture {

// The items a file of these lines holds, as the index keeps them.
inline std::vector<IndexedItem> read(const QString& root, const QString& path,
                                     const QStringList& lines,
                                     std::optional<RootPath> project = std::nullopt,
                                     std::optional<Plan>* plan = nullptr)
{
    const ParsedDocument parsed = DocumentParser::parse(lines.join(u'\n'), path, {}, {});
    // Replaces what the caller's optional held before, so one variable can serve several reads.
    if (plan) *plan = parsed.plan;
    std::vector<IndexedItem> items;
    for (const Item& item : parsed.items) {
        IndexedItem indexed;
        indexed.root = root;
        indexed.item = item;
        indexed.project = project;
        items.push_back(indexed);
    }
    return items;
}

// A hand-made row: a task (or other kind) at a line of a file.
inline IndexedItem row(const QString& root, const QString& path, qsizetype line,
                       const QString& text, ItemKind kind = ItemKind::todo,
                       ItemStatus status = ItemStatus::open)
{
    return support::TestItem(root, path, text).line(line).kind(kind).status(status);
}

inline Tag tag(const QString& raw)
{
    return Tag{raw, {}};
}

// The default type lets a braced list be passed, from which a template parameter cannot be
// deduced. Other ranges work when their elements convert to const IndexedItem&, as a section's
// rows do.
template <class Rows = std::vector<IndexedItem>>
QStringList texts(const Rows& rows)
{
    QStringList result;
    for (const IndexedItem& indexed : rows) result << indexed.item.displayText();
    return result;
}

inline QStringList titles(const std::vector<TaskList::Section>& sections)
{
    QStringList result;
    for (const TaskList::Section& section : sections) result << section.title;
    return result;
}

inline bool everything(const IndexedItem&)
{
    return true;
}

inline bool open(const IndexedItem& indexed)
{
    return indexed.item.status == ItemStatus::open;
}

}  // namespace quorlen::list_fixture
