#pragma once

#include "Model/BoxedOptional.h"
#include "Paths/RootPath.h"
#include "Snapshot/IndexedItem.h"
#include "TaskList/TaskListSectionExtras.h"
#include "TaskList/TaskListSharedItem.h"

#include <QSet>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace quorlen {

// One section of a group: a plan file with its phases, the lines pulled in by a tag, or the
// part of a file under one heading. The task lists call it `TaskList::Section`.
//
// A list of all tasks holds tens of thousands of these, nearly all without a plan, a tests
// tally, a focus heading, folded or held rows: those live in one boxed side record, read
// through the accessors below (an empty value when the section has none) and written through
// `extras()`, so that each section without any carries a pointer rather than room for them.
struct TaskListSection {
    using Extras = TaskListSectionExtras;

    QString title;
    RootPath file;
    QString source;              // the file as shown within the group's project
    TaskListSharedItem heading;  // the tagged heading item, when it has one
    std::vector<TaskListSharedItem> rows;
    bool showsSources = false;  // the section of tagged lines

    const std::optional<std::vector<Plan::Phase>>& phases() const { return read().phases; }
    const std::optional<qsizetype>& currentPhase() const { return read().currentPhase; }
    const QSet<qsizetype>& openPhases() const { return read().openPhases; }
    const QSet<qsizetype>& focusedPhases() const { return read().focusedPhases; }
    const std::vector<TaskListSharedItem>& folded() const { return read().folded; }
    const QSet<qsizetype>& justFinished() const { return read().justFinished; }
    const std::optional<TestTally>& tally() const { return read().tally; }
    const std::optional<SectionFocus::Heading>& block() const { return read().block; }
    const std::vector<TaskListSharedItem>& heldFinished() const { return read().heldFinished; }
    // The side record, made for the section when it has none yet.
    Extras& extras()
    {
        if (!m_extras) m_extras.emplace();
        return *m_extras;
    }
    bool hasExtras() const { return m_extras.has_value(); }
    // Sets one field of the side record; an empty value leaves a section without one as it is.
    template <class Field, class Value>
    void set(Field Extras::*field, Value&& value)
    {
        if (!m_extras && isEmpty(value)) return;
        extras().*field = std::forward<Value>(value);
    }

    // "plan#<root>/<path>" for a plan, "tagged#<title>" for tagged lines, else
    // "<root>/<path>#<heading line or -1>#<title>".
    QString id() const;
    // It has a heading item and rows, and every row is done.
    bool isDone() const;
    // The done rows in row order, then the held ones.
    std::vector<TaskListSharedItem> finished() const;
    // The index of the phase the item lies in: the last phase at or above its line. Absent
    // without phases, for another file, or above the first phase.
    std::optional<qsizetype> phase(const IndexedItem& item) const;

    // A section whose side record holds nothing equals one without.
    bool operator==(const TaskListSection& other) const
    {
        return title == other.title && file == other.file && source == other.source &&
               heading == other.heading && rows == other.rows &&
               showsSources == other.showsSources && read() == other.read();
    }

private:
    template <class T>
    static bool isEmpty(const std::optional<T>& value)
    {
        return !value;
    }
    template <class T>
    static bool isEmpty(const T& value)
    {
        return value.empty();
    }
    const Extras& read() const
    {
        static const Extras none;
        return m_extras ? *m_extras : none;
    }

    BoxedOptional<Extras> m_extras;
};

}  // namespace quorlen
