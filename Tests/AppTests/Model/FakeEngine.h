/*
 * Answers the index engine's calls in memory for tests, and gives those tests event-loop helpers
 * to wait for futures and conditions. A test fills the public fields, hands the engine to the code
 * it checks, then reads back the recorded calls, change sets and journal. Answers are finished
 * futures by default; a hold flag, or a name in `hold`, turns one into a promise that the test
 * completes through the matching release method once the call has been made. `perform` and the
 * undo methods share the journal and find files through `roots`, so a test that writes must list
 * its folder there first.
 */
#pragma once

#include "Model/IndexEngine.h"

#include "Model/Clock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPromise>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>

namespace quorlen::support {

// Runs events until the future has finished, failing the test after `limit`.
template <class T>
T await(QFuture<T> future, int limit = 5000)
{
    // The limit is in milliseconds. The loop keeps pumping events because a continuation bound to
    // this thread can only run when its events are delivered.
    QDeadlineTimer deadline(limit);
    while (!future.isFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asks the future again rather than the deadline, so one that finishes in the very last pass
    // still counts.
    if (!future.isFinished()) {
        ADD_FAILURE() << "the future did not finish in time";
        return T();
    }
    // A void future has no result to return, so this line must be left out at compile time for it.
    if constexpr (!std::is_void_v<T>) return future.result();
}

// Runs events until `done` holds, failing the test after `limit`.
template <class Done>
void settle(Done done, int limit = 5000)
{
    QDeadlineTimer deadline(limit);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Evaluates `done` once more after the loop, so it must be a condition that can be asked
    // repeatedly without changing anything.
    if (!done()) ADD_FAILURE() << "the condition did not come true in time";
}

// Runs every event already waiting, and those they post.
inline void drain()
{
    // Checks nothing and reports no failure. Work on a timer or another thread may still be
    // outstanding afterwards; `settle` or `await` is the way to wait for that.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}

// An engine that answers at once from what the test set up, keeps a small journal of the
// writes it applies to real files, and records every call by name.
class FakeEngine final : public IndexEngine {
public:
    // Keeps a reference to the clock, so the clock must outlive the engine.
    explicit FakeEngine(const Clock& clock) : m_clock(clock) {}

    // Set up by the test.
    Launch launched;
    // What `start` answers at once; with `holdStart` set it is passed over and the result given to
    // `releaseStart` counts instead.
    Result<void> startResult;
    std::vector<RootInfo> roots;
    std::vector<ProjectInfo> projects;
    // Left empty, `setItems` is not called at all, and the items are whatever a new snapshot has
    // or `fill` puts in.
    std::vector<IndexedItem> items;
    std::vector<RootPath> vaults;
    // Fills in the rest of each snapshot (items, change dates, notes).
    std::function<void(IndexSnapshot&)> fill;
    std::vector<InterruptedWrite> interruptions;
    // Wins over `holdSnapshots`: a failing snapshot is answered at once and never queued.
    bool failSnapshots = false;
    bool holdSnapshots = false;
    bool holdStart = false;
    // The launch read waits for `releaseLaunch`, as the store's does while it opens.
    bool holdLaunch = false;
    // A folder without an entry here is added successfully, under an id made from its name.
    std::map<QString, Result<QString>> addAnswers;  // by folder path
    // The keys are the bare names handed to `answer`, not the longer texts in `calls`. Some
    // setters share the name "x", so an entry for "x" fails all of those together.
    std::map<QString, QString> failing;             // call name -> error
    // Refuses `undoLast` only, and goes on refusing until the test clears it; `undo` by number
    // doesn't look at it.
    std::optional<WriteRefusal> undoRefusal;
    // Answers for the next writes, oldest first: each refuses one write before it touches a file.
    std::deque<WriteRefusal> refusals;
    // The answer to resolving an interrupted write; none: resolved.
    std::optional<WriteRefusal> resolveRefusal;
    // Makes `lastUndoable` fail outright, which callers must tell apart from a success that holds
    // no change.
    bool failLastUndoable = false;

    // Seen by the test.
    QStringList calls;
    // The indexed paths `paths` lists, by folder.
    QHash<QString, QStringList> indexed;
    // Every change set handed to `perform`, in order.
    std::vector<std::vector<FileChange>> changeSets;
    // Counts the snapshots `snapshot` has made, held ones included. Failed requests and first
    // pages don't count, so it can be lower than the number of "snapshot" entries in `calls`.
    int snapshotsBuilt = 0;
    // Each promise waits beside the snapshot made when it was asked for, so a late release
    // delivers the state of that moment, not the current fields.
    std::deque<std::pair<std::shared_ptr<QPromise<Result<Snapshot>>>, Snapshot>> heldSnapshots;
    std::shared_ptr<QPromise<Result<void>>> heldStart;
    std::shared_ptr<QPromise<Result<Launch>>> heldLaunch;
    // `progress` hands out this one object by reference, so a test can change it while the code
    // under test is looking at it.
    ScanProgress scan;

    // One journal entry, for a write or for the undo of one. Entries are never removed, only
    // marked, so a number stays unique and is the entry's position counted from 1. `perform` and
    // `undoChange` fill it by position in braces, so the order of the fields matters.
    struct Change {
        qint64 number = 0;
        QString label;
        QDateTime at;
        // No value means the file did not exist, and undoing deletes it. An empty byte array means
        // it existed with nothing in it, and undoing writes it back empty.
        std::map<QString, std::optional<QByteArray>> before;  // by absolute path
        std::vector<RootPath> files;
        bool undone = false;
        bool isUndo = false;
    };
    std::vector<Change> journal;

    // Completes the oldest held snapshot, or the one at `index`.
    void release(size_t index = 0)
    {
        // Copies the pair and takes it out of the queue before completing it, so whatever the
        // completion sets off finds the queue without it. `index` must lie inside the queue, and
        // later entries move down by one.
        auto [promise, snapshot] = heldSnapshots[index];
        heldSnapshots.erase(heldSnapshots.begin() + qsizetype(index));
        promise->addResult(Result<Snapshot>(snapshot));
        promise->finish();
    }
    // Needs an earlier `start` made with `holdStart` set, since the promise is created there.
    void releaseStart(Result<void> result = {})
    {
        heldStart->addResult(result);
        heldStart->finish();
    }

    // Reads `launched` now, not when `launch` was called, so a test can still change the answer
    // while it is held.
    void releaseLaunch()
    {
        heldLaunch->addResult(Result<Launch>(launched));
        heldLaunch->finish();
    }

    // Leaves no entry in `calls`, so a test that compares the whole list doesn't see launch reads.
    QFuture<Result<Launch>> launch() override
    {
        if (!holdLaunch) return ready(Result<Launch>(launched));
        heldLaunch = std::make_shared<QPromise<Result<Launch>>>();
        // Qt's futures rely on the promise being marked as started to tell that work is under way,
        // so each held answer does this before its future is handed out.
        heldLaunch->start();
        return heldLaunch->future();
    }
    ScanProgress& progress() override { return scan; }

    QFuture<Result<void>> start() override
    {
        calls << "start";
        if (!holdStart) return ready(startResult);
        heldStart = std::make_shared<QPromise<Result<void>>>();
        heldStart->start();
        return heldStart->future();
    }

    QFuture<Result<Snapshot>> snapshot(const QDateTime&) override
    {
        // Recorded before the outcome is chosen, so failed and held requests show up too.
        calls << "snapshot";
        if (failSnapshots) return ready(Result<Snapshot>(std::unexpected(QString("locked"))));
        auto made = std::make_shared<IndexSnapshot>();
        made->setRoots(roots);
        made->setProjects(projects);
        made->setVaults(vaults);
        if (!items.empty()) made->setItems(items);
        // Runs after the setters and before the snapshot is handed on, so it can add to what they
        // set or replace it.
        if (fill) fill(*made);
        ++snapshotsBuilt;
        if (!holdSnapshots) return ready(Result<Snapshot>(Snapshot(made)));
        auto promise = std::make_shared<QPromise<Result<Snapshot>>>();
        promise->start();
        heldSnapshots.emplace_back(promise, made);
        return promise->future();
    }

    // The first page kept beside the index: a snapshot of the roots and these items; none
    // answers a null snapshot. Held until `releaseFirstPage` when `holdFirstPage` is set.
    std::optional<std::vector<IndexedItem>> firstPageItems;
    // Has an effect only when `firstPageItems` is set; the null answer is given at once even while
    // this is true.
    bool holdFirstPage = false;
    std::shared_ptr<QPromise<Result<Snapshot>>> heldFirstPage;
    // The latest page made, kept whether or not it was held, so a test can compare it with what
    // the code under test shows.
    Snapshot firstPageMade;
    // Every file list handed to `keepFirstPage`, in order.
    std::vector<std::vector<RootPath>> keptFirstPages;
    QFuture<Result<Snapshot>> firstPage(const QDateTime&) override
    {
        calls << "firstPage";
        // Having no page is a success with a null snapshot, not an error.
        if (!firstPageItems) return ready(Result<Snapshot>(Snapshot()));
        auto made = std::make_shared<IndexSnapshot>();
        made->setRoots(roots);
        made->setProjects(projects);
        made->setVaults(vaults);
        // An empty list differs from none: it still gives a page with roots, projects and vaults,
        // just without items being set.
        if (!firstPageItems->empty()) made->setItems(*firstPageItems);
        // Not one of the snapshots the engine publishes: its generation is none of theirs, as a
        // service's page is read apart from its own numbering.
        made->setGeneration(1000);
        firstPageMade = made;
        if (!holdFirstPage) return ready(Result<Snapshot>(firstPageMade));
        heldFirstPage = std::make_shared<QPromise<Result<Snapshot>>>();
        heldFirstPage->start();
        return heldFirstPage->future();
    }
    // Needs an earlier `firstPage` that was really held, with items set and `holdFirstPage` on.
    void releaseFirstPage()
    {
        heldFirstPage->addResult(Result<Snapshot>(firstPageMade));
        heldFirstPage->finish();
    }
    QFuture<Result<void>> keepFirstPage(const std::vector<RootPath>& files) override
    {
        // Only records the files. `firstPage` goes on answering from `firstPageItems`, whatever
        // was kept here.
        calls << "keepFirstPage";
        keptFirstPages.push_back(files);
        return ready(Result<void>());
    }

    QFuture<Write<std::vector<InterruptedWrite>>> interruptedWrites() override
    {
        if (!holdInterrupted) return ready(Write<std::vector<InterruptedWrite>>(interruptions));
        auto promise = std::make_shared<QPromise<Write<std::vector<InterruptedWrite>>>>();
        promise->start();
        // Stores a copy of the list as it is now, so changing `interruptions` later doesn't alter
        // an answer already asked for.
        heldInterrupted.emplace_back(promise, interruptions);
        return promise->future();
    }
    bool holdInterrupted = false;
    std::deque<std::pair<std::shared_ptr<QPromise<Write<std::vector<InterruptedWrite>>>>,
                         std::vector<InterruptedWrite>>>
        heldInterrupted;
    // Takes an index so that answers can arrive out of order. With two waiting, releasing 1 and
    // then 0 lets the older answer come last.
    void releaseInterrupted(size_t index)
    {
        auto [promise, writes] = heldInterrupted[index];
        heldInterrupted.erase(heldInterrupted.begin() + qsizetype(index));
        promise->addResult(Write<std::vector<InterruptedWrite>>(writes));
        promise->finish();
    }
    // Finishes at once and leaves held promises as they are; the test still has to release those.
    QFuture<void> stop() override
    {
        calls << "stop";
        return QtFuture::makeReadyFuture();
    }

    // For the folder /data/notes it records "addRoot /data/notes" and answers "id-notes", unless
    // `addAnswers` has that path. `roots` is not touched, so the test lists the new folder there
    // itself if snapshots or writes should know it.
    QFuture<Result<QString>> addRoot(const QUrl& folder) override
    {
        calls << "addRoot " + folder.toLocalFile();
        const auto found = addAnswers.find(folder.toLocalFile());
        if (found == addAnswers.end()) return ready(Result<QString>("id-" + folder.fileName()));
        return ready(found->second);
    }
    QFuture<Result<void>> removeRoot(const QString& root) override
    {
        return answer("removeRoot " + root, "removeRoot");
    }
    QFuture<Result<bool>> retryUnavailable() override
    {
        calls << "retryUnavailable";
        return ready(Result<bool>(true));
    }
    QFuture<Result<void>> rebuild() override { return answer("rebuild", "rebuild"); }
    QFuture<Result<void>> update(const IndexSettings&) override
    {
        return answer("update", "update");
    }

    QFuture<Result<void>> setPromoted(const RootPath& path, bool promoted) override
    {
        // The flag is written as a number: root "r", path "a/b" and true are recorded as
        // "setPromoted r/a/b 1".
        return answer(QString("setPromoted %1/%2 %3").arg(path.root, path.path).arg(promoted),
                      "setPromoted");
    }
    QFuture<Result<ProjectNameState>> projectNameState(const RootPath&) override
    {
        calls << "projectNameState";
        // Looks into `failing` itself because `answer` can only give a result without a value.
        // `hold` is therefore not consulted for this call.
        if (failing.contains("projectNameState"))
            return ready(Result<ProjectNameState>(std::unexpected(failing["projectNameState"])));
        return ready(Result<ProjectNameState>(nameState));
    }
    QFuture<Result<void>> setProjectName(const RootPath& path,
                                         const std::optional<QString>& name) override
    {
        // A call set to fail must leave the name as it was. Otherwise the old name joins the
        // earlier ones: with "A" set, naming it "B" leaves name "B" and "A" among the earlier
        // names. A held call changes the state now, not at its release.
        if (!failing.contains("setProjectName")) {
            if (nameState.name) nameState.earlierNames << *nameState.name;
            nameState.name = name;
        }
        return answer("setProjectName " + path.root + " " + name.value_or("-"), "setProjectName");
    }
    QFuture<Result<void>> forgetProjectName(const RootPath&, const QString& name) override
    {
        nameState.earlierNames.removeAll(name);
        return answer("forgetProjectName " + name, "forgetProjectName");
    }
    QFuture<Result<void>> restoreProjectName(const RootPath&,
                                             const ProjectNameState& state) override
    {
        nameState = state;
        return answer("restoreProjectName", "restoreProjectName");
    }
    QFuture<Result<QStringList>> paths(const QString& root) override
    {
        calls << "paths " + root;
        // A folder with no entry answers an empty list, not an error.
        return ready(Result<QStringList>(indexed.value(root)));
    }
    QFuture<Result<void>> setBlog(const RootPath&, bool blog) override
    {
        return answer(QString("setBlog %1").arg(blog), "setBlog");
    }
    QFuture<Result<void>> setSuggestionDismissed(const RootPath&, bool dismissed) override
    {
        return answer(QString("setSuggestionDismissed %1").arg(dismissed),
                      "setSuggestionDismissed");
    }
    QFuture<Result<void>> setBlogSuggestionDismissed(const RootPath&, bool d) override
    {
        return answer(QString("setBlogSuggestionDismissed %1").arg(d), "x");
    }
    QFuture<Result<void>> setTestFoldersDismissed(const RootPath&, bool d) override
    {
        return answer(QString("setTestFoldersDismissed %1").arg(d), "x");
    }
    QFuture<Result<void>> setTagLink(const QString& tag,
                                     const std::optional<RootPath>& project) override
    {
        // A link to no project is recorded with the word "none" in place of the path.
        return answer("setTagLink " + tag + " " + (project ? project->path : "none"), "x");
    }
    QFuture<Result<void>> clearTagLink(const QString& tag) override
    {
        return answer("clearTagLink " + tag, "x");
    }
    QFuture<Result<void>> setTagChoiceDismissed(const QString& tag, bool d) override
    {
        return answer(QString("setTagChoiceDismissed %1 %2").arg(tag).arg(d), "x");
    }
    QFuture<Result<void>> showHealthCheck(const QString& check, const RootPath&) override
    {
        return answer("showHealthCheck " + check, "x");
    }
    QFuture<Result<void>> setSetupFileHidden(const QString& file, const RootPath&,
                                             bool hidden) override
    {
        return answer(QString("setSetupFileHidden %1 %2").arg(file).arg(hidden), "x");
    }

    // Applies the changes to disk one file after another: read the present bytes, check that the
    // change fits, write the new text, and note the old bytes for undo. The first change that
    // doesn't fit ends the call with its refusal.
    QFuture<Write<WriteReceipt>> perform(const QString& title,
                                         const std::vector<FileChange>& changes) override
    {
        // The title and the changes are recorded ahead of all checks, so a test also sees attempts
        // that were refused.
        calls << "perform " + title;
        changeSets.push_back(changes);
        if (!refusals.empty()) {
            // Taken off the queue, so the next write goes through unless another refusal is
            // waiting.
            WriteRefusal refusal = refusals.front();
            refusals.pop_front();
            return ready(Write<WriteReceipt>(std::unexpected(std::move(refusal))));
        }
        if (changes.empty())
            return ready(Write<WriteReceipt>(
                std::unexpected(WriteRefusal::failed(QString("Nothing to write.")))));
        // The number is one more than the journal's length, so the first write is 1. It is used up
        // only when the entry is added at the end; a refused set leaves no entry.
        Change change{qint64(journal.size()) + 1, title, m_clock.now(), {}, {}, false, false};
        WriteReceipt receipt{change.number, title, {}};
        for (const FileChange& one : changes) {
            const QString path = pathOf(one.file);
            QFile file(path);
            std::optional<QByteArray> before;
            // A file that can't be opened counts as not existing. It is closed again because the
            // same object is opened for writing below, which fails on an open file.
            if (file.open(QIODevice::ReadOnly)) before = file.readAll();
            file.close();
            QString after;
            if (const auto* create = std::get_if<FileChange::Create>(&one.kind)) {
                // A new file never replaces one that is already there.
                if (before)
                    return ready(
                        Write<WriteReceipt>(std::unexpected(WriteRefusal::exists(one.file))));
                after = create->text;
                // The writer makes the folders a new file goes into.
                QDir().mkpath(QFileInfo(path).absolutePath());
            } else if (const auto* edit = std::get_if<FileChange::Edit>(&one.kind)) {
                if (!before)
                    return ready(
                        Write<WriteReceipt>(std::unexpected(WriteRefusal::missing(one.file))));
                // The edit works on the text as it is on disk now. It may decline, and then its
                // own sentence goes into the refusal and this file stays untouched.
                const auto edited = edit->function(QString::fromUtf8(*before));
                if (!edited)
                    return ready(Write<WriteReceipt>(std::unexpected(
                        WriteRefusal::notApplicable(one.file, edited.error().sentence()))));
                after = *edited;
            }
            if (file.open(QIODevice::WriteOnly)) file.write(after.toUtf8());
            change.before[path] = before;
            change.files.push_back(one.file);
            receipt.files.push_back(WrittenFile{one.file, {0}, false});
        }
        journal.push_back(change);
        return ready(Write<WriteReceipt>(receipt));
    }

    // Only looks and leaves the journal alone. With nothing left to undo it succeeds without a
    // value.
    QFuture<Write<std::optional<UndoableChange>>> lastUndoable() override
    {
        if (failLastUndoable)
            return ready(Write<std::optional<UndoableChange>>(
                std::unexpected(WriteRefusal::failed(QString("store locked")))));
        const Change* last = newestUndoable();
        if (!last) return ready(Write<std::optional<UndoableChange>>(std::nullopt));
        return ready(Write<std::optional<UndoableChange>>(
            UndoableChange{last->number, last->label, last->files, last->at}));
    }
    QFuture<Write<WriteReceipt>> undo(qint64 change) override
    {
        calls << QString("undo %1").arg(change);
        // Must return from inside the loop: `undoChange` appends to the journal, which can move
        // the entries and leave the loop's iterators dangling. An entry already undone, or one
        // that is itself an undo, is treated like an unknown number.
        for (Change& one : journal)
            if (one.number == change && !one.undone && !one.isUndo) return undoChange(one);
        return ready(Write<WriteReceipt>(std::unexpected(WriteRefusal::nothingToUndo())));
    }
    QFuture<Write<WriteReceipt>> undoLast() override
    {
        calls << "undoLast";
        if (undoRefusal) return ready(Write<WriteReceipt>(std::unexpected(*undoRefusal)));
        // The cast is allowed because this method isn't const and the journal itself is a mutable
        // member.
        Change* last = const_cast<Change*>(newestUndoable());
        if (!last)
            return ready(Write<WriteReceipt>(std::unexpected(WriteRefusal::nothingToUndo())));
        return undoChange(*last);
    }
    QFuture<Write<void>> resolveInterrupted(qint64 id, bool restore,
                                            bool overwriteLaterEdits) override
    {
        // Restoring change 4 over later edits is recorded as "resolveInterrupted 4 1 overwriting".
        // `interruptions` keeps its entries, so the test removes the resolved one if it should no
        // longer be listed.
        calls << QString("resolveInterrupted %1 %2").arg(id).arg(restore) +
                     (overwriteLaterEdits ? " overwriting" : "");
        if (resolveRefusal) return ready(Write<void>(std::unexpected(*resolveRefusal)));
        return ready(Write<void>());
    }
    QFuture<Result<void>> setSquashed(const std::vector<IndexedItem>& items, bool on) override
    {
        // The parameter hides the field `items`, so the number recorded is the size of the
        // caller's list: three items switched on give "setSquashed 3 1".
        return answer(QString("setSquashed %1 %2").arg(items.size()).arg(on), "setSquashed");
    }
    QFuture<Result<void>> setStaleSquashed(const std::vector<IndexedItem>& items, bool on) override
    {
        return answer(QString("setStaleSquashed %1 %2").arg(items.size()).arg(on),
                      "setStaleSquashed");
    }

    // One state for all projects: the name calls read and change it whatever path they are given.
    ProjectNameState nameState;
    // Calls by name whose answer waits for `releaseHeld`.
    QSet<QString> hold;
    // Room for one promise per name. A second held call of the same name replaces the first, and
    // Qt cancels the future of a promise destroyed unfinished, so release one before making the
    // next.
    std::map<QString, std::shared_ptr<QPromise<Result<void>>>> held;
    // The name must be waiting in `held`. The entry goes before the promise is finished, so a
    // continuation may make the same call again and be held anew. The result is the one given
    // here; `failing` plays no part.
    void releaseHeld(const QString& name, Result<void> result = {})
    {
        auto promise = held[name];
        held.erase(name);
        promise->addResult(result);
        promise->finish();
    }

    // Announces a folder on the change stream, as the engine does after a change.
    void announce(const QString& root) { emit changed(root); }
    void announceBuilt(const QList<RootPath>& sites) { emit built(sites); }

private:
    template <class T>
    static QFuture<T> ready(T value)
    {
        return QtFuture::makeReadyFuture(std::move(value));
    }

    // The common path of the setters: `call` is the full text for `calls`, while `name` is the key
    // for `hold` and `failing`. Holding is checked first, so a name in both waits for its release.
    QFuture<Result<void>> answer(const QString& call, const QString& name)
    {
        calls << call;
        if (hold.contains(name)) {
            auto promise = std::make_shared<QPromise<Result<void>>>();
            promise->start();
            held[name] = promise;
            return promise->future();
        }
        if (failing.contains(name)) return ready(Result<void>(std::unexpected(failing[name])));
        return ready(Result<void>());
    }

    QString pathOf(const RootPath& file) const
    {
        for (const RootInfo& root : roots)
            if (root.id == file.root) return root.url.toLocalFile() + "/" + file.path;
        return "/nonexistent/" + file.path;
    }

    // Searches from the newest entry back, passing over undos and what they undid. With writes 1
    // and 2, undoing 1 adds entry 3, and the next undo then finds 2. The pointer holds only until
    // the journal grows.
    const Change* newestUndoable() const
    {
        for (auto it = journal.rbegin(); it != journal.rend(); ++it)
            if (!it->undone && !it->isUndo) return &*it;
        return nullptr;
    }

    // Puts back the earlier bytes, deletes files the change had created, and adds the undo as an
    // entry of its own. `change` lies inside the journal, so it must not be used once the new
    // entry is appended.
    QFuture<Write<WriteReceipt>> undoChange(Change& change)
    {
        change.undone = true;
        for (const auto& [path, before] : change.before) {
            QFile file(path);
            if (before) {
                if (file.open(QIODevice::WriteOnly)) file.write(*before);
            } else {
                file.remove();
            }
        }
        // The earlier bytes stay empty because an undo is never undone itself; the last flag marks
        // it so that the searches pass over it.
        Change undo{qint64(journal.size()) + 1,
                    "Undo " + change.label,
                    m_clock.now(),
                    {},
                    change.files,
                    false,
                    true};
        WriteReceipt receipt{undo.number, undo.label, {}};
        // Read from `undo` before it is moved into the journal, which would leave its file list
        // unspecified.
        for (const RootPath& file : undo.files) receipt.files.push_back({file, {0}, false});
        journal.push_back(std::move(undo));
        return ready(Write<WriteReceipt>(receipt));
    }

    const Clock& m_clock;
};

}  // namespace quorlen::support
