/*
 * Turns focusing and unfocusing of sections, files, projects and the #p0 block into changes: a
 * section's focus is an edit of its heading handed to m_writer, while focusing the other kinds
 * changes the kept focus through changeKept. focusBlock either writes at once or leaves a question
 * in m_confirmingBlock, which focusBlockNow and focusBlockNext settle before they reach the same
 * writeBlock. The offer methods take a finished list's offer out of m_offers, then act on the
 * candidate it named. The last methods only read the library's snapshot, and give an empty result
 * while there is none.
 */
#include "Tasks/TasksFocus.h"

#include "Model/Library.h"
#include "Mutations/SectionFocus.h"
#include "Tasks/TasksController.h"
#include "Tasks/TasksWriter.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// One change of the section's file that adds (or removes) the focus tag on its heading, found
// again by title near its line in the file's text as it is when written.
FileChange headingEdit(const TasksBlock& block, bool adding)
{
    // Title and line are copied out of the block so that the edit owns what it needs: it runs when
    // the file is written, perhaps after the block is gone.
    const QString title = block.heading.title;
    const qsizetype near = block.heading.line;
    return FileChange(
        block.path, FileChange::Edit{[title, near, adding](
                                         const QString& text) -> std::expected<QString, Refusal> {
            const std::optional<QString> edited = adding
                                                      ? SectionFocus::adding(text, title, near)
                                                      : SectionFocus::removing(text, title, near);
            // An empty result becomes a refusal whose wording fits the direction, instead of a
            // write that changes nothing.
            if (edited) return *edited;
            return std::unexpected(Refusal::notApplicable(adding ? u"It's the focus already."_s
                                                                 : u"It isn't the focus."_s));
        }});
}

}  // namespace

void TasksFocus::focusBlock(const Block& block, const QString& from,
                            const std::optional<IndexedItem>& behind)
{
    onMainThread();
    // A question is needed only when `behind` is some other item than the block. With no item
    // there, or the block itself, the write goes straight ahead.
    if (behind && TaskList::key(*behind) != block.key()) {
        m_writer.clearRefusal();
        // The pending question about a single item is dropped first, so that the two questions
        // don't stand together.
        assign(m_confirmingFocus, std::optional<Key>(), &TasksFocus::rowsChanged);
        assign(m_confirmingBlock, std::optional<BlockQuestion>(BlockQuestion{from, block, *behind}),
               &TasksFocus::rowsChanged);
        return;
    }
    writeBlock(block);
}

void TasksFocus::focusBlockNow(const Block& block, const std::optional<IndexedItem>& ahead)
{
    onMainThread();
    assign(m_confirmingBlock, std::optional<BlockQuestion>(), &TasksFocus::rowsChanged);
    const Key key = block.key();
    // The day is read once, so that all the entries below carry the same one even if midnight
    // passes in between.
    const QString day = today();
    // The second argument is the key to stand behind. With block B and `ahead` A this records B
    // behind nothing and then A behind B, which puts B first.
    m_prompts.place(key, std::nullopt, day);
    if (ahead) m_prompts.place(TaskList::key(*ahead), key, day);
    m_prompts.chose(key, day);
    savePrompts();
    writeBlock(block);
}

void TasksFocus::focusBlockNext(const Block& block, const std::optional<IndexedItem>& behind)
{
    onMainThread();
    assign(m_confirmingBlock, std::optional<BlockQuestion>(), &TasksFocus::rowsChanged);
    // Without `behind` the block is placed behind nothing, as in focusBlockNow, but here no choice
    // is recorded with chose.
    m_prompts.place(block.key(), behind ? std::optional<Key>(TaskList::key(*behind)) : std::nullopt,
                    today());
    savePrompts();
    writeBlock(block);
}

void TasksFocus::writeBlock(const Block& block)
{
    // Cleared here as well because focusBlock can come straight here while a question about an
    // earlier block still stands.
    assign(m_confirmingBlock, std::optional<BlockQuestion>(), &TasksFocus::rowsChanged);
    switch (block.kind) {
        case Block::Kind::section:
            m_writer.perform(u"Focus"_s, block.key(), {headingEdit(block, true)});
            return;
        case Block::Kind::file:
            focusFile(block.path);
            return;
        case Block::Kind::project:
            // The false says that no file write goes with this change, unlike the changes made
            // when a written task ends a focus.
            changeKept(false, [&](KeptFocus& kept) { kept.projects.insert(block.path); });
            return;
        case Block::Kind::p0s:
            changeKept(false, [](KeptFocus& kept) { kept.p0s = true; });
            return;
    }
}

void TasksFocus::unfocusBlock(const Block& block)
{
    onMainThread();
    switch (block.kind) {
        case Block::Kind::section:
            m_writer.perform(u"Remove Focus"_s, block.key(), {headingEdit(block, false)});
            return;
        case Block::Kind::file:
            unfocusFile(block.path);
            return;
        case Block::Kind::project:
            unfocusProject(block.path);
            return;
        case Block::Kind::p0s:
            unfocusP0s();
            return;
    }
}

void TasksFocus::focusFailed(const std::vector<IndexedItem>& items)
{
    onMainThread();
    // Files are kept in the order they first appear: items from files a, b, a give {a, b}, and the
    // reverse walk below then focuses b before a.
    std::vector<RootPath> files;
    for (const IndexedItem& item : items) {
        const RootPath file{item.root, item.item.path};
        if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
    }
    // The last file is focused first, so that the first ends up at the front.
    for (auto file = files.rbegin(); file != files.rend(); ++file)
        if (const auto failed = failedTests(*file)) focusTests(*failed);
}

