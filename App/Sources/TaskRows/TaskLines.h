#pragma once

#include "TaskList/TaskList.h"
#include "Tasks/TasksRow.h"

#include <QString>

#include <optional>
#include <vector>

namespace quorlen {

// A built list flattened into the lines the Today and Tasks tabs draw, each with an identity
// that survives rebuilding the list from changed data, and the marks that tell a line which
// slice of its group's card and section block it draws. The lines point into the list, which
// must outlive them.
class TaskLines {
public:
    // What a line is, as its identity knows it.
    struct Of {
        // In this order: the ordinal goes into the hash.
        enum class Kind { quiet, budget, header, section, row, more, snoozed };
        Kind kind = Kind::quiet;
        QString group;    // header, section, more, snoozed
        QString section;  // section
        TasksRow row;     // row

        static Of quiet() { return {Kind::quiet, {}, {}, {}}; }
        static Of budget() { return {Kind::budget, {}, {}, {}}; }
        static Of header(QString group) { return {Kind::header, std::move(group), {}, {}}; }
        static Of sectionOf(QString group, QString section)
        {
            return {Kind::section, std::move(group), std::move(section), {}};
        }
        static Of rowOf(TasksRow row) { return {Kind::row, {}, {}, std::move(row)}; }
        static Of more(QString group) { return {Kind::more, std::move(group), {}, {}}; }
        static Of snoozed(QString group) { return {Kind::snoozed, std::move(group), {}, {}}; }

        bool operator==(const Of& other) const;
        // The ordinal, then the payload fields in order.
        size_t hash() const;
    };

    // A line's identity: what it is, with the hash of that worked out once, when first asked
    // for. A long list makes tens of thousands of lines on every draw and hashes few of them.
    class ID {
    public:
        explicit ID(Of of) : m_of(std::move(of)) {}
        // The shared identities of every quiet and every budget line.
        static const ID& quiet();
        static const ID& budget();

        const Of& of() const { return m_of; }
        size_t hash() const
        {
            if (!m_hash) m_hash = m_of.hash();
            return *m_hash;
        }

        // Known unequal hashes decide at once; otherwise the kinds and then the texts do.
        bool operator==(const ID& other) const
        {
            if (m_hash && other.m_hash && *m_hash != *other.m_hash) return false;
            return m_of == other.m_of;
        }

    private:
        Of m_of;
        mutable std::optional<size_t> m_hash;
    };

    struct Kind {
        enum class Case { header, section, row, more, snoozed, quiet, budget };
        Case is = Case::quiet;
        const TaskList::Group* group = nullptr;      // all but quiet and budget
        const TaskList::Section* section = nullptr;  // section, row
        qsizetype index = 0;                         // section: its index in the group
        const IndexedItem* item = nullptr;           // row
    };

    struct Line {
        ID id;
        Kind kind;
        bool isFirst = false;
        bool leadsGroup = false;
        bool endsSection = false;
        bool endsGroup = false;
    };

    explicit TaskLines(const TaskList& list);
    // Only the first `until` lines: a view that draws a part of a long list flattens only
    // that part. `more()` tells whether the list goes on.
    TaskLines(const TaskList& list, qsizetype until);

    const std::vector<Line>& lines() const { return m_lines; }
    // Whether the list has lines past those made.
    bool more() const { return m_more; }
    // The place of the line with this identity among all the list's lines, found without
    // making them; none when no line has it.
    static std::optional<qsizetype> indexOf(const TaskList& list, const ID& id);

    // Whether two lines of one identity, from two builds of a list (`a` of `from`, `b` of
    // `to`), are drawn alike from the list: the same slice marks and the same data under them.
    // A header reads its whole group, so any change in the group draws it again; a section
    // heading reads its section and the group's own fields; a row reads its item and whether
    // its section shows sources.
    static bool drawnAlike(const Line& a, const TaskList& from, const Line& b, const TaskList& to);
    // Whether two lines are the same line in the same place of their card: one kind, one
    // identity and the same slice marks, whatever the data under them.
    static bool placedAlike(const Line& a, const Line& b);

private:
    std::vector<Line> m_lines;
    bool m_more = false;
};

// Feeds only the stored hash into the container's hasher.
inline size_t qHash(const TaskLines::ID& id, size_t seed = 0) noexcept
{
    return ::qHash(id.hash(), seed);
}

}  // namespace quorlen
