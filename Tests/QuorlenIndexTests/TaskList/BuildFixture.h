/*
 * Builds indexed items in chosen states and writes a TaskList out as plain text, so that a whole
 * list can be compared with one string. The item helpers take an item by value, change it and hand
 * it back, so they can be nested around one another. The writer only reads the list, puts its
 * parts in a fixed order and leaves out those that are empty or unset.
 */
#pragma once

#include "Snapshot/IndexSnapshot.h"
#include "Support/FixedClock.h"
#include "TaskList/TaskList.h"
#include "TaskList/TaskListFixture.h"

#include <QStringList>

#include <algorithm>

namespace quorlen::build_fixture {

using namespace quorlen::tasklist_fixture;

// The month is fixed to March 2026 and the zone to UTC, so at(7, 9, 30) is 2026-03-07 09:30:00
// whatever zone the machine is in.
inline QDateTime at(int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second), QTimeZone::utc());
}

inline IndexedItem opened(IndexedItem item, const QDateTime& since)
{
    item.openSince = since;
    return item;
}

inline IndexedItem finishedAt(IndexedItem item, const QDateTime& since)
{
    // The time is set after this call, so the given moment stands whatever the call itself leaves
    // in doneSince.
    item = done(std::move(item));
    item.doneSince = since;
    return item;
}

inline IndexedItem idea(IndexedItem item)
{
    item.item.kind = ItemKind::idea;
    return item;
}

// A list as lines of text: the focus, queue and offer, each group with its sections and rows,
// the folds, the budget and the next clear time.
inline QString render(const TaskList& list)
{
    // Rows are named by their anchor text alone, so two items with the same text look the same in
    // the output; give items distinct texts where the difference matters.
    const auto text = [](const IndexedItem& item) { return item.item.anchor.text; };
    const auto texts = [&](const auto& items) {
        QStringList out;
        for (const IndexedItem& item : items) out << text(item);
        return out.join(u", ");
    };
    // A QSet has no fixed order of iteration, so the texts are sorted to keep the output the same
    // from run to run.
    const auto keys = [](const QSet<TaskList::Key>& set) {
        QStringList out;
        for (const TaskList::Key& key : set) out << key.text;
        std::sort(out.begin(), out.end());
        return out.join(u", ");
    };
    QStringList out;
    if (list.focus)
        out << QStringLiteral("focus ") + text(*list.focus) + QStringLiteral(" in ") +
                   list.focusGroup.value_or(QStringLiteral("-"));
    if (!list.queue.empty()) out << QStringLiteral("queue ") + texts(list.queue);
    // A missing candidate is written as "-". An offer with none, the failed tests a and b, and the
    // group g reads "offer - failed a+b in g".
    if (list.offer)
        out << QStringLiteral("offer ") +
                   (list.offer->candidate ? text(*list.offer->candidate) : QStringLiteral("-")) +
                   (list.offer->failed
                        ? QStringLiteral(" failed ") + list.offer->failed->tests.join(u'+')
                        : QString()) +
                   QStringLiteral(" in ") + list.offer->group;
    // Groups, sections and rows keep the list's own order, so a change of order alone also changes
    // the text.
    for (const TaskList::Group& group : list.groups) {
        QString line = QStringLiteral("group ") + group.id();
        if (group.held) line += QStringLiteral(" held ") + QString::number(group.held);
        if (group.opened) line += QStringLiteral(" opened");
        if (group.focus) line += QStringLiteral(" focus ") + text(*group.focus);
        out << line;
        for (const TaskList::Section& section : group.sections) {
            QString rows =
                QStringLiteral("  ") + section.title + QStringLiteral(": ") + texts(section.rows);
            // Finished rows held by a section follow its rows on the same line, while those held
            // by the group get a line of their own after its sections.
            if (!section.heldFinished().empty())
                rows += QStringLiteral(" | held ") + texts(section.heldFinished());
            out << rows;
        }
        if (!group.heldFinished.empty())
            out << QStringLiteral("  held ") + texts(group.heldFinished);
    }
    // Either kind of fold brings out the line. With three folded rows and no folded group the
    // joined names are empty, which leaves two spaces: "folded  rows 3".
    if (list.foldedRows || !list.foldedGroups.isEmpty())
        out << QStringLiteral("folded ") + list.foldedGroups.join(u", ") +
                   QStringLiteral(" rows ") + QString::number(list.foldedRows);
    if (!list.foldedFinished.empty())
        out << QStringLiteral("folded finished ") + texts(list.foldedFinished);
    if (!list.budgeted.isEmpty()) out << QStringLiteral("budgeted ") + keys(list.budgeted);
    if (!list.heldBack.isEmpty()) out << QStringLiteral("held back ") + keys(list.heldBack);
    if (list.filledFromRecent) out << QStringLiteral("filled");
    // Only the day of the month and the time are written, such as "07 09:30:00", so moments in
    // different months can read alike.
    if (list.nextClear)
        out << QStringLiteral("next clear ") +
                   list.nextClear->toString(QStringLiteral("dd HH:mm:ss"));
    return out.join(u'\n');
}

}  // namespace quorlen::build_fixture