void TasksFocus::focusTests(const FailedTests& tests)
{
    onMainThread();
    m_prompts.chose(TaskList::testsKey(tests.file), today());
    savePrompts();
    changeKept(false, [&](KeptFocus& kept) {
        // The old entry of the file is removed before the new one is added, so a file has one
        // entry at most and its test names are replaced, not merged.
        std::erase_if(kept.tests, [&](const FailedTests& one) { return one.file == tests.file; });
        kept.tests.push_back(tests);
    });
}

void TasksFocus::unfocusTests(const RootPath& file)
{
    onMainThread();
    changeKept(false, [&](KeptFocus& kept) {
        std::erase_if(kept.tests, [&](const FailedTests& one) { return one.file == file; });
    });
}

void TasksFocus::unfocus(const IndexedItem& item)
{
    onMainThread();
    const RootPath file{item.root, item.item.path};
    // A row without file focus facts is an item that carries the tag itself, so the tag is taken
    // off that item in its file.
    if (!item.fileFocus) {
        m_owner.write(u"Remove Focus"_s, item, Mutation::unfocus());
        return;
    }
    // The order of these checks decides when several facts are set: #p0 comes before tests, tests
    // before a project, a project before a heading. `files` counts only together with a project;
    // what matches nothing is unfocused as a whole file.
    const FileFocusFacts& facts = *item.fileFocus;
    if (facts.p0s)
        unfocusP0s();
    else if (facts.tests)
        unfocusTests(file);
    else if (facts.files && item.project)
        unfocusProject(*item.project);
    else if (facts.heading)
        unfocusBlock(Block::section(file, *facts.heading));
    else
        unfocusFile(file);
}

void TasksFocus::answerOffer(const TaskList& list)
{
    onMainThread();
    if (!list.offer || !list.promptID) return;
    const QString group = list.offer->group;
    // The hash is changed as a copy and assigned whole, so that the new value and listChanged go
    // through assign together.
    QHash<QString, Finished> offers = m_offers.get();
    offers.remove(group);
    assign(m_offers, std::move(offers), &TasksFocus::listChanged);
    // The lead is given up only when it names this group; an offer leading for another group
    // stays.
    if (m_leadOffer.get() == group)
        assign(m_leadOffer, std::optional<QString>(), &TasksFocus::listChanged);
    saveOffers();
    putAway(*list.promptID);
    putAway(group);
}

void TasksFocus::takeOffer(const TaskList& list)
{
    onMainThread();
    if (!list.offer || !list.offer->candidate) return;
    // The candidate is copied before answerOffer emits its signals, so the steps after it don't
    // depend on what `list` refers to by then.
    const IndexedItem candidate = *list.offer->candidate;
    answerOffer(list);
    m_prompts.chose(TaskList::key(candidate), today());
    savePrompts();
    // A candidate that carries the tag already is the focus by the next build.
    if (!candidate.item.isFocus()) m_owner.write(u"Focus"_s, candidate, Mutation::focus());
}

void TasksFocus::declineOffer(const TaskList& list)
{
    onMainThread();
    if (!list.offer) return;
    const std::optional<IndexedItem> candidate = list.offer->candidate;
    answerOffer(list);
    // Declining doesn't take the tag off a candidate that already has it, so its key goes into
    // m_notNow instead. A candidate without the tag needs no entry.
    if (candidate && candidate->item.isFocus())
        assign(m_notNow, m_notNow.get() + QSet<Key>{TaskList::key(*candidate)},
               &TasksFocus::listChanged);
}

std::optional<FailedTests> TasksFocus::failedTests(const RootPath& file) const
{
    const auto snapshot = m_library.snapshot();
    if (!snapshot) return std::nullopt;
    const QStringList failed = TaskList::failedTests(file, *snapshot);
    if (failed.isEmpty()) return std::nullopt;
    // Nothing is returned when a kept entry already covers every current failure. With t1 and t2
    // kept, a failing t1 alone gives nothing, while failing t1 and t3 give both names, not just
    // the new one, because focusTests replaces the whole entry.
    for (const FailedTests& kept : m_kept.get().tests) {
        if (kept.file != file) continue;
        const bool all = std::ranges::all_of(
            failed, [&](const QString& name) { return kept.tests.contains(name); });
        if (all) return std::nullopt;
    }
    return FailedTests{file, failed};
}

std::optional<TaskList> TasksFocus::failedBlock(const std::optional<RootPath>& within,
                                                const QDateTime& now) const
{
    const auto snapshot = m_library.snapshot();
    if (!snapshot) return std::nullopt;
    TaskList::Request request;
    request.scope = TaskList::Scope::all();
    request.tasks = true;
    request.ideas = false;
    request.clearFinished = ClearFinished::nextDay;
    request.kept = m_kept.get();
    request.pick = TaskList::Pick::failed();
    request.within = within;
    request.editing = QHash<RootPath, QDateTime>();
    request.now = now;
    request.calendar = m_calendar;
    TaskList built = TaskList::build(*snapshot, request);
    // A list without groups is turned into nullopt, so callers get one answer for no snapshot and
    // for no failures.
    if (built.groups.empty()) return std::nullopt;
    return built;
}

std::vector<IndexedItem> TasksFocus::blockTasks(const IndexedItem& row) const
{
    const auto snapshot = m_library.snapshot();
    if (!snapshot) return {};
    // Only a #p0 block passes a start moment to TaskList::blockTasks; the other blocks are asked
    // for without one.
    const std::optional<QDateTime> since =
        row.fileFocus && row.fileFocus->p0s ? focusSince(row) : std::nullopt;
    return TaskList::blockTasks(row, since, *snapshot, m_clock, m_calendar);
}

}  // namespace quorlen
