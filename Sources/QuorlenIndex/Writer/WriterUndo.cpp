/*
 * Reverses a journalled change by turning its written rows into steps and passing them to commit,
 * so an undo is itself journalled, checked and rolled back on failure. For each row the file's
 * present bytes decide the step: nothing to do, a plain return to the earlier state, or a merge
 * that takes back only the change's own lines. One file that cannot be undone refuses the whole
 * undo before anything is written. The original rows are marked undone only after the files are
 * back.
 */
#include "Writer.h"

#include "Scan/Sha256.h"

#include "Writer/Journal.h"
#include "Writer/UndoHunk.h"

#include <algorithm>

namespace quorlen {

namespace {

// The tries follow each other without a pause, and the error of the last one is reported.
constexpr int kRecordAttempts = 3;

}  // namespace

QString Writer::writtenButNotRecorded(const QString& description)
{
    return QStringLiteral("The files were written back, but the journal could not record it: ") +
           description;
}

Writer::Result<void> Writer::recordAfterWrite(const std::vector<qint64>& ids,
                                              JournalRecord::State state)
{
    // The files have changed by now: a passing database error must not turn that into a
    // report that nothing happened.
    QString description;
    for (int attempt = 0; attempt < kRecordAttempts; ++attempt) {
        auto done = Journal::setJournalState(*m_store, ids, state);
        if (done) return {};
        description = done.error().description();
    }
    return std::unexpected(WriteRefusal::failed(writtenButNotRecorded(description)));
}

// Unlike current(), this refuses when a file exists but cannot be read. No value therefore means
// that nothing was found at the path, and undo and settlement do not mistake an unreadable file
// for a missing one.
Writer::Result<std::optional<QByteArray>> Writer::bytesNow(const RootPath& file,
                                                           const QString& absolute) const
{
    const std::optional<FileStat> stat = m_hooks.stat(absolute);
    if (!stat) return std::optional<QByteArray>();
    if (stat->isDataless) return std::unexpected(WriteRefusal::evicted(file));
    if (stat->kind != FileStat::Kind::file) return std::unexpected(WriteRefusal::unreadable(file));
    auto root = context(file.root);
    if (!root) return std::unexpected(root.error());
    auto bytes = FileIO::read(target(**root, file.path));
    if (!bytes) return std::unexpected(WriteRefusal::unreadable(file));
    return std::optional<QByteArray>(std::move(*bytes));
}

Writer::Result<std::optional<UndoableChange>> Writer::lastUndoable() const
{
    auto change = Journal::lastUndoableChange(*m_store);
    if (!change) return std::unexpected(WriteRefusal::failed(change.error().description()));
    if (!*change) return std::optional<UndoableChange>();
    auto rows = Journal::journalEntries(*m_store, **change);
    if (!rows) return std::unexpected(WriteRefusal::failed(rows.error().description()));
    UndoableChange undoable{**change, {}, {}, {}};
    bool any = false;
    for (const JournalRecord& row : *rows) {
        // Rows of the change in another state are not offered, so the list names just the files
        // that undo() would act on.
        if (row.state != JournalRecord::State::written) continue;
        // Label and time are taken from the first written row and stand for the whole change.
        if (!any) {
            undoable.label = row.label;
            undoable.at = row.createdAt;
            any = true;
        }
        undoable.files.push_back(RootPath{row.rootID, row.path});
    }
    if (!any) return std::optional<UndoableChange>();
    return std::optional<UndoableChange>(std::move(undoable));
}

Writer::Result<WriteReceipt> Writer::undo(qint64 change)
{
    auto rows = Journal::journalEntries(*m_store, change);
    if (!rows) return std::unexpected(WriteRefusal::failed(rows.error().description()));
    std::vector<JournalRecord> written;
    for (const JournalRecord& row : *rows)
        if (row.state == JournalRecord::State::written) written.push_back(row);
    // Rows that carry undoOf belong to an undo or a restore, and these cannot be undone in turn.
    if (written.empty() || written.front().undoOf)
        return std::unexpected(WriteRefusal::nothingToUndo());

    auto receipt = commit(QStringLiteral("Undo ") + written.front().label, change,
                          [&]() -> Result<std::vector<Step>> {
                              // Checked within the preparation, so a retry after a conflict looks
                              // at the journal again before it reads the files.
                              std::vector<RootPath> files;
                              for (const JournalRecord& row : written)
                                  files.push_back(RootPath{row.rootID, row.path});
                              if (auto settled = settledFiles(files); !settled)
                                  return std::unexpected(settled.error());
                              std::vector<Step> steps;
                              // Rows are taken last first, so the change is unwound in the
                              // opposite order to the one it was written in.
                              for (auto it = written.rbegin(); it != written.rend(); ++it) {
                                  auto step = undoStep(*it);
                                  if (!step) return std::unexpected(step.error());
                                  // A file that is already back in its earlier state gives no
                                  // step. If that holds for all of them, commit gets an empty list
                                  // and succeeds without writing.
                                  if (*step) steps.push_back(std::move(**step));
                              }
                              return steps;
                          });
    if (!receipt) return receipt;
    std::vector<qint64> ids;
    // The ids cover every written row, including those that needed no step; otherwise the change
    // would still be offered for undo.
    for (const JournalRecord& row : written) ids.push_back(*row.id);
    if (auto recorded = recordAfterWrite(ids, JournalRecord::State::undone); !recorded)
        return std::unexpected(recorded.error());
    return receipt;
}

// Gives no step when the file is already as it was before the change, and a refusal when later
// edits cannot be kept apart from it.
Writer::Result<std::optional<Writer::Step>> Writer::undoStep(const JournalRecord& row) const
{
    auto root = context(row.rootID);
    if (!root) return std::unexpected(root.error());
    const RootPath file{row.rootID, row.path};
    if (auto valid = validate(file); !valid) return std::unexpected(valid.error());
    const QString absolute = (*root)->absolute(row.path);
    auto now = bytesNow(file, absolute);
    if (!now) return std::unexpected(now.error());

    // The present bytes become the step's expected ones, so commit notices an edit made after this
    // reading. The step stays a removal unless a branch below sets its new bytes.
    Step step{file, absolute, target(**root, row.path), *now, std::nullopt, {}, false, {}, {}};
    const auto changedSince = [&] { return std::unexpected(WriteRefusal::changedSince(file)); };

    if (!row.original) {
        // The change created the file.
        if (!*now) return std::optional<Step>();
        // Removing the file would lose edits made since, so it must still hold exactly the written
        // bytes.
        if (sha256(**now) != row.writtenHash) return changedSince();
        step.tidyFolders = row.createdFolders;
        return std::optional<Step>(std::move(step));
    }
    if (row.removesFile) {
        // Whatever file is now at the path blocks the undo, even one with the same bytes as the
        // original.
        if (*now) return changedSince();
        step.after = row.original;
        step.createdFolders = missingFolders(row.path, **root);
        return std::optional<Step>(std::move(step));
    }
    if (!*now) return std::unexpected(WriteRefusal::missing(file));
    const QByteArray hash = sha256(**now);
    // Someone has already put the earlier bytes back. Testing this before the written hash also
    // means a change that altered nothing yields no step.
    if (row.originalHash && hash == *row.originalHash) return std::optional<Step>();
    if (hash == row.writtenHash) {
        step.after = row.original;
        return std::optional<Step>(std::move(step));
    }

    // Edited since: take back only the change's own lines.
    if (!row.written) return changedSince();
    const std::optional<TextFile> original = TextFile::decode(*row.original);
    const std::optional<TextFile> written = TextFile::decode(*row.written);
    const std::optional<TextFile> current = TextFile::decode(**now);
    if (!original || !written || !current) return changedSince();
    // Decoding must lose nothing: if the text does not encode back to the very same bytes, the
    // undo would also alter parts of the file that the change never touched.
    if (current->encoded(current->text) != **now) return changedSince();
    const std::optional<QString> reversed =
        UndoHunk::reverse(original->text, written->text, current->text);
    // The change's lines could not be taken out of the present text, so the file is left alone.
    if (!reversed) return changedSince();
    // The result is encoded with the present file's own TextFile, the one whose round trip was
    // just checked, and not with that of the original.
    std::optional<QByteArray> bytes = current->encoded(*reversed);
    if (!bytes) return changedSince();
    step.after = std::move(*bytes);
    return std::optional<Step>(std::move(step));
}

}  // namespace quorlen
