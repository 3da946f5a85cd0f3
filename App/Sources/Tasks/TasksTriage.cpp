/*
 * Turns an answer about an idea into one change set covering the idea's own line and its project's
 * PLAN.md. sortTriage() compares the answer already on the line with the chosen one, finds the
 * plan and, when either answer has a place in it, reads the file on another thread.
 * sortTriageRead() then builds the changes and hands them to the writer, directly or once the text
 * has arrived. The numbers in `m_sorting` tie each pending read to its idea, so a read overtaken
 * by a newer sort writes nothing.
 */
#include "Tasks/TasksTriage.h"

#include "Model/Disk.h"
#include "Model/Library.h"
#include "Model/OffThread.h"
#include "Model/TriageRecord.h"
#include "Mutations/TriagePlan.h"
#include "TaskList/TaskList.h"
#include "Tasks/TasksDetail.h"
#include "Tasks/TasksWriter.h"
#include "Writer/FileChange.h"

#include <QPointer>
#include <QThread>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

std::optional<TriageChoice> answerOf(const std::optional<TriageRecord>& record)
{
    if (!record) return std::nullopt;
    switch (record->kind()) {
        case TriageRecord::Kind::planned:
            return TriageChoice::plan;
        case TriageRecord::Kind::later:
            return TriageChoice::later;
        case TriageRecord::Kind::dropped:
            return TriageChoice::drop;
    }
    // Reached when the kind is none of the cases above; it then counts as unanswered.
    return std::nullopt;
}

// Dropped and unanswered ideas have no place in the plan, so going between those two leaves the
// plan file alone.
bool inPlan(const std::optional<TriageChoice>& answer)
{
    return answer == TriageChoice::plan || answer == TriageChoice::later;
}

// The plan's text with the idea put where the answer sends it; `plan` also gives the phase.
TriagePlan::Planned placed(const std::optional<TriageChoice>& answer, const QString& idea,
                           const std::optional<QString>& phase, const QString& text)
{
    if (answer == TriageChoice::plan) return TriagePlan::plan(idea, phase, std::nullopt, text);
    if (answer == TriageChoice::later) return {TriagePlan::later(idea, text), {}};
    // Dropped or taken back: the text stays as it came in and there is no phase.
    return {text, {}};
}

// The title the change set is sent under; an answer taken back gets the bare "Triage".
QString titleOf(const std::optional<TriageChoice>& answer)
{
    if (!answer) return u"Triage"_s;
    switch (*answer) {
        case TriageChoice::plan:
            return u"Triage Plan"_s;
        case TriageChoice::later:
            return u"Triage Later"_s;
        case TriageChoice::drop:
            return u"Triage Drop"_s;
    }
    return u"Triage"_s;
}

}  // namespace

TasksTriage::TasksTriage(Library& library, TasksWriter& writer, TasksDetail& detail,
                         QObject* parent)
    : QObject(parent), m_library(library), m_writer(writer), m_detail(detail)
{
}

void TasksTriage::onMainThread() const
{
    Q_ASSERT(QThread::currentThread() == thread());
}

void TasksTriage::openTriage(const IndexedItem& item)
{
    onMainThread();
    // Works on a copy, so that set() can tell whether anything changed; opening an idea that is
    // already open emits nothing.
    QSet<TaskListKey> opened = m_triageOpened.get();
    opened.insert(TaskList::key(item));
    if (m_triageOpened.set(std::move(opened))) emit changed();
}

