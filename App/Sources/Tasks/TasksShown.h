#pragma once

#include "Model/Calendar.h"
#include "Model/Clock.h"
#include "TaskList/TaskList.h"
#include "TaskList/TaskListKey.h"
#include "Tasks/Observed.h"
#include "Tasks/SearchRequest.h"
#include "Tasks/ShownList.h"
#include "TimerSource.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <array>
#include <memory>
#include <optional>

namespace quorlen {

// What the lists on screen carry beyond their builds: the rows that just came in, the rows
// fading out as they leave, the wrapper the rows of a list share, and a list's progress and
// row count. Each is worked out once, when a build comes in for a view, and kept; every later
// ask with that build is a lookup that changes nothing. Owned by the Tasks controller; bound
// to the interface thread; knows no widget.
class TasksShown final : public QObject {
    Q_OBJECT

public:
    using Key = TaskListKey;
    using SharedList = std::shared_ptr<const TaskList>;
    struct Progress {
        qsizetype done = 0;
        qsizetype total = 0;
        bool operator==(const Progress&) const = default;
    };

    TasksShown(const Clock& clock, const Calendar& calendar, TimerSource& timers,
               QObject* parent = nullptr);

    // Takes `list` as the build the view `view` shows at library refresh `refresh`. The first
    // build of a new refresh for the view that showed the last one is compared with that one,
    // unless `compare` is false (a completion hold stands, a folder is being added): up to a
    // dozen rows that came in are marked as arrived, and up to a dozen that left fade out
    // together, the list they left staying on screen meanwhile. Taking the build already taken
    // changes nothing, at any refresh. Long lists are compared on the pool: the view keeps the
    // list before until the comparison is in (`compareDone` tells), then takes it.
    void take(const SharedList& list, const QString& view, qint64 refresh, bool compare);
    // What the view draws for the list it took: the list being left while its rows fade or
    // while the new one is compared, else `displayed` (the list, or the completion hold's
    // still copy of it).
    SharedList shownFor(const QString& view, const SharedList& displayed) const;

    // Today's rows held back by its budget that have come in since the last build, and the
    // marks of arrivals that are older than the mark lasts let go of. A build noted once is
    // not noted again.
    void noteArrivals(const std::shared_ptr<const BuiltList>& built, const QDateTime& now);
    void noteArrivals(const TaskList& list, const QDateTime& now);
    bool arrived(const IndexedItem& item) const;
    // The Today rows its last build held back, which its next build is asked to keep back.
    const QSet<Key>& heldBack() const { return m_heldBack; }

    bool isLeaving(const IndexedItem& item) const;
    bool leavingFaded() const { return m_leavingFaded.get(); }
    qint64 leaveSteps() const { return m_leaveSteps.get(); }

    // The wrapper every row of a built list shares: the same object for the same build, and
    // for a new build of an equal list. The wrappers of the last few builds asked about that
    // rows still draw are found again, so the pages of two tabs drawn in turns do not compare
    // their lists whole on every switch.
    std::shared_ptr<const ShownList> wrapped(const SharedList& list) const;
    // The open tasks of the list (not ideas, snoozed tasks or tests; each once) and how many
    // are done, counted once per build and day. A long list no build counted is counted on
    // the pool: until then the last count stands in, and `listInputsChanged` tells when the
    // count is in and differs from it.
    Progress progress(const SharedList& list) const;
    // Whether a count is under way on the pool.
    bool counting() const;
    static Progress progress(const TaskList& list, const QDateTime& now, const Calendar& calendar);
    // Takes the progress counted with the build in the pool as the list's own.
    void counted(const SharedList& list, const BuiltProgress& progress) const;
    static BuiltProgress count(const TaskList& list, const QDateTime& now,
                               const Calendar& calendar);
    // The rows of the list the keys walk, counted once per build.
    qsizetype rows(const SharedList& list) const;
    // The search the build behind a list handed out was made for: while a slow search is
    // made in the pool the view goes on showing the build of an earlier one. Known for the
    // last few lists noted; none for another.
    void builtFor(const SharedList& list, const SearchQuery& search) const;
    std::optional<QString> searchOf(const SharedList& list) const;
    // The list with `rows` as its #p0 card's: the list itself when they are its own, else one
    // copy per build and rows, which keeps the build's progress (the card's rows are not
    // counted in it), so a page drawn again neither copies the build nor counts it again. The
    // copy shares the rows: no item is copied.
    SharedList withP0(const SharedList& list, TaskListRows rows) const;
    // The same with the card's rows taken from `p0`, the #p0 rows of the snapshot of that
    // generation on that day, narrowed to tasks and to ideas as asked (shared as they are when
    // none is left out): for the same build and inputs the list made before, without copying
    // or comparing the rows again.
    struct P0Rows {
        quint64 generation = 0;
        QDate day;
        bool tasks = true;
        bool ideas = false;
        bool operator==(const P0Rows&) const = default;
    };
    SharedList withP0(const SharedList& list, const TaskListRows& p0, const P0Rows& from) const;
    // The list with the card's rows made with `list`'s build in the pool: `withP0` answers
    // with it, and `wrapped` with it as made, when it shows the very rows asked for.
    void offerCard(const SharedList& list, const std::shared_ptr<const ShownList>& card) const;

