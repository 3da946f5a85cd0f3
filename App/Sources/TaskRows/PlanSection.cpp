/*
 * Builds a plan's view in one pass: the heading, the fold line with the finished phases under it,
 * then the main phases. addPhase() makes one phase's line and whatever belongs under it. Clicks
 * don't alter the widgets here; they record an opening or closing under a key and owner, then call
 * the controller's callback. A view built afterwards looks those records up to decide which parts
 * open out or shrink away, so both sides must use the same keys.
 */
#include "TaskRows/PlanSection.h"

#include "Panel/Metrics.h"
#include "Panel/MotionEnvironment.h"
#include "Rows/SectionHeading.h"
#include "TaskRows/Arrival.h"
#include "TaskRows/ClosingRows.h"
#include "TaskRows/ListSpring.h"
#include "TaskRows/PhaseLine.h"
#include "TaskRows/PlanFoldLine.h"
#include "TaskRows/Reveal.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

QWidget* column(QWidget* parent, int left = 0)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(left, 0, 0, 0);
    layout->setSpacing(Metrics::textLineSpacing());
    return box;
}

// The cast holds because the boxes passed in come from column(), which gives them a QVBoxLayout.
void add(QWidget* box, QWidget* child)
{
    static_cast<QVBoxLayout*>(box->layout())->addWidget(child);
}

}  // namespace

// A phase that has just been finished stays out of the fold. With phases 0 and 1 complete and 1
// just finished, this gives {0}, and mainPhases() keeps 1.
std::vector<qsizetype> PlanSection::finishedPhases(const std::vector<Plan::Phase>& phases,
                                                   const QSet<qsizetype>& justFinished)
{
    std::vector<qsizetype> made;
    for (qsizetype i = 0; i < qsizetype(phases.size()); ++i)
        if (phases[size_t(i)].isComplete() && !justFinished.contains(i)) made.push_back(i);
    return made;
}

std::vector<qsizetype> PlanSection::mainPhases(const std::vector<Plan::Phase>& phases,
                                               const QSet<qsizetype>& justFinished)
{
    std::vector<qsizetype> made;
    // This test is the exact opposite of the one in finishedPhases(), so each phase lands in one
    // of the two lists and none is drawn twice or lost.
    for (qsizetype i = 0; i < qsizetype(phases.size()); ++i)
        if (!phases[size_t(i)].isComplete() || justFinished.contains(i)) made.push_back(i);
    return made;
}

QString PlanSection::progressText(const Plan::Phase& phase)
{
    return QString::number(phase.done) + u" / "_s + QString::number(phase.total);
}

QString PlanSection::widest(const std::vector<Plan::Phase>& phases,
                            const std::vector<qsizetype>& shown, const std::vector<qsizetype>& main,
                            bool offersSquash)
{
    QStringList candidates;
    for (qsizetype i : shown) candidates << progressText(phases[size_t(i)]);
    if (offersSquash && std::any_of(main.begin(), main.end(),
                                    [&](qsizetype i) { return squashable(phases[size_t(i)]); }))
        candidates << u"Squash\u2026  "_s;
    QString made;
    // Candidates are compared by number of characters, not by drawn width. "Squash…" with its two
    // trailing spaces counts 9 and so beats "12 / 14" with 7; on a tie the earlier one stays.
    // Without candidates the result is empty.
    for (const QString& candidate : candidates)
        if (candidate.size() > made.size()) made = candidate;
    return made;
}

std::vector<IndexedItem> PlanSection::items(const TaskList::Section& section, qsizetype index)
{
    std::vector<IndexedItem> made;
    for (const TaskListSharedItem& row : section.rows)
        if (section.phase(row.get()) == index) made.push_back(row.get());
    return made;
}

