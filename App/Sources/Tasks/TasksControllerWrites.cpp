/*
 * Writes a mutation of one item together with the changes that finish a focus, and finds the row
 * on which a file's refusal can be shown. A write goes to the writer with three callbacks: one for
 * refusal, one for success, and one that repeats the write on a chosen line. The retry reuses the
 * values gathered for the first attempt and puts a guard ahead of the mutation.
 */
#include "Tasks/TasksController.h"

#include "Markdown/MarkdownDocument.h"
#include "Model/Library.h"
#include "Parsers/DocumentParser.h"
#include "Tasks/TasksFolderFormats.h"
#include "Text/TextLines.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// A retry names a line the user picked among the candidates. Before the mutation touches it,
// this edit checks that the line still holds the item the row showed: when the file changed
// in the meantime, the retry is refused rather than changing whatever now stands there.
FileChange lineGuard(const RootPath& file, qsizetype line, const QString& expected,
                     const QString& configPath)
{
    return FileChange(
        file, FileChange::Edit{[path = file.path, line, expected, configPath](
                                   const QString& text) -> std::expected<QString, Refusal> {
            const TextLines lines(text);
            const MarkdownDocument document = MarkdownDocument::fromLines(lines.contents());
            const std::vector<TaskFormat> formats = folderFormats(configPath);
            const TaskFormat format = TaskFormat::resolve(path, formats, {});
            for (const Item& item : DocumentParser::parse(document, path, format).items) {
                if (item.line != line) continue;
                // A match returns the text unchanged, so the line number still holds for the
                // mutation that follows. Different text, or no item on the line, ends in the
                // refusal below.
                if (item.anchor.text == expected) return text;
                break;
            }
            return std::unexpected(Refusal::missing(path));
        }});
}

}  // namespace

void TasksController::write(const QString& title, const IndexedItem& item, const Mutation& mutation,
                            std::function<void()> onRefusal, std::function<void()> written)
{
    onMainThread();
    const Key key = TaskList::key(item);
    const RootPath file{item.root, item.item.path};
    // These changes travel in the same set as the item's own, and the retry sends them again.
    const std::vector<FileChange> ending = m_focus->finishingFocus(item, mutation);
    std::vector<FileChange> changes{FileChange::item(item.item, item.root, mutation)};
    changes.insert(changes.end(), ending.begin(), ending.end());

    // What the focus must drop is worked out before the write and carried into the success
    // callback, which runs only afterwards.
    const std::optional<RootPath> dropKept =
        m_focus->endsKeptFile(item, mutation) ? std::optional<RootPath>(file) : std::nullopt;
    const std::optional<TaskList::EndedBlock> ended = m_focus->endedBlock(item, mutation);
    QPointer<TasksController> self(this);
    std::function<void()> success = [self, dropKept, ended, written = std::move(written)] {
        if (!self) return;
        if (dropKept)
            self->m_focus->changeKept(true, [&](KeptFocus& kept) { kept.files.remove(*dropKept); });
        // The pointer is tested again before each step, in case the step before it led to the
        // controller's destruction.
        if (self && ended) self->m_focus->blockEnded(*ended);
        if (self && written) written();
    };

    // What a retry needs, shared so that the retry can run while `retryOnLine`, which holds
    // it, is cleared by the retry's own write.
    struct Retry {
        QString title;
        Key key;
        RootPath file;
        QString expected;
        Mutation mutation;
        std::vector<FileChange> ending;
        std::function<void()> onRefusal;
        std::function<void()> success;
    };
    const std::optional<QUrl> folder = m_library.url(item.root);
    // onRefusal and success are copied here, before the first perform call below moves the
    // originals away.
    auto retry = std::make_shared<const Retry>(
        Retry{title, key, file, item.item.anchor.text, mutation, ending, onRefusal, success});
    const QString configPath = folder ? Library::configUrl(*folder).toLocalFile() : QString();
    std::function<void(qsizetype)> onLine = [self, retry, configPath](qsizetype line) {
        // This local copy keeps the retry data alive to the end of the call, even if the closure
        // holding the other reference is destroyed meanwhile.
        const std::shared_ptr<const Retry> held = retry;
        if (!self) return;
        // The guard has to stand first: it must see the line before ItemOnLine changes it.
        std::vector<FileChange> again{
            lineGuard(held->file, line, held->expected, configPath),
            FileChange(held->file, FileChange::ItemOnLine{line, held->mutation})};
        again.insert(again.end(), held->ending.begin(), held->ending.end());
        self->m_writer->perform(held->title, held->key, std::move(again), held->onRefusal,
                                held->success);
    };
    m_writer->perform(title, key, std::move(changes), std::move(onRefusal), std::move(success),
                      std::move(onLine));
}

bool TasksController::isPost(const RootPath& file) const
{
    const auto snapshot = m_library.snapshot();
    return snapshot && snapshot->postAt(file).post != nullptr;
}

std::optional<TasksController::RefusalRow> TasksController::rowForRefusal(
    const RootPath& file) const
{
    const auto snapshot = m_library.snapshot();
    if (!snapshot) return std::nullopt;
    const IndexedItem* first = nullptr;
    const IndexedItem* open = nullptr;
    for (const IndexedItem& item : snapshot->items()) {
        // Principles never stand for a file. Among the rest the first open item wins, and the
        // first item of all serves when every one is done: for done, open, open the second is
        // chosen.
        if (item.root != file.root || item.item.path != file.path ||
            item.item.kind == ItemKind::principle)
            continue;
        if (!first) first = &item;
        if (!item.item.isDone()) {
            open = &item;
            break;
        }
    }
    const IndexedItem* row = open ? open : first;
    if (!row) return std::nullopt;
    // A row without a project uses the scope of all tasks, and a scope with no name is shown as
    // "All tasks".
    const TaskList::Scope scope =
        row->project ? TaskList::Scope::of(*row->project) : TaskList::Scope::all();
    return RefusalRow{m_scopes->scopeName(scope).value_or(u"All tasks"_s), *row};
}

}  // namespace quorlen
