/*
 * Sorts one line of a copy's triage under a choice, or clears that choice when it is made again,
 * and has the project's plan changed when the sorting asks for it. sort settles the matter at once
 * when there is no change to write; otherwise it hands the change to performing and waits for the
 * answer. Both paths end in decide, which stores choice and phase, and then hand recordAppSide a
 * step that restores the old ones.
 */
#include "Clipboard/ClipboardController.h"
#include "Clipboard/CopySaving.h"
#include "Clipboard/CopyTriage.h"
#include "Model/OffThread.h"

#include <QFile>
#include <QPointer>

namespace quorlen {

void ClipboardController::sort(qsizetype index, TriageChoice choice, const Entry& entry)
{
    if (!entry.triage || index < 0 || index >= qsizetype(entry.triage->items.size()) ||
        writing(entry.id))
        return;
    const auto found = entry.decided.find(index);
    const std::optional<TriageChoice> previous =
        found == entry.decided.end() ? std::nullopt : std::optional(found->second);
    // Making the same choice again clears it: previous plan and choice plan give next none.
    // planned is still true then, through previous, because taking a line back concerns the plan
    // too.
    const std::optional<TriageChoice> next =
        previous == choice ? std::nullopt : std::optional(choice);
    const auto& line = entry.triage->items[index].text;
    const bool planned = previous == TriageChoice::plan || previous == TriageChoice::later ||
                         next == TriageChoice::plan || next == TriageChoice::later;
    const auto file = CopySaving::planFile(entry.project);
    const QString folder = file ? rootFolder(file->root) : QString();
    if (planned && folder.isEmpty()) {
        m_refusal = std::pair(
            entry.id,
            RefusalText{
                QStringLiteral(
                    "This copy isn't filed under a project, so there's no plan to write to."),
                std::nullopt,
                std::nullopt,
                false,
                {}});
        emit savingChanged();
        return;
    }
    std::optional<QString> plan;
    if (planned) {
        QFile read(folder + u'/' + file->path);
        // A file that can't be opened leaves plan unset, which differs from an empty file: that
        // one gives an empty string.
        if (read.open(QIODevice::ReadOnly)) plan = QString::fromUtf8(read.readAll());
    }
    auto sorting = CopyTriage::sorting(previous, next, line, entry.triage->title, entry.phase,
                                       file.value_or(RootPath{}), plan);
    const auto before = entry.phase;
    const QUuid id = entry.id;
    // The step keeps its own copies of the old choice and phase, because decide overwrites them in
    // the entry. It puts back only these two and leaves the plan file alone.
    auto undo = [self = QPointer(this), id, index, previous, before] {
        if (self) self->decide(id, index, previous, before);
    };
    if (sorting.change && !performing) return;
    if (!sorting.change) {
        decide(id, index, next, sorting.phase);
        recordAppSide(false, undo);
        return;
    }
    m_refusal.reset();
    m_writing.insert(id);
    emit savingChanged();
    OffThread::answered(performing(sorting.title, {std::move(*sorting.change)}), this,
                        [this, id, index, next, phase = sorting.phase,
                         undo](std::expected<qint64, WriteRefusal> answer) {
                            m_writing.remove(id);
                            if (!answer) {
                                if (auto text = refusalText(answer.error()))
                                    m_refusal = std::pair(id, *text);
                                emit savingChanged();
                                return;
                            }
                            // The choice is stored only after the write succeeded, so a refusal
                            // leaves the entry as it was.
                            decide(id, index, next, phase);
                            recordAppSide(true, undo);
                        });
}

void ClipboardController::decide(const QUuid& id, qsizetype index,
                                 std::optional<TriageChoice> choice,
                                 const std::optional<QString>& phase)
{
    // The copy is looked up by id each time, as it may be gone when a write's answer or an undo
    // arrives; then nothing changes and no signal goes out.
    auto* entry = stored(id);
    if (!entry) return;
    if (choice)
        entry->decided[index] = *choice;
    else
        entry->decided.erase(index);
    entry->phase = phase;
    entry->unfolded.remove(int(index));
    emit entriesChanged();
    emit savingChanged();
}

}  // namespace quorlen
