#pragma once

#include "Model/Clock.h"
#include "Model/IndexEngine.h"
#include "Model/Library.h"
#include "Service/IndexService.h"

#include <expected>
#include <memory>

namespace quorlen {

// The engine the application runs: the index service seen through the library's engine
// interface. Each call is handed to the service and its answer comes back as the same future,
// with the service's errors turned into their plain descriptions (writes and undos keep their
// `WriteRefusal`). The service's two change streams are read here, on the thread this object
// lives on, and given out as `changed` and `built` in the order the service yielded them.
class ServiceEngine final : public IndexEngine {
    Q_OBJECT
public:
    // The app's watchers coalesce changes over 0.3 s.
    static constexpr double kLatency = 0.3;

    // Starts the service over the index database at `indexPath`, watching folders. The store
    // opens on the service's thread (making its folder and running its migrations); `launch()`
    // tells whether it did. `clock` dates the journal and the index and must outlive the engine.
    static std::unique_ptr<ServiceEngine> open(const QString& indexPath,
                                               const IndexSettings& settings, const Clock& clock);
    // The factory the library starts its engine with.
    static Library::EngineFactory factory(const Clock& clock);

    // Takes over `service`; its streams are read from the thread this object lives on.
    explicit ServiceEngine(std::unique_ptr<IndexService> service, QObject* parent = nullptr);
    ~ServiceEngine() override;

    IndexService& service() { return *m_service; }
    // Where the first page of the index at `indexPath` is kept: beside it.
    static QString firstPagePath(const QString& indexPath);
    // Keeps the first page of the index at `indexPath` at `path` (`open` keeps it beside the
    // index); none keeps none.
    void setFirstPage(QString indexPath, QString path)
    {
        m_indexPath = std::move(indexPath);
        m_firstPage = std::move(path);
    }

    QFuture<Result<Launch>> launch() override;
    ScanProgress& progress() override;

    QFuture<Result<void>> start() override;
    QFuture<Result<Snapshot>> snapshot(const QDateTime& now) override;
    QFuture<Result<Snapshot>> firstPage(const QDateTime& now) override;
    QFuture<Result<void>> keepFirstPage(const std::vector<RootPath>& files) override;
    QFuture<Write<std::vector<InterruptedWrite>>> interruptedWrites() override;
    QFuture<void> stop() override;

    QFuture<Result<QString>> addRoot(const QUrl& folder) override;
    QFuture<Result<void>> removeRoot(const QString& root) override;
    QFuture<Result<bool>> retryUnavailable() override;
    QFuture<Result<void>> rebuild() override;
    QFuture<Result<void>> update(const IndexSettings& settings) override;

    QFuture<Result<void>> setPromoted(const RootPath& path, bool promoted) override;
    QFuture<Result<ProjectNameState>> projectNameState(const RootPath& path) override;
    QFuture<Result<void>> setProjectName(const RootPath& path,
                                         const std::optional<QString>& name) override;
    QFuture<Result<void>> forgetProjectName(const RootPath& path, const QString& name) override;
    QFuture<Result<void>> restoreProjectName(const RootPath& path,
                                             const ProjectNameState& state) override;
    QFuture<Result<void>> setBlog(const RootPath& path, bool blog) override;
    QFuture<Result<QStringList>> paths(const QString& root) override;
    QFuture<Result<void>> setSuggestionDismissed(const RootPath& path, bool dismissed) override;
    QFuture<Result<void>> setBlogSuggestionDismissed(const RootPath& path, bool dismissed) override;
    QFuture<Result<void>> setTestFoldersDismissed(const RootPath& path, bool dismissed) override;
    QFuture<Result<void>> setTagLink(const QString& tag,
                                     const std::optional<RootPath>& project) override;
    QFuture<Result<void>> clearTagLink(const QString& tag) override;
    QFuture<Result<void>> setTagChoiceDismissed(const QString& tag, bool dismissed) override;
    QFuture<Result<void>> showHealthCheck(const QString& check, const RootPath& project) override;
    QFuture<Result<void>> setSetupFileHidden(const QString& file, const RootPath& project,
                                             bool hidden) override;

    QFuture<Write<WriteReceipt>> perform(const QString& title,
                                         const std::vector<FileChange>& changes) override;
    QFuture<Write<std::optional<UndoableChange>>> lastUndoable() override;
    QFuture<Write<WriteReceipt>> undo(qint64 change) override;
    QFuture<Write<WriteReceipt>> undoLast() override;
    QFuture<Write<void>> resolveInterrupted(qint64 id, bool restore,
                                            bool overwriteLaterEdits) override;
    QFuture<Result<void>> setSquashed(const std::vector<IndexedItem>& items,
                                      bool squashed) override;
    QFuture<Result<void>> setStaleSquashed(const std::vector<IndexedItem>& items,
                                           bool squashed) override;

private:
    // Gives out everything waiting on the service's streams, oldest first.
    void takeChanges();
    void takeBuilt();

    std::unique_ptr<IndexService> m_service;
    QString m_indexPath;
    QString m_firstPage;
};

}  // namespace quorlen