void TasksTriage::sortTriage(const IndexedItem& item, TriageChoice choice)
{
    onMainThread();
    const TaskListKey key = TaskList::key(item);
    const std::optional<TriageChoice> present = answerOf(TriageRecord::read(item.item.text));
    // Choosing the present answer clears it: plan on a planned idea gives no answer, while later
    // on a planned idea gives later.
    const std::optional<TriageChoice> answer =
        present == choice ? std::nullopt : std::optional<TriageChoice>(choice);

    // An item that carries no project of its own gets the one whose folder contains its file, if
    // there is a snapshot to ask.
    std::optional<RootPath> project = item.project;
    if (!project)
        if (const auto snapshot = m_library.snapshot())
            project = snapshot->projectContaining(RootPath{item.root, item.item.path});
    // Leaves before anything is written or the chips are closed, so the idea stays as it was apart
    // from the refusal on its row.
    if (!project) {
        RefusalText text;
        text.message = u"It isn't in a project, so there's no plan to sort it into."_s;
        m_writer.show(text, item);
        return;
    }
    // An empty project path means the root itself: "" gives "PLAN.md" and "apps/x" gives
    // "apps/x/PLAN.md".
    const RootPath planFile{project->root,
                            project->path.isEmpty() ? u"PLAN.md"_s : project->path + u"/PLAN.md"_s};

    // The old answer counts too: going from later to drop must still take the idea out of the
    // plan.
    const bool touched = inPlan(present) || inPlan(answer);
    QSet<TaskListKey> opened = m_triageOpened.get();
    opened.remove(key);
    if (m_triageOpened.set(std::move(opened))) emit changed();
    // The plan is read on the pool; a newer sort of the same idea drops this one's answer.
    m_sorting.remove(key);
    // Without a plan to read, the sort goes on within this call. The idea's pending number is
    // already gone by then, so an older read still under way can't write after it.
    const std::optional<QUrl> at = touched ? m_detail.url(planFile) : std::nullopt;
    if (!at) return sortTriageRead(item, present, answer, planFile, touched, std::nullopt);
    // Numbers start at 1, and a key missing from the hash reads as 0, so a removed entry never
    // matches. If sort 4 is still reading when sort 5 of the same idea starts, 4 finds 5 there and
    // stops.
    const qint64 sort = ++m_sorts;
    m_sorting.insert(key, sort);
    // The reading lambda holds just the path and touches no member from the other thread; the
    // answer holds copies, since the caller's references may be gone by then.
    OffThread::then(
        this, [path = at->toLocalFile()] { return Disk::readText(path); },
        [this, item, present, answer, planFile, key, sort](std::optional<QString> planText) {
            if (m_sorting.value(key) != sort) return;
            m_sorting.remove(key);
            sortTriageRead(item, present, answer, planFile, true, std::move(planText));
        });
}

void TasksTriage::sortTriageRead(const IndexedItem& item, std::optional<TriageChoice> present,
                                 std::optional<TriageChoice> answer, const RootPath& planFile,
                                 bool touched, std::optional<QString> planText)
{
    onMainThread();
    const TaskListKey key = TaskList::key(item);
    const QString idea = TriageRecord::itemText(item.item.text);
    const std::optional<QString> phase = item.item.section;
    const QString fresh = u"# Plan\n"_s;

    std::optional<TriageRecord> record;
    // The idea is placed here merely to learn the phase its record names; the resulting text is
    // thrown away. Without a plan text the placing runs on a bare "# Plan" heading.
    if (answer == TriageChoice::plan)
        record = TriageRecord::planned(
            TriagePlan::record(placed(answer, idea, phase, planText.value_or(fresh)).phase));
    else if (answer == TriageChoice::later)
        record = TriageRecord::later();
    else if (answer == TriageChoice::drop)
        record = TriageRecord::dropped();

    std::vector<FileChange> changes{
        FileChange::item(item.item, item.root, Mutation::setTriage(record))};
    // The idea leaves its old place in the plan before it goes to its new one.
    const std::optional<QString> oldPhase =
        present == TriageChoice::plan
            ? std::optional<QString>(TriageRecord::read(item.item.text)->phase())
            : std::nullopt;
    // The edit works on the text it is given, not on `planText`, which here just decides between
    // editing the file and creating it.
    if (touched && planText) {
        changes.emplace_back(
            planFile, FileChange::Edit{[present, answer, idea, phase, oldPhase](
                                           const QString& text) -> std::expected<QString, Refusal> {
                QString now = text;
                if (inPlan(present)) {
                    const std::optional<QString> without =
                        TriagePlan::removing(idea, oldPhase, now);
                    // An idea that should be in the plan but can't be found there refuses the
                    // edit.
                    if (!without)
                        return std::unexpected(
                            Refusal::notApplicable(u"It's no longer in the plan."_s));
                    now = *without;
                }
                return placed(answer, idea, phase, now).text;
            }});
    } else if (touched) {
        // No text was read, so the plan starts from the bare heading. If the idea should have been
        // in it and can't be removed, no plan file is created and the change set holds the idea's
        // line alone.
        QString text = fresh;
        bool taken = true;
        if (inPlan(present)) {
            const std::optional<QString> without = TriagePlan::removing(idea, oldPhase, text);
            taken = without.has_value();
            if (without) text = *without;
        }
        if (taken)
            changes.emplace_back(planFile,
                                 FileChange::Create{placed(answer, idea, phase, text).text});
    }

    // Both changes go in one call under the idea's key, so a refusal of either shows on its row.
    // No `onLine` is passed, so no retry is offered.
    m_writer.perform(titleOf(answer), key, std::move(changes));
}

}  // namespace quorlen
