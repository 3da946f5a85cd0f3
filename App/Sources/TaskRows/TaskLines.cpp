/*
 * Turns a built task list into one flat sequence of lines and gives each line an identity by which
 * it can be found again after the list is rebuilt. The constructor walks groups, sections and rows
 * once, storing pointers into the list beside marks for where a card or section block ends. Two
 * other walks, one counting lines and one looking up a line's position, skip the building and must
 * visit the same things in the same order as the constructor. The comparisons then tell whether a
 * line from an old build can stand for its counterpart in a new one.
 */
#include "TaskRows/TaskLines.h"

#include <QHashFunctions>

namespace quorlen {

// Compares just the fields the kind uses, so whatever sits in the others has no effect. A field
// compared here and the parts fed to hash() have to stay in step, or equal identities could hash
// apart.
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
    // Starting from the kind separates the header, more and snoozed lines of one group, which
    // share the same group text.
    size_t hash = ::qHash(int(kind), seed);
    // The shifts of the running value make the result depend on order, so swapping the group and
    // section texts gives a different hash.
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

bool TaskLines::placedAlike(const Line& a, const Line& b)
{
    return a.kind.is == b.kind.is && a.id == b.id && a.isFirst == b.isFirst &&
           a.leadsGroup == b.leadsGroup && a.endsSection == b.endsSection &&
           a.endsGroup == b.endsGroup;
}

// Reads through the pointers of both lines, so both lists must still be alive. The placedAlike
// check comes first because it guarantees equal kinds, and with them that the same pointers are
// set on both sides.
bool TaskLines::drawnAlike(const Line& a, const TaskList& from, const Line& b, const TaskList& to)
{
    if (!placedAlike(a, b)) return false;
    const Kind& x = a.kind;
    const Kind& y = b.kind;
    switch (x.is) {
        case Kind::Case::header:
            return *x.group == *y.group;
        case Kind::Case::section: {
            // A section heading reads its own section and what heads its group; of the group's
            // focus only which item it is (its focus actions put that one behind), not its
            // counts, which move with every tick in the group.
            const auto& was = x.group->focus;
            const auto& now = y.group->focus;
            // Once both sides agree on having a focus, an empty `was` means `now` is empty too,
            // and neither is dereferenced.
            const bool sameFocus = was.has_value() == now.has_value() &&
                                   (!was || TaskList::key(*was) == TaskList::key(*now));
            // The index counts as well: a section that moves from place 1 to place 2 in its group
            // is drawn again even with unchanged content.
            return x.index == y.index && *x.section == *y.section &&
                   x.group->title == y.group->title && x.group->project == y.group->project &&
                   x.group->folder == y.group->folder && x.group->health == y.group->health &&
                   x.group->block == y.group->block && sameFocus;
        }
        case Kind::Case::row:
            // Rows carry no index of their own, so a row that merely shifts within its section
            // still compares alike.
            return x.section->showsSources == y.section->showsSources && *x.item == *y.item;
        case Kind::Case::more:
            return x.group->opened == y.group->opened && x.group->held == y.group->held &&
                   x.group->title == y.group->title;
        case Kind::Case::snoozed:
            return x.group->snoozed == y.group->snoozed &&
                   x.group->sections.empty() == y.group->sections.empty();
        case Kind::Case::quiet:
            // What matters is whether the fold stands before some group or at the end, not which
            // group it precedes.
            return from.quietGroups == to.quietGroups &&
                   from.firstQuietGroup.has_value() == to.firstQuietGroup.has_value();
        case Kind::Case::budget:
            return from.foldedRows == to.foldedRows && from.foldedGroups == to.foldedGroups &&
                   from.firstFoldedGroup.has_value() == to.firstFoldedGroup.has_value();
    }
    return false;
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

namespace {

// How many lines the list makes, without making them.
size_t lineCount(const TaskList& list)
{
    // Has to agree with the constructor line for line, since the total decides both the limit and
    // more(). A group with a plan section, a section of 3 rows, some snoozed tasks and held at 5
    // gives 1 + 2 + 3 + 1 + 1 = 8.
    size_t count = 0;
    for (const TaskList::Group& group : list.groups) {
        const QString& id = group.id();
        if (list.firstQuietGroup && *list.firstQuietGroup == id) ++count;
        if (list.firstFoldedGroup && *list.firstFoldedGroup == id) ++count;
        count += 1 + group.sections.size();
        for (const TaskList::Section& section : group.sections)
            if (!section.phases()) count += section.rows.size();
        if (!group.snoozed.empty()) ++count;
        if (group.held > 0) ++count;
    }
    if (list.quietGroups > 0 && !list.firstQuietGroup) ++count;
    if (!list.foldedGroups.isEmpty() && !list.firstFoldedGroup) ++count;
    return count;
}

}  // namespace

TaskLines::TaskLines(const TaskList& list) : TaskLines(list, -1) {}

TaskLines::TaskLines(const TaskList& list, qsizetype until)
{
    using Case = Kind::Case;
    const size_t total = lineCount(list);
    // A negative `until` means no limit, and one past the end is cut to the total. With 10 lines
    // and `until` 4, wanted is 4, made is 5 and more() is true.
    const size_t wanted = until < 0 ? total : std::min(total, size_t(until));
    m_more = wanted < total;
    // One pass that only appends: room for every line is made first. The slice marks of the
    // last line made are those it has in the whole list, so one more line is made and dropped.
    const size_t made = std::min(total, wanted + 1);
    m_lines.reserve(made);
    const auto full = [&] { return m_lines.size() >= made; };
    const auto fold = [&](Case is) {
        m_lines.push_back(Line{is == Case::quiet ? ID::quiet() : ID::budget(),
                               Kind{is, nullptr, nullptr, 0, nullptr}, false, true, false, false});
    };
    for (const TaskList::Group& group : list.groups) {
        if (full()) break;
        const QString groupID = group.id();
        // The quiet fold goes before the budget fold when both name the same group; lookup counts
        // them in this order too.
        if (list.firstQuietGroup && *list.firstQuietGroup == groupID) fold(Case::quiet);
        if (list.firstFoldedGroup && *list.firstFoldedGroup == groupID) fold(Case::budget);
        m_lines.push_back(Line{ID(Of::header(groupID)),
                               Kind{Case::header, &group, nullptr, 0, nullptr}, false, true, false,
                               false});
        for (qsizetype k = 0; k < qsizetype(group.sections.size()) && !full(); ++k) {
            const TaskList::Section& section = group.sections[size_t(k)];
            // A plan section draws its own rows inside its section line.
            const bool listsRows = !section.phases() && !section.rows.empty();
            m_lines.push_back(Line{ID(Of::sectionOf(groupID, section.id())),
                                   Kind{Case::section, &group, &section, k, nullptr}, false, false,
                                   !listsRows, false});
            if (listsRows) {
                for (const TaskList::SharedItem& row : section.rows) {
                    if (full()) break;
                    const IndexedItem& item = row.get();
                    // The identity holds group, root, path and line number, so one item listed
                    // under two groups gives two distinct rows.
                    m_lines.push_back(Line{
                        ID(Of::rowOf(TasksRow{groupID, RootPath{item.root, item.item.path},
                                              item.item.line})),
                        Kind{Case::row, &group, &section, 0, &item}, false, false, false, false});
                }
            }
            // If the row loop stopped early, this marks a line that doesn't really end its
            // section. That line is the extra one past the limit, so the wrong mark goes when it
            // is trimmed.
            m_lines.back().endsSection = true;
        }
        // This and the more line are added without asking full(), so the vector can run past
        // `made`; the final trim removes the surplus.
        if (!group.snoozed.empty())
            m_lines.push_back(Line{ID(Of::snoozed(groupID)),
                                   Kind{Case::snoozed, &group, nullptr, 0, nullptr}, false, false,
                                   false, false});
        if (group.held > 0)
            m_lines.push_back(Line{ID(Of::more(groupID)),
                                   Kind{Case::more, &group, nullptr, 0, nullptr}, false, false,
                                   false, false});
        // Falls on the more line if there is one, else the snoozed line, else the last section's
        // last line, or the header of a group with no sections.
        m_lines.back().endsGroup = true;
    }
    if (!full() && list.quietGroups > 0 && !list.firstQuietGroup) fold(Case::quiet);
    if (!full() && !list.foldedGroups.isEmpty() && !list.firstFoldedGroup) fold(Case::budget);
    if (!m_lines.empty()) m_lines.front().isFirst = true;
    if (m_lines.size() > wanted) m_lines.erase(m_lines.begin() + qsizetype(wanted), m_lines.end());
}

// Counts places instead of building lines. In a first group with no folds before it, the header is
// 0, its first section 1, and that section's second row 3. The result refers to the whole list, so
// it can lie beyond the lines made under a limit.
std::optional<qsizetype> TaskLines::indexOf(const TaskList& list, const ID& id)
{
    const Of& of = id.of();
    qsizetype at = 0;
    for (const TaskList::Group& group : list.groups) {
        const QString groupID = group.id();
        // A row identity keeps its group inside `row` and leaves the outer field empty, hence the
        // two sources.
        const bool inGroup = of.kind != Of::Kind::quiet && of.kind != Of::Kind::budget &&
                             (of.kind == Of::Kind::row ? of.row.group : of.group) == groupID;
        if (list.firstQuietGroup && *list.firstQuietGroup == groupID) {
            if (of.kind == Of::Kind::quiet) return at;
            ++at;
        }
        if (list.firstFoldedGroup && *list.firstFoldedGroup == groupID) {
            if (of.kind == Of::Kind::budget) return at;
            ++at;
        }
        if (inGroup && of.kind == Of::Kind::header) return at;
        ++at;
        for (const TaskList::Section& section : group.sections) {
            if (inGroup && of.kind == Of::Kind::section && section.id() == of.section) return at;
            ++at;
            // Rows of a plan section have no lines, so they neither advance the count nor can be
            // found.
            if (section.phases()) continue;
            if (inGroup && of.kind == Of::Kind::row) {
                for (const TaskList::SharedItem& row : section.rows) {
                    const IndexedItem& item = row.get();
                    // The line number is compared first, which leaves the text comparisons to
                    // items that share it.
                    if (item.item.line == of.row.line && item.item.path == of.row.file.path &&
                        item.root == of.row.file.root)
                        return at;
                    ++at;
                }
            } else {
                // Sections that cannot hold the wanted row are passed over in one addition,
                // without reading their items.
                at += qsizetype(section.rows.size());
            }
        }
        if (!group.snoozed.empty()) {
            if (inGroup && of.kind == Of::Kind::snoozed) return at;
            ++at;
        }
        if (group.held > 0) {
            if (inGroup && of.kind == Of::Kind::more) return at;
            ++at;
        }
    }
    if (list.quietGroups > 0 && !list.firstQuietGroup) {
        if (of.kind == Of::Kind::quiet) return at;
        ++at;
    }
    if (!list.foldedGroups.isEmpty() && !list.firstFoldedGroup && of.kind == Of::Kind::budget)
        return at;
    return std::nullopt;
}

}  // namespace quorlen
