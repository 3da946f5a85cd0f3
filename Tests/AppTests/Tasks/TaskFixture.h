/*
 * Builds small task lists in memory for the tests: items go into sections, and sections into
 * groups. All three use the root "r", so a test that names a row or file itself must use
 * RootPath{"r", path} to get an equal key.
 */
#pragma once

#include "TaskList/TaskList.h"

#include <QString>
#include <QStringList>

namespace quorlen::support {

// A task of the folder "r" with its own and inherited tags; its anchor text is its text.
inline IndexedItem task(const QString& path, qsizetype line, const QString& text,
                        const QStringList& tags = {}, const QStringList& inherited = {},
                        ItemKind kind = ItemKind::todo, ItemStatus status = ItemStatus::open)
{
    IndexedItem made;
    made.root = QStringLiteral("r");
    made.item.path = path;
    made.item.line = line;
    made.item.text = text;
    made.item.kind = kind;
    made.item.status = status;
    for (const QString& tag : tags) made.item.tags.push_back(Tag{tag, {}});
    for (const QString& tag : inherited) made.item.inheritedTags.push_back(Tag{tag, {}});
    // The anchor repeats the path and text, so a changed text here also changes the anchor, as an
    // edited line would.
    made.item.anchor.path = path;
    made.item.anchor.text = text;
    return made;
}

inline TaskList::Section section(const QString& title, const QString& path,
                                 std::vector<IndexedItem> rows)
{
    TaskList::Section made;
    made.title = title;
    made.file = RootPath{QStringLiteral("r"), path};
    made.source = path;
    // The rows were taken by value, so they can be moved out of the parameter.
    for (IndexedItem& row : rows) made.rows.emplace_back(std::move(row));
    return made;
}

inline TaskList::Group group(const QString& project, std::vector<TaskList::Section> sections)
{
    TaskList::Group made;
    made.title = project;
    made.project = RootPath{QStringLiteral("r"), project};
    made.sections = std::move(sections);
    return made;
}

}  // namespace quorlen::support