    // Forgets the arrivals, the held-back rows, the last shown build and the fade.
    void reset();

    // The keys of the rows of `after` that were not in `before`, and of those gone.
    struct Change {
        QSet<Key> arrived;
        QSet<Key> left;
    };
    static Change compared(const TaskList& before, const TaskList& after);

signals:
    // A row's fade started or ended.
    void rowStateChanged();
    // The rows that left are gone: the lists are built again without them.
    void listInputsChanged();
    // A view's new list was compared on the pool: it shows now.
    void compareDone();

private:
    void fadeStep(qint64 id, int step);
    void compareOnPool(const SharedList& list);
    // Whether the view's last list is being compared with a newer one.
    bool comparing(const QString& view) const;

    const Clock& m_clock;
    const Calendar& m_calendar;
    TimerSource& m_timers;

    struct LastShown {
        QString view;
        qint64 refresh = 0;
        SharedList list;
    };
    std::optional<LastShown> m_lastShown;
    struct Leaving {
        QString view;
        SharedList list;
        QSet<Key> keys;
        qint64 id = 0;
    };
    std::optional<Leaving> m_leaving;
    Observed<bool> m_leavingFaded;
    Observed<qint64> m_leaveSteps;
    qint64 m_leaves = 0;
    std::unique_ptr<TimerSource::Pending> m_fade;
    struct Comparing {
        qint64 id = 0;
        SharedList before;
        SharedList after;
        std::optional<Change> change;  // none until the pool's answer is in
    };
    std::optional<Comparing> m_comparing;
    qint64 m_compares = 0;

    QSet<Key> m_heldBack;
    QHash<Key, QDateTime> m_arrivals;
    std::weak_ptr<const BuiltList> m_noted;  // the Today build whose arrivals were noted last

    // The answers kept below know their lists by identity alone, and never keep one alive: a
    // build of every task of a large workspace holds tens of megabytes, and one that no view
    // shows any more is let go of at once.
    using KnownList = std::weak_ptr<const TaskList>;
    static bool same(const KnownList& known, const SharedList& list);

    // Answers kept for the last build asked about; a lookup while the build stays.
    mutable std::shared_ptr<const ShownList> m_wrapped;
    mutable KnownList m_wrappedSource;  // the build it was last handed out for
    // The wrappers handed out before it, the latest first, held only by the rows that draw
    // them: a wrapper holds its whole build.
    mutable std::array<std::weak_ptr<const ShownList>, 3> m_earlierWrapped;
    struct Counted {
        KnownList list;
        QDate day;
        Progress progress;
    };
    // The last two lists counted, the latest first.
    mutable std::array<std::optional<Counted>, 2> m_progress;
    void counted(const SharedList& list, Counted counted) const;
    // Gives `made` the count of `list`, the build it was made from, when it has one.
    void carryCount(const SharedList& list, const SharedList& made) const;
    struct Counting {
        qint64 id = 0;
        KnownList list;
        QDate day;
        Progress standIn;  // what the views drew meanwhile
    };
    mutable std::optional<Counting> m_counting;
    mutable qint64 m_counts = 0;
    void countOnPool(const SharedList& list, const QDateTime& now, const Progress& standIn) const;
    static qsizetype rowsIn(const TaskList& list);
    mutable KnownList m_rowsOf;
    mutable qsizetype m_rows = 0;
    struct Searched {
        KnownList list;
        QString search;
    };
    // The latest first.
    mutable std::array<std::optional<Searched>, 4> m_searched;
    mutable KnownList m_p0Of;  // the build the last list with its #p0 card was made of
    mutable SharedList m_p0List;
    mutable std::shared_ptr<const ShownList> m_p0Card;  // it wrapped, when made in the pool
    struct Offered {
        KnownList list;
        std::weak_ptr<const ShownList> card;
    };
    mutable std::optional<Offered> m_offered;
    mutable std::optional<P0Rows> m_p0Rows;  // what the last list with its card was made from
    mutable SharedList m_p0Answer;           // and what it answered
    // The rows last narrowed, what they were narrowed to, and from what: a newer build of the
    // same snapshot takes them as they are.
    mutable TaskListRows m_p0Source;
    mutable std::optional<P0Rows> m_p0KeptFrom;
    mutable TaskListRows m_p0Kept;
};

}  // namespace quorlen
