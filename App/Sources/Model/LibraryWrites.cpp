// Guarded writes of the user's files, the app-side undo entries and one press of undo.
#include "Model/Library.h"

#include "Model/Reply.h"

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Shared by the paths that would write files while `m_catchingUp` is set, so they all refuse with
// the same read-only wording.
WriteRefusal catchingUpRefusal()
{
    return WriteRefusal::readOnly(
        u"Quorlen is still catching up on your folders. Try again in a moment."_s);
}

using Outcome = std::optional<WriteRefusal>;

}  // namespace

// Hands the changes to the engine and answers with the receipt's change number, or with the
// refusal. The answer is held back until a refresh has called back and, for a write that went
// through, its receipt is logged, so the caller's handler runs after both.
QFuture<std::expected<qint64, WriteRefusal>> Library::performing(
    const QString& title, const std::vector<FileChange>& changes)
{
    using Result = std::expected<qint64, WriteRefusal>;
    // Tested before the index, so a call made while both conditions hold gets the catching-up
    // refusal. Neither early return refreshes, since nothing was attempted.
    if (m_catchingUp) return Reply<Result>::ready(std::unexpected(catchingUpRefusal()));
    if (!m_index)
        return Reply<Result>::ready(
            std::unexpected(WriteRefusal::failed(u"The index isn't open."_s)));
    Reply<Result> reply;
    m_index->perform(title, changes)
        .then(this, [this, reply](const IndexEngine::Write<WriteReceipt>& receipt) {
            if (!receipt) {
                // A refused write refreshes as well, and the refusal is given only from the
                // refresh's callback. The error is copied into the capture because `receipt` is a
                // reference that does not outlive this handler.
                refresh(false,
                        [reply, refusal = receipt.error()] { reply(std::unexpected(refusal)); });
                return;
            }
            // Logging starts before the refresh is asked for and is not waited for here; the two
            // can overlap, and the reply below waits for both.
            const QFuture<void> logged = logReceipt(*receipt);
            refresh(false, [this, logged, reply, change = receipt->change] {
                // `then` is not a const method, and a capture is const inside a lambda that is not
                // mutable, so it is called on a copy. Copies of a QFuture share one result, so
                // this still waits for the same log.
                QFuture<void>(logged).then(this, [this, reply, change] {
                    // Counted before the reply, so a handler of the answer already sees this write
                    // in the count. Refused writes and the undo paths below leave it alone.
                    ++m_writesAnswered;
                    reply(change);
                });
            });
        });
    return reply.future();
}

// Stamps the entry with the current time and appends it, which keeps `m_appSide` ordered from
// oldest to newest while the clock does not go back. The returned id is how a caller names this
// entry later, since positions shift as entries are taken out.
QUuid Library::record(bool withWrite, UndoAction undo, QSet<QString> roots)
{
    const QUuid id = QUuid::createUuid();
    m_appSide.push_back(
        AppSideEntry{m_clock.now(), withWrite, std::move(undo), id, std::move(roots)});
    return id;
}

// Wraps a plain callback as an `UndoAction`: the engine is ignored and an already finished future
// is returned, so the undo paths can chain on it as they do on an engine call.
QUuid Library::recordAppSide(bool withWrite, std::function<void()> undo, QSet<QString> roots)
{
    return record(
        withWrite,
        [undo = std::move(undo)](IndexEngine&) {
            // An empty callback is allowed; undoing such an entry then does nothing but still
            // finishes.
            if (undo) undo();
            return QtFuture::makeReadyFuture(IndexEngine::Result<void>());
        },
        std::move(roots));
}

// Removes the entry as it hands it over, so a second undo of the same id finds none and the action
// is not run twice. None is the normal answer for an id already taken or dropped.
std::optional<Library::AppSideEntry> Library::takeAppSide(const QUuid& id)
{
    const auto found = std::find_if(m_appSide.begin(), m_appSide.end(),
                                    [&](const AppSideEntry& e) { return e.id == id; });
    if (found == m_appSide.end()) return std::nullopt;
    // Moved out before the erase, which overwrites or destroys the element `found` points at.
    AppSideEntry entry = std::move(*found);
    m_appSide.erase(found);
    return entry;
}

// With entries at 10 and 30, one from 20 goes in before the 30. The comparison is strict, so among
// equal times it lands after those already there.
void Library::putBack(AppSideEntry entry)
{
    // Back in its place by time, so entries recorded meanwhile stay newer.
    const auto at = std::find_if(m_appSide.begin(), m_appSide.end(),
                                 [&](const AppSideEntry& e) { return e.at > entry.at; });
    m_appSide.insert(at, std::move(entry));
}

