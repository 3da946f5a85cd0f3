/*
 * Carries a change set from prepared steps to changed files, or back again. A commit asks for its
 * steps, journals them as pending rows, then writes them one by one, checking each file against
 * the bytes read during preparation just before changing it. The first failing step ends the pass:
 * the steps already written are put back, and the rows are settled as abandoned or interrupted by
 * whether their files were left in their earlier state. A step's index ties it to its journal row
 * and to the lists of written and unrestored steps, so these must keep one order.
 */
#include "Writer.h"

#include "Scan/Sha256.h"

#include "Writer/Journal.h"

#include <algorithm>
#include <cerrno>

namespace quorlen {

namespace {

// Counts whole passes, the first included: a conflict on pass 1 or 2 prepares the steps again, and
// one on pass 3 is reported to the caller.
constexpr int kAttempts = 3;

}  // namespace

// Without a hook the answer is 0, which means carry on. Only the call made half way through an
// overwrite uses the answer; the other callers discard it.
int Writer::reach(Checkpoint checkpoint, qsizetype index) const
{
    return m_hooks.checkpoint ? m_hooks.checkpoint(checkpoint, index) : 0;
}

Writer::Result<WriteReceipt> Writer::perform(const QString& label,
                                             const std::vector<FileChange>& changes)
{
    std::vector<RootPath> files;
    for (const FileChange& change : changes) files.push_back(change.file);
    // The check for half written files runs inside the preparation, so it is repeated along with
    // the reading of the files whenever a conflict makes commit start over.
    return commit(label, std::nullopt, [&]() -> Result<std::vector<Step>> {
        if (auto settled = settledFiles(files); !settled) return std::unexpected(settled.error());
        return prepare(changes);
    });
}

Writer::Result<void> Writer::settledFiles(const std::vector<RootPath>& files) const
{
    // An empty list succeeds without touching the journal, so a database error cannot refuse a
    // change that names no file.
    if (files.empty()) return {};
    auto torn = Journal::interruptedFiles(*m_store);
    if (!torn) return std::unexpected(WriteRefusal::failed(torn.error().description()));
    // A file an earlier write left half done holds neither version: writing over it would carry
    // the torn bytes forward, so it waits until the user restores or keeps it.
    for (const RootPath& file : files)
        if (std::find(torn->begin(), torn->end(), file) != torn->end())
            return std::unexpected(WriteRefusal::halfWritten(file));
    return {};
}

Writer::Result<WriteReceipt> Writer::commit(const QString& label, std::optional<qint64> undoOf,
                                            const Preparation& prepareSteps)
{
    using State = JournalRecord::State;
    int attempt = 0;
    while (true) {
        // Preparing inside the loop is what makes a retry useful: after a conflict the steps are
        // built from the files as they now stand. Retrying with the old steps would meet the same
        // mismatch again.
        auto prepared = prepareSteps();
        if (!prepared) return std::unexpected(prepared.error());
        const std::vector<Step>& steps = *prepared;
        // Nothing to write is a success with change 0 and no journal rows. Undo and settlement
        // count on this when a file already holds the wanted bytes, and go on to mark their rows.
        if (steps.empty()) return WriteReceipt{0, label, {}};
        ++attempt;

        const QDateTime now = m_clock->now();
        std::vector<JournalRecord> rows;
        rows.reserve(steps.size());
        for (const Step& step : steps) {
            JournalRecord row;
            row.label = label;
            row.rootID = step.file.root;
            row.path = step.file.path;
            row.original = step.before;
            // The hash stays unset for a file that did not exist, so recovery has to test for it
            // before comparing.
            if (step.before) row.originalHash = sha256(*step.before);
            row.written = step.after;
            // A removal has an empty hash here, which no file's content can match. Recovery
            // therefore has to look at removesFile before it compares this field.
            row.writtenHash = step.after ? sha256(*step.after) : QByteArray();
            row.removesFile = !step.after;
            // A removal's folders are those it empties and removes; its undo makes them again.
            row.createdFolders = step.after ? step.createdFolders : step.tidyFolders;
            row.undoOf = undoOf;
            row.state = State::pending;
            row.createdAt = now;
            rows.push_back(std::move(row));
        }
        auto journalled = Journal::journal(*m_store, std::move(rows));
        if (!journalled)
            return std::unexpected(WriteRefusal::failed(journalled.error().description()));
        const qint64 change = journalled->front().change;
        std::vector<qint64> ids;
        // The ids are looked up by step index when a failed commit is settled, so the rows must
        // come back in the order of the steps.
        for (const JournalRecord& row : *journalled) ids.push_back(*row.id);
        (void)reach(Checkpoint::journalled, -1);
        if (m_hooks.crash == CrashPoint::afterJournal)
            return std::unexpected(
                WriteRefusal::failed(QStringLiteral("Stopped after the journal (test crash).")));

        std::vector<qsizetype> written;
        std::optional<StepError> error;
        qsizetype failedIndex = -1;
        for (qsizetype i = 0; i < qsizetype(steps.size()); ++i) {
            // Steps after a failing one are not tried. Their files are untouched, so their rows
            // end as abandoned together with those that were put back.
            if (auto done = write(steps[std::size_t(i)], i); !done) {
                error = done.error();
                failedIndex = i;
                break;
            }
            written.push_back(i);
            (void)reach(Checkpoint::writeDone, i);
        }

        if (!error) {
            // A failure here is settled as written by the next launch's recovery.
            (void)Journal::setJournalState(*m_store, ids, State::written);
            (void)reach(Checkpoint::rowsMarked, -1);
            (void)Journal::pruneJournal(*m_store);
            // The files hold their new bytes by now, so the receipt is given even when marking the
            // rows or pruning the journal failed.
            WriteReceipt receipt{change, label, {}};
            for (const Step& step : steps)
                receipt.files.push_back(
                    WrittenFile{step.file, step.lines, step.changedSinceIndexed});
            return receipt;
        }

        // A simulated crash leaves before any roll back: the rows stay pending and the file stays
        // half written, which is the state recover() has to deal with after a real one.
        if (std::holds_alternative<FileIO::SimulatedCrash>(*error))
            return std::unexpected(WriteRefusal::failed(
                QStringLiteral("Stopped part way through a write (test crash).")));

        // A step whose own write had begun to change its file is no longer untouched: it is put
        // back with the rest, and reported when it cannot be.
        std::optional<qsizetype> failedMidWrite;
        // A failure that left its file unchanged needs no roll back, and passing its index on
        // would make rollBack rewrite a file this step did not alter.
        if (const auto* failure = std::get_if<FileIO::Failure>(&*error);
            failure && failure->changedFile)
            failedMidWrite = failedIndex;
        // For example, with steps 0, 1 and 2, step 2 fails before changing its file and step 0
        // cannot be put back: rollBack gives {0}, so row 0 becomes interrupted while rows 1 and 2
        // become abandoned.
        const std::vector<qsizetype> unrestored = rollBack(steps, written, failedMidWrite);

        std::vector<qint64> interruptedIds;
        std::vector<qint64> abandonedIds;
        std::vector<RootPath> unrestoredFiles;
        for (qsizetype i = 0; i < qsizetype(steps.size()); ++i) {
            if (std::find(unrestored.begin(), unrestored.end(), i) != unrestored.end()) {
                interruptedIds.push_back(ids[std::size_t(i)]);
                unrestoredFiles.push_back(steps[std::size_t(i)].file);
            } else {
                abandonedIds.push_back(ids[std::size_t(i)]);
            }
        }
        (void)Journal::setJournalState(*m_store, interruptedIds, State::interrupted);
        (void)Journal::setJournalState(*m_store, abandonedIds, State::abandoned);
        // A file that could not be put back outranks the cause of the failure. Even a conflict is
        // not retried then, because the user has to settle that file first.
        if (!unrestoredFiles.empty())
            return std::unexpected(WriteRefusal::interrupted(std::move(unrestoredFiles)));

        if (const auto* conflict = std::get_if<Conflict>(&*error)) {
            // The rows of this pass are already abandoned, and the next pass journals a fresh set
            // under a new call, so no row is used twice.
            if (attempt < kAttempts) continue;
            return std::unexpected(WriteRefusal::changedDuringWrite(conflict->file));
        }
        // A simulated crash and a conflict have both left this pass above, so only a Failure can
        // be held here and the get cannot throw.
        const auto& failure = std::get<FileIO::Failure>(*error);
        return std::unexpected(
            WriteRefusal::failed(failure.text(), steps[std::size_t(failedIndex)].file));
    }
}

// Gives the file's bytes, or none when there is no file. Something that is not a regular file, or
// whose data is not present, is a conflict, since its content cannot be compared with the step.
std::expected<std::optional<QByteArray>, Writer::Conflict> Writer::current(const Step& step) const
{
    const std::optional<FileStat> stat = m_hooks.stat(step.absolute);
    if (!stat) return std::optional<QByteArray>();
    if (stat->isDataless || stat->kind != FileStat::Kind::file)
        return std::unexpected(Conflict{step.file});
    // A file that cannot be read counts as absent. For a step that expects earlier bytes this
    // differs from what was prepared, so write() turns it into a conflict.
    auto bytes = FileIO::read(step.target);
    if (!bytes) return std::optional<QByteArray>();
    return std::optional<QByteArray>(std::move(*bytes));
}

std::expected<void, Writer::StepError> Writer::write(const Step& step, qsizetype index)
{
    if (m_hooks.beforeWrite) {
        if (std::optional<FileIO::Failure> failure = m_hooks.beforeWrite(step.absolute))
            return std::unexpected(*failure);
    }
    auto now = current(step);
    if (!now) return std::unexpected(now.error());
    // An absent file and an empty one are not equal here: an optional without a value differs from
    // one holding zero bytes. A file that appeared or vanished since preparation is thus caught
    // like an edit.
    if (*now != step.before) return std::unexpected(Conflict{step.file});
    (void)reach(Checkpoint::writeBegun, index);

    FileIO::Result result;
    if (!step.before && step.after) {
        const QString base = m_roots.at(step.file.root).url;
        // The folders are listed shallowest first, so each parent exists before its child is made.
        // The first failure ends the loop and the file is not created.
        for (const QString& folder : step.createdFolders) {
            result = FileIO::makeFolder(FileIO::Target{base, folder});
            if (!result) break;
        }
        if (result) result = FileIO::create(step.target, *step.after);
    } else if (step.before && !step.after) {
        result = FileIO::remove(step.target);
        // Folders are tidied only once the file is gone, and what happens to them does not change
        // the outcome of the step.
        if (result && !step.tidyFolders.isEmpty())
            FileIO::removeEmptyFolders(m_roots.at(step.file.root).url, step.tidyFolders);
    } else if (step.before && step.after) {
        result = FileIO::overwrite(step.target, *step.after, m_hooks.crash == CrashPoint::midWrite,
                                   [&] { return reach(Checkpoint::writeHalfway, index); });
    }
    if (!result) {
        // The file matched a moment ago, so finding it already there or missing now means that
        // something else changed it in between. As nothing was altered, this counts as a conflict,
        // which commit retries, and not as a failure, which it reports at once.
        if (const auto* failure = std::get_if<FileIO::Failure>(&result.error());
            failure && !failure->changedFile &&
            (failure->code == EEXIST || failure->code == ENOENT))
            return std::unexpected(Conflict{step.file});
        return std::visit([](const auto& value) { return std::unexpected(StepError(value)); },
                          result.error());
    }
    return {};
}

std::optional<QByteArray> Writer::readQuietly(const FileIO::Target& where,
                                              const QString& absolute) const
{
    const std::optional<FileStat> stat = m_hooks.stat(absolute);
    // All of these look the same to the caller as a missing file, as does a read error below.
    if (!stat || stat->isDataless || stat->kind != FileStat::Kind::file) return std::nullopt;
    auto bytes = FileIO::read(where);
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
}

std::vector<qsizetype> Writer::rollBack(const std::vector<Step>& steps,
                                        const std::vector<qsizetype>& written,
                                        std::optional<qsizetype> failedMidWrite)
{
    std::vector<qsizetype> unrestored;
    const auto baseOf = [&](const Step& step) { return m_roots.at(step.file.root).url; };

    // The step whose write failed part way holds neither version: put its earlier state back.
    if (failedMidWrite) {
        const Step& step = steps[std::size_t(*failedMidWrite)];
        bool restored = false;
        // The bytes are not compared first, as they are for finished steps: a write that stopped
        // part way leaves content matching neither version.
        if (step.before) {
            restored = FileIO::overwrite(step.target, *step.before).has_value();
        } else if (readQuietly(step.target, step.absolute)) {
            restored = FileIO::remove(step.target).has_value();
            if (restored) FileIO::removeEmptyFolders(baseOf(step), step.createdFolders);
        } else {
            // The step was to create this file and none can be read at its path, so there is
            // nothing to take away.
            restored = true;
        }
        if (!restored) unrestored.push_back(*failedMidWrite);
    }

    // Going backwards undoes a later step before an earlier one it may build on, such as two steps
    // that share a folder.
    for (auto it = written.rbegin(); it != written.rend(); ++it) {
        const Step& step = steps[std::size_t(*it)];
        const std::optional<QByteArray> now = readQuietly(step.target, step.absolute);
        bool restored = false;
        if (!step.after) {
            // A removal: bring the file back while nothing has taken its place, in the folders it
            // emptied and removed.
            if (!now && step.before) {
                QStringList folders = step.tidyFolders;
                // A parent's path is shorter than its child's, so sorting by length puts parents
                // first: "a/b/c", "a/b", "a" becomes "a", "a/b", "a/b/c".
                std::ranges::stable_sort(folders, {}, &QString::size);
                for (const QString& folder : folders)
                    (void)FileIO::makeFolder(FileIO::Target{baseOf(step), folder});
                restored = FileIO::create(step.target, *step.before).has_value();
            }
        } else if (now && *now == *step.after) {
            // The file still holds exactly what the step wrote, so it either gets its earlier
            // bytes back or, if the step created it, is removed along with the folders made for
            // it.
            if (step.before) {
                restored = FileIO::overwrite(step.target, *step.before).has_value();
            } else {
                restored = FileIO::remove(step.target).has_value();
                if (restored) FileIO::removeEmptyFolders(baseOf(step), step.createdFolders);
            }
        }
        // A file that changed after the step wrote it is never overwritten here.
        if (!restored) unrestored.push_back(*it);
    }
    return unrestored;
}

}  // namespace quorlen
