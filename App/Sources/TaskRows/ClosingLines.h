#pragma once

#include "TaskRows/TaskLines.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSet>

#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace quorlen {

class TimerSource;
class Tween;

// Lines of a task list that a toggle under the list spring took away (the rows a "Fewer" folds,
// the projects a fold puts away): they stay drawn, as they looked at the toggle, where they
// stood, while their height falls from whole to nothing under the spring, and go when it is
// done. The lists are built again, their line views made anew or kept, while that runs, so
// what closes lives here, by the identity of the line it hangs from, not in the views; every
// view made for that line draws it.
class ClosingLines final : public QObject {
    Q_OBJECT

public:
    // Lines that stood together and closed together.
    struct Run {
        // The line they were drawn under, which stays; none when they opened the list.
        std::optional<TaskLines::ID> after;
        // For a run that opened the list: the line that followed it, which it is drawn over.
        std::optional<TaskLines::ID> before;
        // The lines it holds.
        QSet<TaskLines::ID> lines;
        // How they looked; null where they were not on screen (the run keeps its height).
        QPixmap picture;
        int height = 0;
        // How high the line they hang from was; drawn again taller (a row that now ends its
        // section, a fold line that now names its projects), the run gives up that much of its
        // height, so what follows does not jump.
        int afterHeight = 0;
    };

    // Starts closing `runs` of the lists of `owner` (the controller they come from).
    static ClosingLines* start(const QObject* owner, std::vector<Run> runs, TimerSource& timers);
    // The closings running for `owner`'s lists.
    static std::vector<ClosingLines*> of(const QObject* owner);
    // Runs holding a line that is drawn again in `lines` stop closing there: the line is back.
    static void keepAway(const TaskLines& lines, const QObject* owner);
    // Puts into `view`, the view of the line `id` of `owner`'s lists (a widget with a vertical
    // box layout), what closes under it, or over it. Views made while nothing closes there
    // are left as they are.
    static void attach(QWidget* view, const TaskLines::ID& id, const QObject* owner);
    // Ends every closing at once: nothing stays drawn.
    static void finishAll();

    ~ClosingLines() override;

    const std::vector<Run>& runs() const { return m_runs; }
    // How much of the lines' height still shows: 1 at the start, 0 at the end.
    double fraction() const { return m_fraction; }

signals:
    void fractionChanged(double fraction);
    // The spring is done; the views drop what they drew for it.
    void ended();

private:
    ClosingLines(const QObject* owner, std::vector<Run> runs, TimerSource& timers);
    void end();

    QPointer<const QObject> m_owner;
    std::vector<Run> m_runs;
    double m_fraction = 1;
    bool m_ended = false;
    std::unique_ptr<Tween> m_tween;
};

}  // namespace quorlen
