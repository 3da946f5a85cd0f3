#include "Tasks/TasksController.h"

#include "Markdown/MarkdownDocument.h"
#include "Model/Library.h"
#include "Parsers/DocumentParser.h"
#include "Tasks/TasksFolderFormats.h"
#include "Tasks/WhenAnswered.h"
#include "Text/TextLines.h"
#include "Writer/Writer.h"

#include <QGuiApplication>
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
                if (item.anchor.text == expected) return text;
                break;
            }
            return std::unexpected(Refusal::missing(path));
        }});
}

}  // namespace

std::optional<RefusalText> TasksController::refusalText(const WriteRefusal& refusal) const
{
    QPointer<const TasksController> self(this);
    return RefusalText::make(
        refusal, [self](const QString& root) { return self ? self->rootName(root) : std::nullopt; },
        [self](const QString& root) { return self ? self->rootURL(root) : std::nullopt; });
}

void TasksController::perform(const QString& title, const Key& key, std::vector<FileChange> changes,
                              std::function<void()> onRefusal, std::function<void()> onDone,
                              std::function<void(qsizetype)> onLine)
{
    onMainThread();
    clearTransient();
    QPointer<TasksController> self(this);
    whenAnswered(
        m_library.performing(title, changes), this,
        [self, key, onRefusal = std::move(onRefusal), onDone = std::move(onDone),
         onLine = std::move(onLine)](std::expected<qint64, WriteRefusal> result) {
            if (!self) return;
            if (result) {
                self->m_performed = *result;
                if (onDone) onDone();
                return;
            }
            // Held rows are let go at once, so a row shown as done shows its real state again.
            self->assign(self->m_hold, std::optional<Hold>(), &TasksController::listInputsChanged);
            if (onRefusal) onRefusal();
            if (!self) return;
            const std::optional<RefusalText> text = self->refusalText(result.error());
            if (!text) return;
            self->assign(self->m_refusal, std::optional<RowRefusal>(RowRefusal{key, *text}),
                         &TasksController::rowStateChanged);
            if (!text->candidates.empty() && onLine) {
                self->m_retryOnLine = onLine;
                emit self->rowStateChanged();
            }
        });
}

void TasksController::write(const QString& title, const IndexedItem& item, const Mutation& mutation,
                            std::function<void()> onRefusal, std::function<void()> written)
{
    onMainThread();
    const Key key = TaskList::key(item);
    const RootPath file{item.root, item.item.path};
    const std::vector<FileChange> ending = finishingFocus(item, mutation);
    std::vector<FileChange> changes{FileChange::item(item.item, item.root, mutation)};
    changes.insert(changes.end(), ending.begin(), ending.end());

    const std::optional<RootPath> dropKept =
        endsKeptFile(item, mutation) ? std::optional<RootPath>(file) : std::nullopt;
    const std::optional<TaskList::EndedBlock> ended = endedBlock(item, mutation);
    QPointer<TasksController> self(this);
    std::function<void()> success = [self, dropKept, ended, written = std::move(written)] {
        if (!self) return;
        if (dropKept)
            self->changeKept(true, [&](KeptFocus& kept) { kept.files.remove(*dropKept); });
        if (self && ended) self->blockEnded(*ended);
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
    auto retry = std::make_shared<const Retry>(
        Retry{title, key, file, item.item.anchor.text, mutation, ending, onRefusal, success});
    const QString configPath = folder ? Library::configUrl(*folder).toLocalFile() : QString();
    std::function<void(qsizetype)> onLine = [self, retry, configPath](qsizetype line) {
        const std::shared_ptr<const Retry> held = retry;
        if (!self) return;
        std::vector<FileChange> again{
            lineGuard(held->file, line, held->expected, configPath),
            FileChange(held->file, FileChange::ItemOnLine{line, held->mutation})};
        again.insert(again.end(), held->ending.begin(), held->ending.end());
        self->perform(held->title, held->key, std::move(again), held->onRefusal, held->success);
    };
    perform(title, key, std::move(changes), std::move(onRefusal), std::move(success),
            std::move(onLine));
}

bool TasksController::isPost(const RootPath& file) const
{
    const auto snapshot = m_library.snapshot();
    return snapshot && snapshot->postAt(file).post != nullptr;
}

void TasksController::stepTest(const IndexedItem& item, TestState from)
{
    stepTest(item, from, QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier));
}

