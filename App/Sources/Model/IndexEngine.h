#pragma once

#include "Paths/RootPath.h"
#include "Projects/ProjectNameCheck.h"
#include "Scan/ScanProgress.h"
#include "Snapshot/IndexSnapshot.h"
#include "Snapshot/IndexedItem.h"
#include "Store/IndexSettings.h"
#include "Writer/FileChange.h"
#include "Writer/InterruptedWrite.h"
#include "Writer/UndoableChange.h"
#include "Writer/WriteReceipt.h"
#include "Writer/WriteRefusal.h"

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <expected>
#include <memory>
#include <optional>
#include <vector>

namespace quorlen {

// What the library needs of the engine: the index service seen from the interface thread.
// Every call returns at once with a future that the engine completes when its own thread has
// done the work; the library continues on its own thread. A failure is the error's plain
// description; writes and undos fail with a `WriteRefusal`.
//
// The two streams are signals: `changed` once for every folder whose indexed state changed, in
// the order the engine announces them, and `built` for every batch of site folders whose build
// output changed.
class IndexEngine : public QObject {
    Q_OBJECT
public:
    template <class T>
    using Result = std::expected<T, QString>;
    template <class T>
    using Write = std::expected<T, WriteRefusal>;
    using Snapshot = std::shared_ptr<const IndexSnapshot>;

    // The saved grants at launch: how many folders, and whether any has saved state.
    struct Launch {
        int granted = 0;
        bool cached = false;
        bool operator==(const Launch&) const = default;
    };

    using QObject::QObject;
    ~IndexEngine() override = default;

    // Answered from the store once it is open; the error is why the store could not be
    // opened, and a store error after that reads as no grant.
    virtual QFuture<Result<Launch>> launch() = 0;
    virtual ScanProgress& progress() = 0;

    // Opens every granted folder in grant order, reads changelogs and recovers interrupted
    // writes; when it finishes every folder that could be opened is open and watched.
    virtual QFuture<Result<void>> start() = 0;
    virtual QFuture<Result<Snapshot>> snapshot(const QDateTime& now) = 0;
    // The first page kept beside the index by `keepFirstPage`, as a snapshot of its few files:
    // asked for before the launch's first snapshot, it answers long before it. A null snapshot
    // when none is kept (an engine that keeps none always answers that).
    virtual QFuture<Result<Snapshot>> firstPage(const QDateTime& now)
    {
        (void)now;
        return QtFuture::makeReadyFuture(Result<Snapshot>(Snapshot()));
    }
    // Keeps the first page: the index's rows of `files` and its small tables, for the next
    // launch's `firstPage`.
    virtual QFuture<Result<void>> keepFirstPage(const std::vector<RootPath>& files)
    {
        (void)files;
        return QtFuture::makeReadyFuture(Result<void>());
    }
    virtual QFuture<Write<std::vector<InterruptedWrite>>> interruptedWrites() = 0;
    // Closes every open folder.
    virtual QFuture<void> stop() = 0;

    // Watched folders.
    // The relative paths of the folder's indexed files, sorted; an engine that keeps no list
    // answers none.
    virtual QFuture<Result<QStringList>> paths(const QString& root)
    {
        (void)root;
        return QtFuture::makeReadyFuture(Result<QStringList>(QStringList()));
    }
    virtual QFuture<Result<QString>> addRoot(const QUrl& folder) = 0;
    virtual QFuture<Result<void>> removeRoot(const QString& root) = 0;
    virtual QFuture<Result<bool>> retryUnavailable() = 0;
    virtual QFuture<Result<void>> rebuild() = 0;
    virtual QFuture<Result<void>> update(const IndexSettings& settings) = 0;

    // Per-project choices kept in the index.
    virtual QFuture<Result<void>> setPromoted(const RootPath& path, bool promoted) = 0;
    virtual QFuture<Result<ProjectNameState>> projectNameState(const RootPath& path) = 0;
    virtual QFuture<Result<void>> setProjectName(const RootPath& path,
                                                 const std::optional<QString>& name) = 0;
    virtual QFuture<Result<void>> forgetProjectName(const RootPath& path, const QString& name) = 0;
    virtual QFuture<Result<void>> restoreProjectName(const RootPath& path,
                                                     const ProjectNameState& state) = 0;
    virtual QFuture<Result<void>> setBlog(const RootPath& path, bool blog) = 0;
    virtual QFuture<Result<void>> setSuggestionDismissed(const RootPath& path, bool dismissed) = 0;
    virtual QFuture<Result<void>> setBlogSuggestionDismissed(const RootPath& path,
                                                             bool dismissed) = 0;
    virtual QFuture<Result<void>> setTestFoldersDismissed(const RootPath& path, bool dismissed) = 0;
    virtual QFuture<Result<void>> setTagLink(const QString& tag,
                                             const std::optional<RootPath>& project) = 0;
    virtual QFuture<Result<void>> clearTagLink(const QString& tag) = 0;
    virtual QFuture<Result<void>> setTagChoiceDismissed(const QString& tag, bool dismissed) = 0;
    virtual QFuture<Result<void>> showHealthCheck(const QString& check,
                                                  const RootPath& project) = 0;
    virtual QFuture<Result<void>> setSetupFileHidden(const QString& file, const RootPath& project,
                                                     bool hidden) = 0;

    // Writes and undo.
    virtual QFuture<Write<WriteReceipt>> perform(const QString& title,
                                                 const std::vector<FileChange>& changes) = 0;
    virtual QFuture<Write<std::optional<UndoableChange>>> lastUndoable() = 0;
    virtual QFuture<Write<WriteReceipt>> undo(qint64 change) = 0;
    virtual QFuture<Write<WriteReceipt>> undoLast() = 0;
    // A restore over a file that holds neither version is refused unless
    // `overwriteLaterEdits` confirms it.
    virtual QFuture<Write<void>> resolveInterrupted(qint64 id, bool restore,
                                                    bool overwriteLaterEdits) = 0;
    virtual QFuture<Result<void>> setSquashed(const std::vector<IndexedItem>& items,
                                              bool squashed) = 0;
    virtual QFuture<Result<void>> setStaleSquashed(const std::vector<IndexedItem>& items,
                                                   bool squashed) = 0;

signals:
    void changed(const QString& root);
    void built(const QList<RootPath>& sites);
};

}  // namespace quorlen
