#pragma once

#include "Paths/RootPath.h"
#include "Store/DatabaseError.h"
#include "Store/JournalRecord.h"
#include "Store/Store.h"

#include <expected>
#include <optional>
#include <vector>

namespace quorlen {

// The write journal's operations on the index database. Each is one read or one write
// transaction of the store's connection; every value is bound.
namespace Journal {

template <class T>
using Result = std::expected<T, DatabaseError>;

// Gives the records the next change number (highest so far plus one, 1 in an empty table),
// inserts them in order in one transaction and returns them with their ids.
Result<std::vector<JournalRecord>> journal(Store& store, std::vector<JournalRecord> records);
// Sets the state of the rows with these ids; an empty list changes nothing.
Result<void> setJournalState(Store& store, const std::vector<qint64>& ids,
                             JournalRecord::State state);
// The rows of one change, by id.
Result<std::vector<JournalRecord>> journalEntries(Store& store, qint64 change);
// The rows in one state, by id.
Result<std::vector<JournalRecord>> journalEntries(Store& store, JournalRecord::State state);
Result<std::optional<JournalRecord>> journalEntry(Store& store, qint64 id);
// The files of the rows left interrupted, each once, without their bytes.
Result<std::vector<RootPath>> interruptedFiles(Store& store);
// The newest change of ordinary rows with a written row and no pending or interrupted one.
Result<std::optional<qint64>> lastUndoableChange(Store& store);
// Deletes settled rows older than the newest `keep` change numbers; pending and interrupted
// rows stay whatever their age.
Result<void> pruneJournal(Store& store, qint64 keep = 200);

}  // namespace Journal
}  // namespace quorlen
