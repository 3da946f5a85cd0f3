#pragma once

#include "Model/Plan.h"
#include "Rows/HeadingAction.h"
#include "TaskList/TaskList.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace quorlen {

class PhaseLine;
class PlanFoldLine;
class Reveal;
class SectionHeading;

// A plan file drawn as one section: its heading, a fold line that gathers the phases whose
// tasks are all done, and the other phases, each a phase line followed by its task rows while
// it is open. It holds no controller: every change is asked for through its closures.
class PlanSection final : public QWidget {
    Q_OBJECT

public:
    struct Fields {
        const TaskList::Section* section = nullptr;  // must outlive the view
        std::vector<Plan::Phase> phases;
        bool foldOpen = false;
        std::function<void()> onToggleFold;
        std::function<void(qsizetype)> onTogglePhase;
        std::function<void(qsizetype)> onAddToPhase;  // optional
        std::function<void()> onOpen;
        std::function<void()> onSquash;  // optional
        std::function<std::vector<HeadingAction>(qsizetype)> phaseActions;
        std::function<QWidget*(qsizetype)> asking;
        std::function<void(qsizetype)> onSquashPhase;  // optional
        std::function<QWidget*(qsizetype)> squashing;
        // Optional: what left from under the phase line, drawn where it stood as it goes.
        std::function<QWidget*(qsizetype)> leaving;
        std::function<QWidget*(const std::vector<IndexedItem>&)> rows;
        // The progress bar of the phase lines; empty: none.
        std::function<QWidget*(double fraction, int width)> progressBar;
        std::function<bool()> reduceMotion;
        // The phases, and the fold of finished phases, opened since the section was last
        // drawn: their rows open out under a spring (at once with reduced motion).
        QSet<qsizetype> opening;
        bool foldOpening = false;
        // The plan's identity among the lists' sections, under which what closes is kept
        // while the lists are built again, and what the lists come from; empty: folding is
        // not animated.
        QString key;
        const QObject* owner = nullptr;
    };

    explicit PlanSection(Fields fields, QWidget* parent = nullptr);

    // The indexes of the finished phases (all done, 0 of 0 included) not just finished, and of
    // the others, ascending.
    static std::vector<qsizetype> finishedPhases(const std::vector<Plan::Phase>& phases,
                                                 const QSet<qsizetype>& justFinished);
    static std::vector<qsizetype> mainPhases(const std::vector<Plan::Phase>& phases,
                                             const QSet<qsizetype>& justFinished);
    // "done / total".
    static QString progressText(const Plan::Phase& phase);
    // The widest progress text of the shown phases, "Squash…  " joining the candidates when
    // a main phase can be squashed; on a tie the earlier candidate wins.
    static QString widest(const std::vector<Plan::Phase>& phases,
                          const std::vector<qsizetype>& shown, const std::vector<qsizetype>& main,
                          bool offersSquash);
    // A phase can be squashed: complete with more than one done task.
    static bool squashable(const Plan::Phase& phase)
    {
        return phase.done > 1 && phase.isComplete();
    }
    // The rows of the section that stand under phase `index`.
    static std::vector<IndexedItem> items(const TaskList::Section& section, qsizetype index);

    SectionHeading* heading() const { return m_heading; }
    PlanFoldLine* foldLine() const { return m_fold; }
    // The phase lines drawn now, in drawing order, with their phase indexes.
    const std::vector<std::pair<qsizetype, PhaseLine*>>& phaseLines() const { return m_lines; }
    PhaseLine* phaseLine(qsizetype index) const;
    // The rows view of a phase, null while the phase is folded or has no rows.
    QWidget* rowsOf(qsizetype index) const;
    const QString& widestText() const { return m_widest; }
    // Whether the rows of a phase, or the finished phases, open out as they come on screen.
    bool opensOut(qsizetype index) const;
    bool foldOpensOut() const { return m_foldOpensOut; }
    // Whether the rows of a phase, or the finished phases, are drawn closing now.
    bool closing(qsizetype index) const { return closingView(index) != nullptr; }
    bool foldClosing() const { return m_foldClosing; }
    // The shrinking view of a phase's closing rows (of the finished phases for -1); null when
    // nothing closes there.
    Reveal* closingView(qsizetype index) const;
    // The keys under which a phase's rows and the finished phases close.
    static QString phaseKey(const QString& plan, qsizetype index);
    static QString foldKey(const QString& plan);

    // A click on a phase line (`open`: as the line was built) and on the fold line: what
    // closes is kept to be drawn shrinking, then the controller is asked.
    void togglePhase(qsizetype index, bool open);
    void toggleFold();

private:
    void addPhase(qsizetype index, bool offersSquash, QWidget* into);
    bool reduced() const;
    // Whether the rows under `key` were opened just now, through this plan's toggles.
    bool justOpened(const QString& key) const;
    // Wraps content that opens out from nothing as it comes on screen.
    QWidget* opensOut(QWidget* content) const;
    // Wraps content that shrinks away with a closing.
    Reveal* closesUp(QWidget* content, const QString& key, qsizetype index);

    Fields m_fields;
    SectionHeading* m_heading = nullptr;
    PlanFoldLine* m_fold = nullptr;
    std::vector<std::pair<qsizetype, PhaseLine*>> m_lines;
    std::vector<std::pair<qsizetype, QWidget*>> m_rows;
    QString m_widest;
    bool m_foldOpensOut = false;
    bool m_foldClosing = false;
    QSet<qsizetype> m_opensOut;
    std::vector<std::pair<qsizetype, Reveal*>> m_closing;
};

}  // namespace quorlen
