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
// immediate for the set the snapshot's facts hand out again; a set built anew with the same
// keys (a new snapshot's facts) is compared key by key once and then remembered in its place,
// as are first-seen marks equal to the remembered ones, so the next request compares at once.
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
    // How many of those moved the remembered answer by the open keys that came and went alone.
    qint64 moved() const { return m_moved; }
    // How many times a request's open or kept keys, or its first-seen marks, were compared with
    // the remembered ones key by key rather than found to be the same data.
    qint64 comparedByKey() const { return m_comparedByKey; }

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

    // Whether `remembered` holds the same keys as `asked`; when it does, it takes `asked`'s data.
    bool same(QSet<TaskListKey>& remembered, const QSet<TaskListKey>& asked);
    bool same(Marks& remembered, const Marks& asked);

    struct Memo {
        QSet<TaskListKey> open;
        QSet<TaskListKey> kept;
        QString day;
        Marks before;
        Marks after;
        QSet<TaskListKey> fresh;
    };

    // The remembered answer moved by the open keys that came and went since, when the record
    // holds it and the kept keys and the day are its own; none otherwise.
    std::optional<Result> movedFrom(const FocusPrompts& record, const Marks& marks,
                                    const QSet<TaskListKey>& open, const QSet<TaskListKey>& kept,
                                    const QString& day);

    std::optional<Memo> m_memo;
    qint64 m_worked = 0;
    qint64 m_moved = 0;
    qint64 m_comparedByKey = 0;
};

}  // namespace quorlen
