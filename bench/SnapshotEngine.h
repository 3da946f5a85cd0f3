/*
 * Serves a ready-made index from memory through futures that are already finished, so a caller
 * never waits for a worker thread. The benchmark passes a snapshot in, the library fetches it
 * through snapshot, and a later replace followed by touch prompts it to fetch again. Starting,
 * stopping and asking about interrupted or undoable writes succeed at once. Requests to change the
 * index or files are refused and leave the snapshot as it was.
 */
#pragma once

// An engine for benchmarks of the interface: it hands out one snapshot the benchmark made and
// answers everything else with a refusal, so the library can start and publish without a
// store or a folder.
#include "Model/IndexEngine.h"

#include <QFuture>

#include <memory>
#include <utility>

namespace quorlen {

class SnapshotEngine final : public IndexEngine {
public:
    // The pointer must not be null, because touch reads the snapshot's roots through it and
    // snapshot copies from it when copies is set. Ownership is shared, so the benchmark may keep
    // its own pointer.
    explicit SnapshotEngine(std::shared_ptr<const IndexSnapshot> snapshot)
        : m_snapshot(std::move(snapshot))
    {
    }

    // Each snapshot handed out is a new one (sharing what the first has built), as the index
    // publishes a new snapshot for every change.
    bool copies = false;

    // The snapshot handed out from now on: a change of the index, announced with `touch`.
    void replace(std::shared_ptr<const IndexSnapshot> snapshot)
    {
        // Emits nothing, so listeners learn of the new snapshot from touch. Call this first and
        // touch second: a directly connected listener may fetch the snapshot while the signal is
        // still being emitted. The earlier snapshot lives on while someone else holds it.
        m_snapshot = std::move(snapshot);
    }

    // Announces a change, so the library publishes the snapshot again.
    void touch()
    {
        // The signal names one root whatever has changed: the first in the list, or an empty
        // string when the snapshot has no roots.
        emit changed(m_snapshot->roots().empty() ? QString() : m_snapshot->roots()[0].id);
    }

    QFuture<Result<Launch>> launch() override { return ready(Result<Launch>(Launch{1, false})); }
    ScanProgress& progress() override { return m_progress; }
    QFuture<Result<void>> start() override { return ready(Result<void>()); }
    QFuture<Result<Snapshot>> snapshot(const QDateTime&) override
    {
        // The copy has a new address, so code that compares snapshot pointers sees a change even
        // when the contents are equal. Without copies, repeated calls hand out the same object.
        // The time argument is ignored either way.
        if (copies) return ready(Result<Snapshot>(std::make_shared<IndexSnapshot>(*m_snapshot)));
        return ready(Result<Snapshot>(m_snapshot));
    }
    QFuture<Write<std::vector<InterruptedWrite>>> interruptedWrites() override
    {
        // An empty list counts as a success, so the caller finds no interrupted write to resolve.
        return ready(Write<std::vector<InterruptedWrite>>());
    }
    QFuture<void> stop() override { return QtFuture::makeReadyFuture(); }

    QFuture<Result<QString>> addRoot(const QUrl&) override { return no<QString>(); }
    QFuture<Result<void>> removeRoot(const QString&) override { return no<void>(); }
    QFuture<Result<bool>> retryUnavailable() override { return no<bool>(); }
    QFuture<Result<void>> rebuild() override { return no<void>(); }
    QFuture<Result<void>> update(const IndexSettings&) override { return no<void>(); }
    QFuture<Result<void>> setPromoted(const RootPath&, bool) override { return no<void>(); }
    QFuture<Result<ProjectNameState>> projectNameState(const RootPath&) override
    {
        return no<ProjectNameState>();
    }
    QFuture<Result<void>> setProjectName(const RootPath&, const std::optional<QString>&) override
    {
        return no<void>();
    }
    QFuture<Result<void>> forgetProjectName(const RootPath&, const QString&) override
    {
        return no<void>();
    }
    QFuture<Result<void>> restoreProjectName(const RootPath&, const ProjectNameState&) override
    {
        return no<void>();
    }
    QFuture<Result<void>> setBlog(const RootPath&, bool) override { return no<void>(); }
    QFuture<Result<void>> setSuggestionDismissed(const RootPath&, bool) override
    {
        return no<void>();
    }
    QFuture<Result<void>> setBlogSuggestionDismissed(const RootPath&, bool) override
    {
        return no<void>();
    }
    QFuture<Result<void>> setTestFoldersDismissed(const RootPath&, bool) override
    {
        return no<void>();
    }
    QFuture<Result<void>> setTagLink(const QString&, const std::optional<RootPath>&) override
    {
        return no<void>();
    }
    QFuture<Result<void>> clearTagLink(const QString&) override { return no<void>(); }
    QFuture<Result<void>> setTagChoiceDismissed(const QString&, bool) override
    {
        return no<void>();
    }
    QFuture<Result<void>> showHealthCheck(const QString&, const RootPath&) override
    {
        return no<void>();
    }
    QFuture<Result<void>> setSetupFileHidden(const QString&, const RootPath&, bool) override
    {
        return no<void>();
    }
    QFuture<Write<WriteReceipt>> perform(const QString&, const std::vector<FileChange>&) override
    {
        return refused<WriteReceipt>();
    }
    QFuture<Write<std::optional<UndoableChange>>> lastUndoable() override
    {
        // A success that holds no change, whereas undoLast answers the same situation with a
        // refusal.
        return ready(Write<std::optional<UndoableChange>>(std::nullopt));
    }
    QFuture<Write<WriteReceipt>> undo(qint64) override { return refused<WriteReceipt>(); }
    QFuture<Write<WriteReceipt>> undoLast() override { return refused<WriteReceipt>(); }
    QFuture<Write<void>> resolveInterrupted(qint64, bool, bool) override { return refused<void>(); }
    QFuture<Result<void>> setSquashed(const std::vector<IndexedItem>&, bool) override
    {
        return no<void>();
    }
    QFuture<Result<void>> setStaleSquashed(const std::vector<IndexedItem>&, bool) override
    {
        return no<void>();
    }

private:
    template <class T>
    static QFuture<T> ready(T value)
    {
        // The future is finished before it is returned, so a plain continuation added with then
        // runs at once on the calling thread.
        return QtFuture::makeReadyFuture(std::move(value));
    }
    template <class T>
    static QFuture<Result<T>> no()
    {
        // The failure travels as a value inside a finished future, not as an exception, so callers
        // go through their ordinary error path.
        return ready(Result<T>(std::unexpected(QStringLiteral("Not in a benchmark."))));
    }
    template <class T>
    static QFuture<Write<T>> refused()
    {
        return ready(Write<T>(std::unexpected(WriteRefusal::nothingToUndo())));
    }

    // Points to const, so the engine cannot alter what the benchmark shares with it; a change
    // arrives as another snapshot through replace.
    std::shared_ptr<const IndexSnapshot> m_snapshot;
    ScanProgress m_progress;
};

}  // namespace quorlen
