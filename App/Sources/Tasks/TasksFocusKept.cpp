/*
 * Manages the focus the app itself remembers in m_kept and works out which focus ends when a task
 * closes. Changes to it go through changeKept, which assigns, saves and records a way back. Around
 * a mutation, finishingFocus supplies the extra file edits, endsKeptFile and endedBlock work out
 * from the snapshot what ends, and endKeptFocus and blockEnded update the stored state and offers.
 * A file can be in focus through its own tag, through m_kept or through both, so the file methods
 * look at both places.
 */
#include "Tasks/TasksFocus.h"

#include "Markdown/MarkdownDocument.h"
#include "Model/Library.h"
#include "Model/Preferences.h"
#include "Mutations/SectionFocus.h"
#include "Parsers/DocumentParser.h"
#include "Parsers/FileFocus.h"
#include "Tasks/TasksController.h"
#include "Tasks/TasksDetail.h"
#include "Tasks/TasksFolderFormats.h"
#include "Tasks/TasksRequests.h"
#include "Tasks/TasksWriter.h"
#include "Text/TextLines.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Only completing a task and passing or failing a test can close the last open task of a focus.
bool closes(const Mutation& mutation)
{
    switch (mutation.kind()) {
        case Mutation::Kind::complete:
        case Mutation::Kind::completeInPost:
            return true;
        case Mutation::Kind::setTest:
            return mutation.testState() != TestState::notRun;
        default:
            return false;
    }
}

}  // namespace

void TasksFocus::changeKept(bool withWrite, const std::function<void(KeptFocus&)>& change)
{
    onMainThread();
    // A full copy is taken because the way back below restores this whole value rather than
    // reversing the single change.
    const KeptFocus before = m_kept.get();
    KeptFocus after = before;
    change(after);
    // A change that alters nothing stops here, so it neither saves nor records an empty step.
    // Unfocusing a project that wasn't kept ends this way.
    if (after == before) return;
    assign(m_kept, std::move(after), &TasksFocus::listChanged);
    saveKept();
    // The recorded callback can outlive this object; the guarded pointer is then null and the
    // callback does nothing.
    QPointer<TasksFocus> self(this);
    m_library.recordAppSide(withWrite, [self, before] {
        if (!self) return;
        // Assigned directly and not through changeKept, which would record the restoring as a new
        // change.
        self->assign(self->m_kept, before, &TasksFocus::listChanged);
        self->saveKept();
    });
}

std::vector<FileChange> TasksFocus::finishingFocus(const IndexedItem& item,
                                                   const Mutation& mutation) const
{
    if (!closes(mutation)) return {};
    const auto snapshot = m_library.snapshot();
    if (!snapshot) return {};
    const RootPath file{item.root, item.item.path};
    std::vector<FileChange> changes;
    if (const IndexSnapshot::FileHeadings* headings = snapshot->headings().find(file)) {
        for (const SectionFocus::Heading& heading : *headings) {
            if (!heading.focus || !heading.contains(item.item.line)) continue;
            changes.emplace_back(
                file, FileChange::Edit{[path = file.path](
                                           const QString& text) -> std::expected<QString, Refusal> {
                    return SectionFocus::finishing(text, path);
                }});
            // One edit is enough: SectionFocus::finishing gets the text of the whole file, so a
            // second focused heading around the same task would only add the same edit again.
            break;
        }
    }
    // isFocusFile accepts draft posts, so isPost is asked too, to keep posts out of this edit.
    if (isFocusFile(file) && !m_owner.isPost(file)) changes.push_back(fileFocusEnding(file));
    return changes;
}

