/*
 * Puts the focus on whole blocks of tasks (a section, a file, a project, the #p0 tasks or a file's
 * failed tests) and takes it off again. A block is written at once unless a different item leads;
 * then the request waits as a question in m_confirmingBlock until a call for now or next answers
 * it, records the order in m_prompts and writes. A section's focus is a tag edited into its file,
 * while projects, #p0 tasks and failed tests go into KeptFocus through changeKept. Taking the
 * focus off asks nothing and leaves the recorded order alone.
 */
#include "Tasks/TasksController.h"

#include "Model/Library.h"
#include "Mutations/SectionFocus.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// One change of the section's file that adds (or removes) the focus tag on its heading, found
// again by title near its line in the file's text as it is when written.
FileChange headingEdit(const TasksBlock& block, bool adding)
{
    // The edit keeps its own copies of the title and line, since it can run after the block passed
    // in is gone.
    const QString title = block.heading.title;
    const qsizetype near = block.heading.line;
    return FileChange(
        block.path, FileChange::Edit{[title, near, adding](
                                         const QString& text) -> std::expected<QString, Refusal> {
            const std::optional<QString> edited = adding
                                                      ? SectionFocus::adding(text, title, near)
                                                      : SectionFocus::removing(text, title, near);
            // An empty result means that the heading is already in the wanted state, so it becomes
            // a refusal with a sentence to show instead of new text.
            if (edited) return *edited;
            return std::unexpected(Refusal::notApplicable(adding ? u"It's the focus already."_s
                                                                 : u"It isn't the focus."_s));
        }});
}

}  // namespace

// Writes directly when nothing leads or when this block is itself the leader. Otherwise it stores
// the question, with the place it was asked from and the item that leads, and touches neither the
// file nor the prompts.
void TasksController::focusBlock(const Block& block, const QString& from,
                                 const std::optional<IndexedItem>& behind)
{
    onMainThread();
    if (behind && TaskList::key(*behind) != block.key()) {
        // The refusal and the single task's question are cleared first, so that the block's
        // question is the only one of the three left standing.
        assign(m_refusal, std::optional<RowRefusal>(), &TasksController::rowStateChanged);
        assign(m_confirmingFocus, std::optional<Key>(), &TasksController::rowStateChanged);
        assign(m_confirmingBlock, std::optional<BlockQuestion>(BlockQuestion{from, block, *behind}),
               &TasksController::rowStateChanged);
        return;
    }
    writeBlock(block);
}

// Answers the question with "first". The block is placed with nothing before it, then the former
// leader is placed right after it: with A leading and block B chosen, the record reads B, then A.
void TasksController::focusBlockNow(const Block& block, const std::optional<IndexedItem>& ahead)
{
    onMainThread();
    assign(m_confirmingBlock, std::optional<BlockQuestion>(), &TasksController::rowStateChanged);
    const Key key = block.key();
    const QString day = today();
    m_prompts.place(key, std::nullopt, day);
    if (ahead) m_prompts.place(TaskList::key(*ahead), key, day);
    m_prompts.chose(key, day);
    // The order is saved before the write, so that it is already in place when the block's focus
    // takes effect.
    savePrompts();
    writeBlock(block);
}

// Answers the question with "next": the block follows the leader, or goes to the front if there is
// none. Unlike focusBlockNow it does not call chose, as the leader stays where it is.
void TasksController::focusBlockNext(const Block& block, const std::optional<IndexedItem>& behind)
{
    onMainThread();
    assign(m_confirmingBlock, std::optional<BlockQuestion>(), &TasksController::rowStateChanged);
    m_prompts.place(block.key(), behind ? std::optional<Key>(TaskList::key(*behind)) : std::nullopt,
                    today());
    savePrompts();
    writeBlock(block);
}

// The common end of the three ways to focus a block. It clears the pending question itself,
// because focusBlock comes here without having done so.
void TasksController::writeBlock(const Block& block)
{
    assign(m_confirmingBlock, std::optional<BlockQuestion>(), &TasksController::rowStateChanged);
    switch (block.kind) {
        case Block::Kind::section:
            perform(u"Focus"_s, block.key(), {headingEdit(block, true)});
            return;
        case Block::Kind::file:
            focusFile(block.path);
            return;
        case Block::Kind::project:
            changeKept(false, [&](KeptFocus& kept) { kept.projects.insert(block.path); });
            return;
        case Block::Kind::p0s:
            changeKept(false, [](KeptFocus& kept) { kept.p0s = true; });
            return;
    }
}

// Undoes what writeBlock does for the same kind of block, so a new kind needs a case in both.
void TasksController::unfocusBlock(const Block& block)
{
    onMainThread();
    switch (block.kind) {
        case Block::Kind::section:
            perform(u"Remove Focus"_s, block.key(), {headingEdit(block, false)});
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

// Reduces the items to their distinct files, in the order in which they first appear, and focuses
// the failed tests of each. Items from files A, B, A give A, B; B is focused first and A last. A
// file for which failedTests gives nothing is passed over.
void TasksController::focusFailed(const std::vector<IndexedItem>& items)
{
    onMainThread();
    std::vector<RootPath> files;
    for (const IndexedItem& item : items) {
        const RootPath file{item.root, item.item.path};
        if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
    }
    // The last file is focused first, so that the first ends up at the front.
    for (auto file = files.rbegin(); file != files.rend(); ++file)
        if (const auto failed = failedTests(*file)) focusTests(*failed);
}

void TasksController::focusTests(const FailedTests& tests)
{
    onMainThread();
    m_prompts.chose(TaskList::testsKey(tests.file), today());
    savePrompts();
    changeKept(false, [&](KeptFocus& kept) {
        // The file's earlier entry is dropped before the new one is added, so a file has at most
        // one entry and a second call replaces its tests.
        std::erase_if(kept.tests, [&](const FailedTests& one) { return one.file == tests.file; });
        kept.tests.push_back(tests);
    });
}

void TasksController::unfocusTests(const RootPath& file)
{
    onMainThread();
    changeKept(false, [&](KeptFocus& kept) {
        std::erase_if(kept.tests, [&](const FailedTests& one) { return one.file == file; });
    });
}

// An item without fileFocus carries a mark of its own, which a write removes. Any other item
// stands for a block, and its facts tell which block to release.
void TasksController::unfocus(const IndexedItem& item)
{
    onMainThread();
    const RootPath file{item.root, item.item.path};
    if (!item.fileFocus) {
        write(u"Remove Focus"_s, item, Mutation::unfocus());
        return;
    }
    const FileFocusFacts& facts = *item.fileFocus;
    // The first fact that holds decides. A project's focus needs both facts.files and a project on
    // the item; without the project the choice falls through to the heading, and last to the file
    // itself.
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

}  // namespace quorlen