void TasksController::stepTest(const IndexedItem& item, TestState from, bool option)
{
    onMainThread();
    TestState next = TestState::pass;
    if (!option)
        next = from == TestState::pass ? TestState::fail : TestState::pass;
    else
        next = from == TestState::fail ? TestState::notRun : TestState::fail;
    const QString title = next == TestState::pass   ? u"Pass Test"_s
                          : next == TestState::fail ? u"Fail Test"_s
                                                    : u"Clear Test"_s;
    const Key key = TaskList::key(item);
    QSet<Key> finished = m_finished.get();
    if (next == TestState::pass)
        finished.insert(key);
    else
        finished.remove(key);
    assign(m_finished, std::move(finished), &TasksController::listInputsChanged);
    QPointer<TasksController> self(this);
    const bool passing = next == TestState::pass;
    write(title, item, Mutation::setTest(next), [self, key, passing] {
        if (!self || !passing) return;
        QSet<Key> back = self->m_finished.get();
        back.remove(key);
        self->assign(self->m_finished, std::move(back), &TasksController::listInputsChanged);
    });
}

std::optional<TasksController::RefusalRow> TasksController::rowForRefusal(
    const RootPath& file) const
{
    const auto snapshot = m_library.snapshot();
    if (!snapshot) return std::nullopt;
    const IndexedItem* first = nullptr;
    const IndexedItem* open = nullptr;
    for (const IndexedItem& item : snapshot->items()) {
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
    const TaskList::Scope scope =
        row->project ? TaskList::Scope::of(*row->project) : TaskList::Scope::all();
    return RefusalRow{m_scopes->scopeName(scope).value_or(u"All tasks"_s), *row};
}

void TasksController::show(const RefusalText& text, const IndexedItem& item)
{
    onMainThread();
    assign(m_refusal, std::optional<RowRefusal>(RowRefusal{TaskList::key(item), text}),
           &TasksController::rowStateChanged);
}

void TasksController::cancelPicker()
{
    onMainThread();
    assign(m_refusal, std::optional<RowRefusal>(), &TasksController::rowStateChanged);
    if (m_retryOnLine) {
        m_retryOnLine = {};
        emit rowStateChanged();
    }
}

void TasksController::resolveInterrupted(const InterruptedWrite& write, bool restore,
                                         bool overwriteLaterEdits)
{
    onMainThread();
    // The library refreshes its list of interrupted writes after a resolution, and that list
    // drives the card. A refused restore keeps the card, so its sentence is shown there.
    assign(m_interruptedRefusal, std::optional<RefusalText>(), &TasksController::rowStateChanged);
    assign(m_restoreAsks, std::optional<qint64>(), &TasksController::rowStateChanged);
    QPointer<TasksController> self(this);
    whenAnswered(m_library.resolveInterrupted(write.id, restore, overwriteLaterEdits), this,
                 [self, id = write.id](const std::optional<WriteRefusal>& refused) {
                     if (!self || !refused) return;
                     // Bytes that are neither version may be the user's later edits, and the
                     // writer says so in its own sentence: the card shows it and asks before
                     // restoring over them.
                     if (refused->kind == WriteRefusal::Kind::failed &&
                         refused->message == Writer::restoreWouldOverwrite()) {
                         RefusalText text;
                         text.message = refused->message;
                         text.open = refused->file;
                         self->assign(self->m_restoreAsks, std::optional<qint64>(id),
                                      &TasksController::rowStateChanged);
                         self->assign(self->m_interruptedRefusal, std::optional(text),
                                      &TasksController::rowStateChanged);
                         return;
                     }
                     self->assign(self->m_interruptedRefusal, self->refusalText(*refused),
                                  &TasksController::rowStateChanged);
                 });
}

}  // namespace quorlen