FileChange TasksFocus::fileFocusEnding(const RootPath& file) const
{
    // Read the file as the index read it: the folder's own formats and the well-known
    // files switched off, so a file read through a custom format keeps its focus while a
    // task of it is still open.
    const std::optional<QUrl> folder = m_library.url(file.root);
    // A folder without a URL gives an empty path, for which folderFormats returns no formats.
    const QString configPath = folder ? Library::configUrl(*folder).toLocalFile() : QString();
    const QSet<WellKnownFile> off = m_owner.preferences().wellKnownOff();
    // The path, settings path and switched-off set are captured by value, so the edit reads
    // nothing from this object when it runs later.
    return FileChange(
        file, FileChange::Edit{[path = file.path, configPath,
                                off](const QString& text) -> std::expected<QString, Refusal> {
            const TextLines lines(text);
            const MarkdownDocument document = MarkdownDocument::fromLines(lines.contents());
            const std::vector<TaskFormat> formats = folderFormats(configPath);
            const TaskFormat format = TaskFormat::resolve(path, formats, off);
            // One open task is enough to hand back the text unchanged. That is a success and not a
            // refusal, so the edit can be added even when it isn't known yet whether the focus
            // ends.
            for (const Item& one : DocumentParser::parse(document, path, format).items)
                if (SectionFocus::isOpenTask(one)) return text;
            // Text without a focus tag also comes back as it was.
            return FileFocus::removing(text).value_or(text);
        }});
}

bool TasksFocus::endsKeptFile(const IndexedItem& item, const Mutation& mutation) const
{
    if (!closes(mutation)) return false;
    const RootPath file{item.root, item.item.path};
    if (!m_kept.get().files.contains(file) || m_owner.isPost(file)) return false;
    const auto snapshot = m_library.snapshot();
    if (!snapshot) return false;
    const Key key = TaskList::key(item);
    for (const IndexedItem& other : snapshot->items()) {
        if (other.root != item.root || other.item.path != item.item.path) continue;
        // The item being closed is left out, since the snapshot can still show it open. With A and
        // B open in the file, closing A gives false because of B; with B done, closing A gives
        // true.
        if (TaskList::key(other) == key) continue;
        if (SectionFocus::isOpenTask(other.item, m_clock, m_calendar)) return false;
    }
    return true;
}

std::optional<TaskList::EndedBlock> TasksFocus::endedBlock(const IndexedItem& item,
                                                           const Mutation& mutation) const
{
    const auto snapshot = m_library.snapshot();
    if (!snapshot) return std::nullopt;
    const KeptFocus& kept = m_kept.get();
    // Priority changes and snoozing are checked against the #p0 block alone, while completing and
    // test results are checked through TaskList::ending.
    switch (mutation.kind()) {
        case Mutation::Kind::setPriority: {
            // A mutation without a priority leaves the inherited tags to decide. A task whose own
            // priority is cleared under a heading tagged p0 is still p0, so nothing ends.
            const std::optional<Priority> now =
                mutation.priority() ? mutation.priority() : Item::priority(item.item.inheritedTags);
            if (now && *now == Priority::p0) return std::nullopt;
            return TaskList::endingP0s(item, kept, *snapshot, m_clock, m_calendar);
        }
        case Mutation::Kind::snooze:
            return TaskList::endingP0s(item, kept, *snapshot, m_clock, m_calendar);
        case Mutation::Kind::setTest:
            return TaskList::ending(item, mutation.testState(), kept, *snapshot, m_clock,
                                    m_calendar);
        case Mutation::Kind::complete:
        case Mutation::Kind::completeInPost:
            return TaskList::ending(item, std::nullopt, kept, *snapshot, m_clock, m_calendar);
        default:
            return std::nullopt;
    }
}

