/*
 * Settles writes that ended before their journal rows were marked. Recovery compares the hash of
 * each pending row's file with the two journalled hashes and moves the row to written, abandoned
 * or interrupted, without touching the file. Interrupted rows are then listed for the user, who
 * settles them one at a time by keeping the file or restoring its earlier bytes. A restore goes
 * through commit, so it is journalled and checked like other writes, and the row is marked only
 * afterwards.
 */
#include "Writer.h"

#include "Scan/Sha256.h"

#include "Writer/Journal.h"

namespace quorlen {

const QString& Writer::restoreWouldOverwrite()
{
    static const QString sentence = QStringLiteral(
        "The file holds neither its earlier nor its written content: it may have been edited "
        "after the interrupted write, and restoring the original would overwrite those edits.");
    return sentence;
}

Writer::Result<void> Writer::recover()
{
    using State = JournalRecord::State;
    auto rows = Journal::journalEntries(*m_store, State::pending);
    if (!rows) return std::unexpected(WriteRefusal::failed(rows.error().description()));
    for (const JournalRecord& row : *rows) {
        const auto root = m_roots.find(row.rootID);
        if (root == m_roots.end()) continue;  // settled at a launch where the folder is open
        const QString absolute = root->second.absolute(row.path);
        const std::optional<FileStat> stat = m_hooks.stat(absolute);
        // The content is not present to be hashed, so the row stays pending for a later run.
        if (stat && stat->isDataless) continue;
        // No value means that there is no file, that something other than a regular file is at the
        // path, or that it could not be read.
        std::optional<QByteArray> hash;
        if (stat && stat->kind == FileStat::Kind::file) {
            // Only a read error counts as absent: an empty file has the hash of no bytes.
            if (auto bytes = FileIO::read(target(root->second, row.path))) hash = sha256(*bytes);
        }

        State state;
        // Removals are decided first because their written hash is empty. No file means the
        // removal happened, the original bytes mean it did not, and other content is left to the
        // user.
        if (row.removesFile) {
            state = !hash                                            ? State::written
                    : row.originalHash && *hash == *row.originalHash ? State::abandoned
                                                                     : State::interrupted;
        } else if (hash && *hash == row.writtenHash) {
            // When a change left the bytes as they were, both hashes match; testing this one first
            // settles the row as written.
            state = State::written;
        } else if (!row.original) {
            // The change was to create the file. With no file it never took effect; a file with
            // other bytes, such as the first half of the new ones, is interrupted.
            state = hash ? State::interrupted : State::abandoned;
        } else if (hash && row.originalHash && *hash == *row.originalHash) {
            state = State::abandoned;
        } else {
            // The file had earlier bytes and now holds neither version, or cannot be read at all.
            state = State::interrupted;
        }
        // Each row is stored by itself, so after an error the rows already settled keep their
        // state and the rest are still pending for the next run.
        if (auto stored = Journal::setJournalState(*m_store, {*row.id}, state); !stored)
            return std::unexpected(WriteRefusal::failed(stored.error().description()));
    }
    return {};
}

Writer::Result<std::vector<InterruptedWrite>> Writer::interrupted() const
{
    auto rows = Journal::journalEntries(*m_store, JournalRecord::State::interrupted);
    if (!rows) return std::unexpected(WriteRefusal::failed(rows.error().description()));
    std::vector<InterruptedWrite> list;
    for (const JournalRecord& row : *rows)
        list.push_back(
            InterruptedWrite{*row.id, RootPath{row.rootID, row.path}, row.label, row.createdAt});
    return list;
}

Writer::Result<std::optional<WriteReceipt>> Writer::resolve(qint64 id, bool restore,
                                                            bool overwriteLaterEdits)
{
    auto found = Journal::journalEntry(*m_store, id);
    if (!found) return std::unexpected(WriteRefusal::failed(found.error().description()));
    // Only an interrupted row can be settled, so a second call for one that was already kept or
    // restored is refused.
    if (!*found || (*found)->state != JournalRecord::State::interrupted)
        return std::unexpected(WriteRefusal::nothingToUndo());
    const JournalRecord row = **found;
    if (!restore) {
        if (auto kept = Journal::setJournalState(*m_store, {id}, JournalRecord::State::kept); !kept)
            return std::unexpected(WriteRefusal::failed(kept.error().description()));
        return std::optional<WriteReceipt>();
    }
    auto root = context(row.rootID);
    if (!root) return std::unexpected(root.error());
    const RootPath file{row.rootID, row.path};
    const QString absolute = (*root)->absolute(row.path);

    // The restore is tied to the row's change through undoOf, which also makes undo() refuse to
    // reverse it. The preparation does not call settledFiles, since that would refuse the very
    // file being settled.
    auto receipt =
        commit(QStringLiteral("Restore Original"), row.change, [&]() -> Result<std::vector<Step>> {
            if (auto valid = validate(file); !valid) return std::unexpected(valid.error());
            auto now = bytesNow(file, absolute);
            if (!now) return std::unexpected(now.error());
            // This includes a file the change was to create and that is absent now. The empty list
            // makes commit succeed without writing, and the row is still marked restored below.
            if (*now == row.original) return std::vector<Step>();
            // Bytes that are neither version may be the user's later edits: never overwrite
            // them unless the user said so. A file that is gone has nothing to lose.
            if (*now && *now != row.written && !overwriteLaterEdits)
                return std::unexpected(WriteRefusal::failed(restoreWouldOverwrite(), file));
            // The step expects the bytes just read, whichever they are, so an edit made after this
            // point shows up as a conflict. Without original bytes the step is a removal.
            Step step{file, absolute, target(**root, row.path), *now, row.original, {}, false,
                      {},   {}};
            if (!*now) step.createdFolders = missingFolders(row.path, **root);
            if (!row.original) step.tidyFolders = row.createdFolders;
            return std::vector<Step>{std::move(step)};
        });
    if (!receipt) return std::unexpected(receipt.error());
    // Marked only after commit succeeds: a refused restore leaves the row interrupted, and it can
    // be tried again.
    if (auto recorded = recordAfterWrite({id}, JournalRecord::State::restored); !recorded)
        return std::unexpected(recorded.error());
    return std::optional<WriteReceipt>(std::move(*receipt));
}

}  // namespace quorlen
