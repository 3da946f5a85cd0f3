#pragma once

#include "TaskList/FocusPrompts.h"
#include "TaskList/TaskListKey.h"

#include <QSet>
#include <QString>

#include <optional>

namespace quorlen {

// Remembers the last `FocusPrompts::saw` of the list builds. Every list request sees the open
// focus keys of its snapshot; while those keys, the kept keys, the day and what `saw` reads of
// the record stay as they were, the answer is the one worked out before, so a request over
// unchanged lines does no work per focus line. The open keys are compared as sets, which is
// immediate for the set the snapshot's facts hand out again.
class FocusPromptsSeen {
public:
    struct Result {
        FocusPrompts prompts;
        QSet<TaskListKey> fresh;  // the keys first seen on the day
    };

    // The record after seeing the open and kept keys on the day, and the keys first seen on it.
    Result saw(const FocusPrompts& record, const QSet<TaskListKey>& open,
               const QSet<TaskListKey>& kept, const QString& day);

    // How many times the work was done rather than remembered.
    qint64 worked() const { return m_worked; }

private:
    // The fields `saw` reads and changes.
    struct Marks {
        std::optional<QHash<TaskListKey, QString>> firstSeen;
        std::optional<std::vector<FocusPrompts::Placement>> placements;
        std::optional<std::vector<FocusPrompts::Skip>> skips;

        static Marks of(const FocusPrompts& record);
        void into(FocusPrompts& record) const;
        bool operator==(const Marks&) const = default;
    };

    struct Memo {
        QSet<TaskListKey> open;
        QSet<TaskListKey> kept;
        QString day;
        Marks before;
        Marks after;
        QSet<TaskListKey> fresh;
    };

    std::optional<Memo> m_memo;
    qint64 m_worked = 0;
};

}  // namespace quorlen