void TasksFocus::blockEnded(const TaskList::EndedBlock& ended)
{
    onMainThread();
    // The key tells which kind of block ended. Kept tests and #p0 are cleared here; a kept file
    // isn't, as endKeptFocus does that.
    if (ended.key == TaskList::testsKey(ended.file))
        changeKept(true, [&](KeptFocus& kept) {
            std::erase_if(kept.tests,
                          [&](const FailedTests& tests) { return tests.file == ended.file; });
        });
    if (ended.key == TaskList::p0Key() && m_kept.get().p0s)
        changeKept(true, [](KeptFocus& kept) { kept.p0s = false; });
    if (ended.key == TaskList::fileKey(ended.file)) {
        m_prompts.reopen(u"today"_s);
        m_prompts.reopen(u"all"_s);
        m_prompts.reopen(ended.group);
        // Raising the counter sends listChanged for the reopened prompts, which are changed in
        // place.
        assign(m_promptsChanged, m_promptsChanged.get() + 1, &TasksFocus::listChanged);
        savePrompts();
        // An ended file goes on to an offer only when failed tests are left in it.
        if (ended.failed.isEmpty()) return;
    }
    // An offer already standing for the group is kept, and the lead stays as it is; tickedAll
    // replaces such an offer instead.
    if (m_offers.get().contains(ended.group)) return;
    QHash<QString, Finished> offers = m_offers.get();
    offers.insert(ended.group, Finished{ended.key, true, ended});
    assign(m_offers, std::move(offers), &TasksFocus::listChanged);
    if (ended.key == TaskList::p0Key()) {
        assign(m_leadOffer, std::optional<QString>(ended.group), &TasksFocus::listChanged);
        // The detail is closed only if it shows the #p0 block that has just ended; a detail on
        // another item stays open.
        const auto& detail = m_owner.detail().detailItem();
        if (detail && TaskList::key(*detail) == TaskList::p0Key()) m_requests.closeDetail();
    }
    saveOffers();
}

bool TasksFocus::isFocusFile(const RootPath& file) const
{
    const auto snapshot = m_library.snapshot();
    if (!snapshot) return false;
    if (!snapshot->focusFiles().contains(file) && !m_kept.get().files.contains(file)) return false;
    // A published post never counts as a focus file.
    if (const Post* post = snapshot->postAt(file).post) return post->isDraft;
    return true;
}

// tickBox, tickAllQuestion and tickAll share this, so the number in the question is worked out the
// same way as the tasks that get ticked.
std::vector<IndexedItem> TasksFocus::openTasks(const IndexedItem& focus) const
{
    const auto snapshot = m_library.snapshot();
    if (!snapshot) return {};
    // Done tasks are left out here, so the start date of a #p0 block changes nothing.
    std::vector<IndexedItem> open =
        TaskList::blockTasks(focus, std::nullopt, *snapshot, m_clock, m_calendar);
    std::erase_if(open, [&](const IndexedItem& item) {
        return !SectionFocus::isOpenTask(item.item, m_clock, m_calendar);
    });
    return open;
}

void TasksFocus::focusFile(const RootPath& file)
{
    // A file in focus through its own tag isn't kept as well, which would leave two marks to
    // remove.
    if (isFocusFile(file)) return;
    changeKept(false, [&](KeptFocus& kept) { kept.files.insert(file); });
}

void TasksFocus::unfocusFile(const RootPath& file)
{
    onMainThread();
    // The kept entry goes first, without a file write. Only a file the index lists with a focus
    // tag needs the edit below.
    changeKept(false, [&](KeptFocus& kept) { kept.files.remove(file); });
    const auto snapshot = m_library.snapshot();
    if (!snapshot || !snapshot->focusFiles().contains(file)) return;
    const Key key = TaskList::fileKey(file);
    m_writer.perform(
        u"Remove Focus"_s, key,
        {FileChange(file,
                    FileChange::Edit{[](const QString& text) -> std::expected<QString, Refusal> {
                        // The file may have lost its tag since the index read it, and the write is
                        // then refused.
                        if (auto removed = FileFocus::removing(text)) return *removed;
                        return std::unexpected(Refusal::notApplicable(u"It isn't the focus."_s));
                    }})});
}

void TasksFocus::unfocusProject(const RootPath& project)
{
    changeKept(false, [&](KeptFocus& kept) { kept.projects.remove(project); });
}

void TasksFocus::unfocusP0s()
{
    changeKept(false, [](KeptFocus& kept) { kept.p0s = false; });
}

void TasksFocus::endKeptFocus(const RootPath& file)
{
    changeKept(true, [&](KeptFocus& kept) { kept.files.remove(file); });
}

void TasksFocus::moveKeptFocus(const RootPath& from, const RootPath& to)
{
    // Without this check the insert below would put `to` in focus even though `from` never was.
    if (!m_kept.get().files.contains(from)) return;
    // Both steps are one change, so going back restores the old path and drops the new one
    // together.
    changeKept(true, [&](KeptFocus& kept) {
        kept.files.remove(from);
        kept.files.insert(to);
    });
}

}  // namespace quorlen
