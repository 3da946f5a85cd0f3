#include "TaskRows/TaskLines.h"

#include <QHashFunctions>

namespace quorlen {

bool TaskLines::Of::operator==(const Of& other) const
{
    if (kind != other.kind) return false;
    switch (kind) {
        case Kind::quiet:
        case Kind::budget:
            return true;
        case Kind::header:
        case Kind::more:
        case Kind::snoozed:
            return group == other.group;
        case Kind::section:
            return group == other.group && section == other.section;
        case Kind::row:
            return row == other.row;
    }
    return false;
}

size_t TaskLines::Of::hash() const
{
    // Every part hashed with one nonzero seed: Qt's fast hash of longer texts needs one, and
    // qHashMulti would hash the parts without it.
    const size_t seed = QHashSeed::globalSeed() | 1;
    size_t hash = ::qHash(int(kind), seed);
    const auto add = [&](size_t part) { hash ^= part + 0x9e3779b9 + (hash << 6) + (hash >> 2); };
    switch (kind) {
        case Kind::quiet:
        case Kind::budget:
            break;
        case Kind::header:
        case Kind::more:
        case Kind::snoozed:
            add(qHash(group, seed));
            break;
        case Kind::section:
            add(qHash(group, seed));
            add(qHash(section, seed));
            break;
        case Kind::row:
            add(qHash(row.group, seed));
            add(qHash(row.file.root, seed));
            add(qHash(row.file.path, seed));
            add(::qHash(row.line, seed));
            break;
    }
    return hash;
}

const TaskLines::ID& TaskLines::ID::quiet()
{
    static const ID id(Of::quiet());
    return id;
}

const TaskLines::ID& TaskLines::ID::budget()
{
    static const ID id(Of::budget());
    return id;
}

TaskLines::TaskLines(const TaskList& list)
{
    using Case = Kind::Case;
    const auto fold = [&](Case is) {
        m_lines.push_back(Line{is == Case::quiet ? ID::quiet() : ID::budget(),
                               Kind{is, nullptr, nullptr, 0, nullptr}, false, true, false, false});
    };
    // One pass that only appends: room for every line is made first.
    size_t count = 2;
    for (const TaskList::Group& group : list.groups) {
        count += 3 + group.sections.size();
        for (const TaskList::Section& section : group.sections) count += section.rows.size();
    }
    m_lines.reserve(count);
    for (const TaskList::Group& group : list.groups) {
        const QString groupID = group.id();
        if (list.firstQuietGroup && *list.firstQuietGroup == groupID) fold(Case::quiet);
        if (list.firstFoldedGroup && *list.firstFoldedGroup == groupID) fold(Case::budget);
        m_lines.push_back(Line{ID(Of::header(groupID)),
                               Kind{Case::header, &group, nullptr, 0, nullptr}, false, true, false,
                               false});
        for (qsizetype k = 0; k < qsizetype(group.sections.size()); ++k) {
            const TaskList::Section& section = group.sections[size_t(k)];
            // A plan section draws its own rows inside its section line.
            const bool listsRows = !section.phases && !section.rows.empty();
            m_lines.push_back(Line{ID(Of::sectionOf(groupID, section.id())),
                                   Kind{Case::section, &group, &section, k, nullptr}, false, false,
                                   !listsRows, false});
            if (listsRows) {
                for (const TaskList::SharedItem& row : section.rows) {
                    const IndexedItem& item = row.get();
                    m_lines.push_back(Line{
                        ID(Of::rowOf(TasksRow{groupID, RootPath{item.root, item.item.path},
                                              item.item.line})),
                        Kind{Case::row, &group, &section, 0, &item}, false, false, false, false});
                }
            }
            m_lines.back().endsSection = true;
        }
        if (!group.snoozed.empty())
            m_lines.push_back(Line{ID(Of::snoozed(groupID)),
                                   Kind{Case::snoozed, &group, nullptr, 0, nullptr}, false, false,
                                   false, false});
        if (group.held > 0)
            m_lines.push_back(Line{ID(Of::more(groupID)),
                                   Kind{Case::more, &group, nullptr, 0, nullptr}, false, false,
                                   false, false});
        m_lines.back().endsGroup = true;
    }
    if (list.quietGroups > 0 && !list.firstQuietGroup) fold(Case::quiet);
    if (!list.foldedGroups.isEmpty() && !list.firstFoldedGroup) fold(Case::budget);
    if (!m_lines.empty()) m_lines.front().isFirst = true;
}

}  // namespace quorlen
