/*
 * Handles the tick box of a focus row and completes the open tasks of a block in one write.
 * tickBox forwards rows that aren't blocks, unfocuses a block with nothing open, ticks a single
 * task at once and otherwise leaves the row's key in m_askingTickAll as a question. tickAll
 * gathers the edits, marks the rows finished and gives m_writer two callbacks: one takes the marks
 * back, the other runs tickedAll, which ends the kept focus and sets the offer.
 */
#include "Tasks/TasksFocus.h"

#include "Model/Library.h"
#include "Mutations/SectionFocus.h"
#include "Tasks/TasksCompletion.h"
#include "Tasks/TasksController.h"
#include "Tasks/TasksRequests.h"
#include "Tasks/TasksWriter.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// A focus on failed tests has file focus facts too, but is left out, so tickBox passes it to the
// hooks like a plain row.
bool isBlockRow(const IndexedItem& row)
{
    return row.fileFocus && !row.fileFocus->tests;
}

// The moment of the action, kept for an edit that runs later on the engine's thread.
class Moment final : public Clock {
public:
    explicit Moment(QDateTime at) : m_at(std::move(at)) {}
    QDateTime now() const override { return m_at; }

private:
    QDateTime m_at;
};

RootPath fileOf(const IndexedItem& item)
{
    return RootPath{item.root, item.item.path};
}

// The distinct files of the tasks in root, then path order.
std::vector<RootPath> filesOf(const std::vector<IndexedItem>& tasks)
{
    std::vector<RootPath> files;
    for (const IndexedItem& task : tasks) {
        const RootPath file = fileOf(task);
        if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

void TasksFocus::tickBox(const IndexedItem& row, const TaskList* list)
{
    onMainThread();
    if (!isBlockRow(row)) {
        if (list) {
            if (m_focusHooks.finishFocus) m_focusHooks.finishFocus(row, *list);
        } else if (m_focusHooks.toggle) {
            m_focusHooks.toggle(row);
        }
        return;
    }
    const std::vector<IndexedItem> open = openTasks(row);
    if (open.empty()) {
        if (m_focusHooks.unfocus) m_focusHooks.unfocus(row);
        return;
    }
    if (open.size() == 1) {
        tickAll(row);
        return;
    }
    assign(m_askingTickAll, std::optional<Key>(TaskList::key(row)), &TasksFocus::rowsChanged);
}

QString TasksFocus::tickAllQuestion(const IndexedItem& row) const
{
    const std::vector<IndexedItem> open = openTasks(row);
    const qsizetype files = qsizetype(filesOf(open).size());
    QString question = u"Tick %1 open tasks"_s.arg(open.size());
    // Five open tasks in two files read "Tick 5 open tasks in 2 files and end the focus?"; with
    // one file the middle part is left out.
    if (files >= 2) question += u" in %1 files"_s.arg(files);
    return question + u" and end the focus?"_s;
}

void TasksFocus::tickAll(const IndexedItem& row)
{
    onMainThread();
    assign(m_askingTickAll, std::optional<Key>(), &TasksFocus::rowsChanged);
    if (!row.fileFocus) return;
    const std::vector<IndexedItem> open = openTasks(row);
    const auto snapshot = m_library.snapshot();

    std::vector<FileChange> changes;
    for (const IndexedItem& task : open) {
        const bool inPost = snapshot && snapshot->postAt(fileOf(task)).post;
        changes.push_back(FileChange::item(
            task.item, task.root, inPost ? Mutation::completeInPost() : Mutation::complete()));
    }
    // These edits follow the item changes above because they must find the tasks already done:
    // fileFocusEnding keeps the tag while a task is open.
    for (const RootPath& file : filesOf(open)) {
        const QString path = file.path;
        const auto moment = std::make_shared<const Moment>(m_clock.now());
        const Calendar calendar = m_calendar;
        changes.emplace_back(
            file, FileChange::Edit{[path, moment, calendar](
                                       const QString& text) -> std::expected<QString, Refusal> {
                return SectionFocus::finishing(text, path, *moment, calendar);
            }});
        const bool focused = snapshot && snapshot->focusFiles().contains(file);
        // A row that stands for several files leaves each file's own focus alone. Otherwise a file
        // with a focus tag gets one more edit: ticking two tasks of a section while a third is
        // open elsewhere in the file leaves that tag in place.
        if (!row.fileFocus->files && focused && !m_owner.isPost(file))
            changes.push_back(fileFocusEnding(file));
    }

    // The rows stay on screen as done until they roll off; a refused write takes them back.
    QSet<Key> keys;
    for (const IndexedItem& task : open) keys.insert(TaskList::key(task));
    // Only the keys newly marked here are taken back on a refusal, so rows marked by an earlier
    // action stay marked.
    const QSet<Key> inserted = m_owner.completion().markFinished(keys);

    QPointer<TasksFocus> self(this);
    m_writer.perform(
        u"Tick All"_s, TaskList::key(row), std::move(changes),
        [self, inserted] {
            if (self) self->m_owner.completion().unmarkFinished(inserted);
        },
        [self, row, open] {
            if (self) self->tickedAll(row, open);
        });
}

void TasksFocus::tickedAll(const IndexedItem& row, const std::vector<IndexedItem>& open)
{
    // tickAll has returned already for a row without these facts, so the dereference relies on
    // being reached from there.
    const FileFocusFacts& facts = *row.fileFocus;
    const RootPath file = fileOf(row);
    const KeptFocus& kept = m_kept.get();
    // A kept project ends as a whole. Otherwise the row's file is dropped, unless the row is a
    // section, whose end says nothing about the rest of the file.
    if (facts.files && row.project && kept.projects.contains(*row.project)) {
        const RootPath project = *row.project;
        changeKept(true, [&](KeptFocus& changed) { changed.projects.remove(project); });
    } else if (kept.files.contains(file) && !facts.heading) {
        changeKept(true, [&](KeptFocus& changed) { changed.files.remove(file); });
    }

    // The group is the root and path joined, so root "work" and project path "app" give
    // "work/app"; without a project it is "work/".
    const QString offer =
        row.project ? row.project->root + u'/' + row.project->path : row.root + u'/';
    TaskList::EndedBlock ended;
    ended.key = TaskList::key(row);
    ended.group = offer;
    // The tasks may lie in other files than the row, so the first ticked task names the file.
    ended.file = open.empty() ? file : fileOf(open.front());
    ended.line = facts.heading ? facts.heading->line : 0;
    QHash<QString, Finished> offers = m_offers.get();
    offers.insert(offer, Finished{TaskList::key(row), false, ended});
    assign(m_offers, std::move(offers), &TasksFocus::listChanged);
    assign(m_leadOffer, std::optional<QString>(offer), &TasksFocus::listChanged);
    saveOffers();
    m_requests.closeDetail();
}

}  // namespace quorlen