// One matching root is enough: an entry that covers several roots goes as a whole.
void Library::dropAppSideOf(const QString& root)
{
    std::erase_if(m_appSide, [&](const AppSideEntry& e) { return e.roots.contains(root); });
}

// Undoes whichever is newer, the last change in the engine's journal or the last app-side entry.
// The engine is asked for its newest undoable change first, and the choice is made when that
// answer arrives.
QFuture<std::optional<WriteRefusal>> Library::undoLast()
{
    // Without an index even an app-side entry is not undone, since its action takes the engine as
    // an argument.
    if (!m_index) return Reply<Outcome>::ready(WriteRefusal::nothingToUndo());
    Reply<Outcome> reply;
    // Undoes the journal's last change. The catching-up test sits here and not at the top, so an
    // entry that goes with no file write can still be undone meanwhile.
    const auto servicePath = [this, reply] {
        if (m_catchingUp) return reply(catchingUpRefusal());
        m_index->undoLast().then(
            this, [this, reply](const IndexEngine::Write<WriteReceipt>& receipt) {
                if (!receipt) return reply(receipt.error());
                const QFuture<void> logged = logReceipt(*receipt);
                refresh(false, [this, logged, reply] {
                    QFuture<void>(logged).then(this, [reply] { reply(std::nullopt); });
                });
            });
    };
    if (m_appSide.empty()) {
        servicePath();
        return reply.future();
    }
    // The list is in time order, so its back is the newest. Its id, time and flag are copied
    // because the list may change before the engine answers; the entry itself is looked up again
    // by id then.
    const QUuid newest = m_appSide.back().id;
    const QDateTime newestAt = m_appSide.back().at;
    const bool newestWithWrite = m_appSide.back().withWrite;
    m_index->lastUndoable().then(
        this, [this, reply, newest, newestAt, newestWithWrite,
               servicePath](const IndexEngine::Write<std::optional<UndoableChange>>& last) {
            // A journal change as new as the entry wins; with no answer the entry is newer. An
            // entry that goes with a write is recorded after it, at the same moment when the
            // clock did not move: that write is its own, so the entry wins the tie.
            const bool tie = newestWithWrite && last && *last && newestAt == (*last)->at;
            // With the entry at 12:00:05, a journal change at 12:00:03 leaves the entry to be
            // undone, and one at 12:00:07 goes to the engine. At 12:00:05 exactly the engine is
            // used unless the entry goes with a write.
            if (last && *last && !(newestAt > (*last)->at) && !tie) return servicePath();
            std::optional<AppSideEntry> entry = takeAppSide(newest);
            // The entry may have been taken or dropped while the engine was answering; the press
            // then falls to the journal.
            if (!entry) return servicePath();
            if (!entry->withWrite) {
                entry->undo(*m_index).then(this, [this, reply](const IndexEngine::Result<void>&) {
                    refresh(false, [reply] { reply(std::nullopt); });
                });
                return;
            }
            // The entry goes with a file write: the file comes back first, and only when it did is
            // the rest undone; a refused file undo keeps the entry and is shown.
            m_index->undoLast().then(this, [this, reply, entry = std::move(*entry)](
                                               const IndexEngine::Write<WriteReceipt>& receipt) {
                if (!receipt) {
                    // The entry was taken out before the file undo was tried, so it has to be
                    // returned by hand for a later press to find it.
                    putBack(entry);
                    refresh(false, [reply, refusal = receipt.error()] { reply(refusal); });
                    return;
                }
                // The receipt is logged before the entry's own action starts, and the reply waits
                // for the action, the refresh and the log in turn.
                const QFuture<void> logged = logReceipt(*receipt);
                entry.undo(*m_index).then(
                    this, [this, logged, reply](const IndexEngine::Result<void>&) {
                        refresh(false, [this, logged, reply] {
                            QFuture<void>(logged).then(this, [reply] { reply(std::nullopt); });
                        });
                    });
            });
        });
    return reply.future();
}