PlanSection::PlanSection(Fields fields, QWidget* parent)
    : QWidget(parent), m_fields(std::move(fields))
{
    setObjectName(u"planSection"_s);
    const TaskList::Section& section = *m_fields.section;
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(Metrics::textLineSpacing());

    SectionHeading::Fields heading;
    heading.title = section.title;
    heading.source = section.source;
    heading.done = false;
    heading.onOpenSource = m_fields.onOpen;
    heading.onSquash = m_fields.onSquash;
    m_heading = new SectionHeading(std::move(heading), this);
    stack->addWidget(m_heading);
    stack->addSpacing(Metrics::scaled(2));

    const std::vector<qsizetype> finished = finishedPhases(m_fields.phases, section.justFinished());
    const std::vector<qsizetype> main = mainPhases(m_fields.phases, section.justFinished());
    // A fold closing goes on drawing the finished phases while they shrink.
    m_foldClosing = !m_fields.foldOpen && !m_fields.key.isEmpty() &&
                    ClosingRows::find(foldKey(m_fields.key), m_fields.owner);
    // `shown` serves just to measure the count column: the finished phases' counts matter while
    // their lines are drawn.
    std::vector<qsizetype> shown = main;
    if (m_fields.foldOpen || m_foldClosing) {
        shown.clear();
        for (qsizetype i = 0; i < qsizetype(m_fields.phases.size()); ++i) shown.push_back(i);
    }
    // This must come before the first addPhase(), which copies m_widest into each line.
    m_widest = widest(m_fields.phases, shown, main, bool(m_fields.onSquashPhase));

    if (!finished.empty()) {
        m_fold = new PlanFoldLine(
            qsizetype(finished.size()), m_fields.foldOpen, [this] { toggleFold(); }, this);
        stack->addWidget(m_fold);
        if (m_fields.foldOpen) {
            // The box starts without a parent, as it goes either into a wrapper that animates it
            // or straight into the stack.
            QWidget* box = column(nullptr);
            // Phases inside the fold are drawn without the squash button, hence `false`.
            for (qsizetype i : finished) addPhase(i, false, box);
            m_foldOpensOut =
                (m_fields.foldOpening || justOpened(foldKey(m_fields.key))) && !reduced();
            stack->addWidget(m_foldOpensOut ? opensOut(box) : box);
        } else if (m_foldClosing) {
            QWidget* box = column(nullptr);
            for (qsizetype i : finished) addPhase(i, false, box);
            // The fold is stored under -1, which can't clash with a phase since phase indexes
            // start at 0.
            stack->addWidget(closesUp(box, foldKey(m_fields.key), -1));
        }
    }
    for (qsizetype i : main) {
        QWidget* box = column(this);
        addPhase(i, true, box);
        stack->addWidget(box);
    }
}

// Adds the phase's parts in their order on screen: its line, the asking view, the squash card, the
// leaving view, then its rows. The optional callbacks may be unset or return null, and that part
// is then skipped.
void PlanSection::addPhase(qsizetype index, bool offersSquash, QWidget* into)
{
    const TaskList::Section& section = *m_fields.section;
    const Plan::Phase& phase = m_fields.phases[size_t(index)];
    const bool open = section.openPhases().contains(index);
    QWidget* squashCard = m_fields.squashing ? m_fields.squashing(index) : nullptr;

    PhaseLine::Fields line;
    line.phase = phase;
    line.current = section.currentPhase() == index;
    line.open = open;
    line.focused = section.focusedPhases().contains(index);
    if (m_fields.phaseActions) line.actions = m_fields.phaseActions(index);
    line.widest = m_widest;
    // The click passes on the state this line was drawn with, so togglePhase() knows whether the
    // phase is closing or opening.
    line.toggle = [this, index, open] { togglePhase(index, open); };
    if (m_fields.onAddToPhase) line.add = [add = m_fields.onAddToPhase, index] { add(index); };
    // While the phase's squash card shows, the line has no squash button and shows its count
    // instead.
    if (offersSquash && !squashCard && squashable(phase) && m_fields.onSquashPhase)
        line.squash = [squash = m_fields.onSquashPhase, index] { squash(index); };
    line.progressBar = m_fields.progressBar;
    auto* made = new PhaseLine(std::move(line), into);
    add(into, made);
    m_lines.emplace_back(index, made);

    if (QWidget* asking = m_fields.asking ? m_fields.asking(index) : nullptr) add(into, asking);
    if (squashCard) {
        QWidget* box = column(into, 6);
        add(box, squashCard);
        add(into, box);
    }
    if (QWidget* leaving = m_fields.leaving ? m_fields.leaving(index) : nullptr) add(into, leaving);
    if (open && m_fields.rows) {
        const std::vector<IndexedItem> shown = items(section, index);
        if (!shown.empty()) {
            QWidget* box = column(nullptr, 10);
            add(box, m_fields.rows(shown));
            // Rows open out when the fields name this phase as opening or a recent click left a
            // record; with reduced motion they are simply there.
            const bool opens =
                (m_fields.opening.contains(index) || justOpened(phaseKey(m_fields.key, index))) &&
                !reduced();
            if (opens) m_opensOut.insert(index);
            add(into, opens ? opensOut(box) : box);
            m_rows.emplace_back(index, box);
        }
    } else if (!open && m_fields.rows && !m_fields.key.isEmpty()) {
        // A phase closing draws the rows it had when it was folded, shrinking.
        const QString key = phaseKey(m_fields.key, index);
        // The section already counts the phase as closed, so the rows come from the closing
        // record. Once that is gone, or if it holds no rows, nothing is drawn under the line.
        if (const ClosingRows* closing = ClosingRows::find(key, m_fields.owner);
            closing && !closing->rows().empty()) {
            QWidget* box = column(nullptr, 10);
            add(box, m_fields.rows(closing->rows()));
            add(into, closesUp(box, key, index));
        }
    }
}

