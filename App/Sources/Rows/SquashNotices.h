#pragma once

#include "Model/Clock.h"
#include "Paths/RootPath.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace quorlen {

// The undoable notices of squashes: one per kind of squash, each collecting the parts added
// while it lives. A notice lives 60 seconds from its last part; one added while the panel is
// hidden waits and starts counting when the panel is next shown; resting the pointer on its
// line holds the countdown. Lives on the interface thread.
class SquashNotices final : public QObject {
    Q_OBJECT

public:
    enum class Kind { tasks, copies, today, stale, phase };

    // One squash action.
    struct Part {
        QUuid id;
        int count = 0;
        bool automatic = false;         // done by a timer, not by the user
        std::optional<QUuid> appSide;   // the library's undo entry, once it is made
        QSet<QUuid> copies;             // clipboard copies it removed
        std::optional<RootPath> draft;  // the post draft it squashed
        int sorted = 0;                 // how many of the items were triage items
        std::optional<qint64> change;   // the journal change of its write
        std::optional<QString> phase;   // the squashed plan phase
        // Its undo runs through an app-side entry the library is still making: Undo waits for
        // `attach` (or `unattached`) rather than undoing nothing.
        bool awaitsAppSide = false;

        bool waiting() const { return awaitsAppSide && !appSide; }
        bool operator==(const Part&) const = default;
    };

    struct Notice {
        std::vector<Part> parts;        // in the order added
        std::optional<QDateTime> ends;  // none while waiting for the panel and while held
        std::optional<double> held;     // seconds left when the countdown was held
        bool operator==(const Notice&) const = default;
    };

    static constexpr double lifetime = 60.0;
    static constexpr int tickInterval = 500;  // milliseconds

    explicit SquashNotices(const Clock& clock, QObject* parent = nullptr);

    // Set by the panel: whether it is visible now (false until set), and how one part is
    // taken back (nothing until set).
    std::function<bool()> panelShown;
    std::function<void(Kind, const Part&)> undoPart;

    const std::map<Kind, Notice>& notices() const { return m_notices; }
    bool timerRunning() const { return m_timer.isActive(); }

    void add(Kind kind, const Part& part);
    std::optional<Notice> live(Kind kind, const QDateTime& now) const;
    // The part of the notice's life that is left, from 0 to 1.
    double left(Kind kind, const QDateTime& now) const;
    // Whether Undo would act at once: live, and no part still waits for its undo entry.
    bool undoable(Kind kind, const QDateTime& now) const;
    // Whether an Undo of the kind waits for the library's entries.
    bool undoQueued(Kind kind) const { return m_queued.contains(kind); }
    // The panel was shown: waiting notices start counting.
    void shown();
    void hold(Kind kind, bool on);
    void attach(Kind kind, const QUuid& part, const QUuid& appSide);
    // The library made no entry for the part (its squash was refused): it waits no longer.
    void unattached(Kind kind, const QUuid& part);
    void undid(Kind kind, const QUuid& part);
    void undid(const QSet<QUuid>& copies);
    void dismiss(Kind kind);
    void undo(Kind kind);
    // One step of the countdown: expired notices go, and the timer stops once none is left.
    void tick();

signals:
    void noticesChanged();

private:
    void store(Kind kind, Notice notice);
    void startTimer();
    // Runs the queued undo of a kind once none of its parts waits any more.
    void runQueued(Kind kind);
    // Applies `change` to the parts of that id, stored and queued; whether one was found.
    bool updatePart(Kind kind, const QUuid& part, const std::function<void(Part&)>& change);

    const Clock& m_clock;
    std::map<Kind, Notice> m_notices;
    // Undos asked while a part still waited for its entry: the notice's parts, last first.
    std::map<Kind, std::vector<Part>> m_queued;
    QTimer m_timer;
};

}  // namespace quorlen