// Undoes one given change, not the newest. An app-side entry named along with it is taken off the
// list without running its action, so a later `undoLast` does not come upon it.
QFuture<std::optional<WriteRefusal>> Library::undo(qint64 change,
                                                   const std::optional<QUuid>& appSide)
{
    if (!m_index) return Reply<Outcome>::ready(WriteRefusal::nothingToUndo());
    if (m_catchingUp) return Reply<Outcome>::ready(catchingUpRefusal());
    if (appSide) takeAppSide(*appSide);
    Reply<Outcome> reply;
    m_index->undo(change).then(
        this, [this, reply](const IndexEngine::Write<WriteReceipt>& receipt) {
            // A refusal is answered after a refresh too, unlike the refusal in the `servicePath`
            // of `undoLast`, which is answered at once.
            if (!receipt) {
                refresh(false, [reply, refusal = receipt.error()] { reply(refusal); });
                return;
            }
            const QFuture<void> logged = logReceipt(*receipt);
            refresh(false, [this, logged, reply] {
                QFuture<void>(logged).then(this, [reply] { reply(std::nullopt); });
            });
        });
    return reply.future();
}

// Runs the entry's own action only; a file write it was recorded with stays as it is. An id no
// longer in the list is ignored, so calling this twice is harmless.
void Library::undo(const QUuid& appSide)
{
    if (!m_index) return;
    std::optional<AppSideEntry> entry = takeAppSide(appSide);
    if (!entry) return;
    entry->undo(*m_index).then(this, [this](const IndexEngine::Result<void>&) { refresh(false); });
}

// Shared by the two squash methods, which differ only in the engine method passed as `mark`. That
// method is called with true now and with false when the recorded entry is undone, so both
// directions use the same mark on the same items.
QFuture<std::optional<QUuid>> Library::squashWith(
    const std::vector<IndexedItem>& items, std::function<void()> undone,
    QFuture<IndexEngine::Result<void>> (IndexEngine::*mark)(const std::vector<IndexedItem>&, bool))
{
    using Id = std::optional<QUuid>;
    // An empty list never reaches the engine and leaves no undo entry behind.
    if (!m_index || items.empty()) return Reply<Id>::ready(std::nullopt);
    Reply<Id> reply;
    QSet<QString> roots;
    // The set folds repeated roots together; it is kept with the entry so that `dropAppSideOf` can
    // find it by root.
    for (const IndexedItem& item : items) roots.insert(item.root);
    (m_index.get()->*mark)(items, true)
        .then(this,
              [this, reply, items, undone, mark, roots](const IndexEngine::Result<void>& marked) {
                  if (!marked) {
                      beep();
                      refresh(false, [reply] { reply(std::nullopt); });
                      return;
                  }
                  // Recorded only once the mark has succeeded, so a failed one leaves nothing to
                  // undo. The false says no file write goes with it, so `undoLast` runs the action
                  // alone.
                  const QUuid id = record(
                      false,
                      [this, items, undone, mark](IndexEngine& engine) {
                          return (engine.*mark)(items, false)
                              .then(this, [undone](const IndexEngine::Result<void>& cleared) {
                                  // The caller's callback runs only when the mark was really
                                  // cleared; the result is passed on either way.
                                  if (cleared && undone) undone();
                                  return cleared;
                              });
                      },
                      roots);
                  refresh(false, [reply, id] { reply(id); });
              });
    return reply.future();
}

QFuture<std::optional<QUuid>> Library::squash(const std::vector<IndexedItem>& items,
                                              std::function<void()> undone)
{
    return squashWith(items, std::move(undone), &IndexEngine::setSquashed);
}

// The undo entry goes back through `setStaleSquashed` as well, so it clears the mark set here and
// not the one `squash` sets.
QFuture<std::optional<QUuid>> Library::squashStale(const std::vector<IndexedItem>& items,
                                                   std::function<void()> undone)
{
    return squashWith(items, std::move(undone), &IndexEngine::setStaleSquashed);
}

// Only a restore is refused while folders are catching up; resolving without one goes through.
// With no index the answer is none, the same as for success.
QFuture<std::optional<WriteRefusal>> Library::resolveInterrupted(qint64 id, bool restore,
                                                                 bool overwriteLaterEdits)
{
    if (!m_index) return Reply<Outcome>::ready(std::nullopt);
    if (restore && m_catchingUp) return Reply<Outcome>::ready(catchingUpRefusal());
    Reply<Outcome> reply;
    m_index->resolveInterrupted(id, restore, overwriteLaterEdits)
        .then(this, [this, reply](const IndexEngine::Write<void>& resolved) {
            if (!resolved) return reply(resolved.error());
            refresh(false, [reply] { reply(std::nullopt); });
        });
    return reply.future();
}

void Library::beep()
{
    // The hook may be unset, in which case a failed squash is silent.
    if (m_system.beep) m_system.beep();
}

}  // namespace quorlen