QString PlanSection::phaseKey(const QString& plan, qsizetype index)
{
    // For a plan key "a" and index 2 this gives "a#phase2"; the suffix keeps the phases' records
    // apart from the fold's "a#fold".
    return plan + u"#phase"_s + QString::number(index);
}

QString PlanSection::foldKey(const QString& plan)
{
    return plan + u"#fold"_s;
}

void PlanSection::togglePhase(qsizetype index, bool open)
{
    // Without motion nothing is kept: the rows go, or come, at once.
    if (!reduced() && !m_fields.key.isEmpty() && m_fields.section) {
        TimerSource& timers = MotionEnvironment::of(this).timers;
        // `open` is the state before the click. The record is made before the callback runs, so
        // that a view built during the callback already finds it.
        if (open)
            ClosingRows::start(phaseKey(m_fields.key, index), m_fields.owner,
                               items(*m_fields.section, index), timers);
        else
            ListSpring::open(phaseKey(m_fields.key, index), m_fields.owner, timers);
    }
    // Last: the controller's change may build the lists, and this view, again.
    if (const auto toggle = m_fields.onTogglePhase) toggle(index);
}

bool PlanSection::justOpened(const QString& key) const
{
    return !m_fields.key.isEmpty() && ListSpring::opened(key, m_fields.owner);
}

void PlanSection::toggleFold()
{
    if (!reduced() && !m_fields.key.isEmpty()) {
        TimerSource& timers = MotionEnvironment::of(this).timers;
        // The fold records no rows, since the constructor draws the finished phases again itself;
        // only the record's presence and fraction are used.
        if (m_fields.foldOpen)
            ClosingRows::start(foldKey(m_fields.key), m_fields.owner, {}, timers);
        else
            ListSpring::open(foldKey(m_fields.key), m_fields.owner, timers);
    }
    // The callback is copied and called last, because it may cause this view to be built again and
    // no member should be touched after that.
    if (const auto toggle = m_fields.onToggleFold) toggle();
}

Reveal* PlanSection::closesUp(QWidget* content, const QString& key, qsizetype index)
{
    const ClosingRows* closing = ClosingRows::find(key, m_fields.owner);
    // Starting at the record's present fraction lets a view built halfway through the closing
    // carry on from there. Without a record the content starts at 0.
    auto* reveal = new Reveal(closing ? closing->fraction() : 0);
    reveal->setContent(content);
    if (closing)
        connect(closing, &ClosingRows::fractionChanged, reveal,
                [reveal](double fraction) { reveal->setFraction(fraction); });
    // Kept so that closingView() can find it, by phase index or by -1 for the fold.
    m_closing.emplace_back(index, reveal);
    return reveal;
}

Reveal* PlanSection::closingView(qsizetype index) const
{
    for (const auto& [i, view] : m_closing)
        if (i == index) return view;
    return nullptr;
}

bool PlanSection::reduced() const
{
    // Either source is enough to turn motion off: the fields' own callback, if set, or the
    // environment.
    return (m_fields.reduceMotion && m_fields.reduceMotion()) ||
           MotionEnvironment::of(this).reduced;
}

QWidget* PlanSection::opensOut(QWidget* content) const
{
    return new Arrival(content, false, true, m_fields.reduceMotion);
}

bool PlanSection::opensOut(qsizetype index) const
{
    // This overload starts nothing; it reports whether addPhase() wrapped the phase's rows to open
    // out when the view was built.
    return m_opensOut.contains(index);
}

PhaseLine* PlanSection::phaseLine(qsizetype index) const
{
    // A finished phase has a line just while the fold is open or closing, so callers must expect
    // null.
    for (const auto& [i, line] : m_lines)
        if (i == index) return line;
    return nullptr;
}

QWidget* PlanSection::rowsOf(qsizetype index) const
{
    // Only open phases with rows are recorded here; a phase that is closing gives null and is
    // found through closingView() instead.
    for (const auto& [i, rows] : m_rows)
        if (i == index) return rows;
    return nullptr;
}

}  // namespace quorlen
