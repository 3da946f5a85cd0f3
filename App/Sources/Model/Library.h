#pragma once

#include "Config/RootConfig.h"
#include "Model/Clock.h"
#include "Model/IndexEngine.h"
#include "Model/ItemKind.h"
#include "Model/LibraryPaths.h"
#include "Model/Reply.h"
#include "Model/TaskShape.h"
#include "Snapshot/FolderLink.h"
#include "Snapshot/RootInfo.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <QUuid>

#include <atomic>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace quorlen {

// The interface's one door to the engine. It starts the engine, publishes the latest snapshot
// and the ordered list of watched folders, runs every user-level folder, project and file
// operation with its messages, keeps the app-side undo entries beside the journal's own undo,
// and logs every write. Lives on the interface thread; engine calls come back to it there.
class Library final : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::vector<Root> roots READ roots NOTIFY rootsChanged)
    Q_PROPERTY(int granted READ granted NOTIFY grantedChanged)
    Q_PROPERTY(bool catchingUp READ catchingUp NOTIFY catchingUpChanged)
    Q_PROPERTY(Snapshot snapshot READ snapshot NOTIFY snapshotChanged)
    Q_PROPERTY(Snapshot full READ full NOTIFY fullChanged)
    Q_PROPERTY(qint64 reads READ reads NOTIFY readsChanged)
    Q_PROPERTY(std::vector<InterruptedWrite> interrupted READ interrupted NOTIFY interruptedChanged)
    Q_PROPERTY(QList<QUrl> adding READ adding NOTIFY addingChanged)
    Q_PROPERTY(bool rebuilding READ rebuilding NOTIFY rebuildingChanged)
    Q_PROPERTY(std::optional<QString> problem READ problem NOTIFY problemChanged)
    Q_PROPERTY(IgnoreEdits ignoreEdits READ ignoreEdits NOTIFY ignoreEditsChanged)
    Q_PROPERTY(BuiltCounts builtChanges READ builtChanges NOTIFY builtChangesChanged)
    Q_PROPERTY(bool nothingGranted READ nothingGranted NOTIFY nothingGrantedChanged)

public:
    using Snapshot = std::shared_ptr<const IndexSnapshot>;

    // One watched folder as the folder lists show it.
    struct Root {
        RootInfo info;
        int projects = 0;
        bool isVault = false;
        bool operator==(const Root&) const = default;
    };

    // What an add or a promotion produced.
    struct Added {
        enum class Kind { folder, project };
        Kind kind = Kind::folder;
        QString root;   // `folder`
        RootPath path;  // `project`
        static Added folder(QString root) { return {Kind::folder, std::move(root), {}}; }
        static Added project(RootPath path) { return {Kind::project, {}, std::move(path)}; }
        bool operator==(const Added&) const = default;
    };

    // A pending edit of a folder's ignore list.
    struct IgnoreEdit {
        QStringList adding;
        QStringList removing;
        // The list as it will be once the edit is written.
        QStringList applied(const QStringList& patterns) const;
        bool operator==(const IgnoreEdit&) const = default;
    };

    // One edit of a folder's task formats.
    struct FormatEdit {
        enum class Kind { add, remove, readAs };
        Kind kind = Kind::add;
        QString glob;                 // `add`
        TaskShape shape{};            // `add`, `readAs`
        ItemKind itemKind{};          // `add`
        RootConfig::TaskEntry entry;  // `remove`, `readAs`
        static FormatEdit add(QString glob, TaskShape shape, ItemKind kind);
        static FormatEdit remove(RootConfig::TaskEntry entry);
        static FormatEdit readAs(TaskShape shape, RootConfig::TaskEntry entry);
    };

    using IgnoreEdits = QHash<QString, IgnoreEdit>;
    using BuiltCounts = QHash<RootPath, int>;
    using EngineResult = std::expected<std::unique_ptr<IndexEngine>, QString>;
    // Makes the engine over the index database at the path with the settings; whether the
    // database opened is told by the engine's `launch()`.
    using EngineFactory =
        std::function<EngineResult(const QString& indexPath, const IndexSettings& settings)>;
    using UndoAction = std::function<QFuture<IndexEngine::Result<void>>(IndexEngine&)>;
    // Work made of each new snapshot on a pool thread before the snapshot is published: it is
    // given the snapshot and gives back what to do with its result on the interface thread,
    // which runs as the snapshot becomes the library's own, before anyone is told of it.
    using Warm = std::function<std::function<void()>(const Snapshot&)>;

    // What the library needs of the interface and the system; every member may be left empty.
    struct System {
        // The system beep that signals a choice that failed.
        std::function<void()> beep = {};
        // Asks the user for the folder a link points to, without waiting for the answer; none
        // when cancelled.
        std::function<QFuture<std::optional<QUrl>>(const FolderLink&)> chooseLinkTarget = {};
        // The display name the user gave a watched folder.
        std::function<std::optional<QString>(const QString& root)> folderName = {};
    };

    Library(LibraryPaths paths, const Clock& clock, EngineFactory makeEngine, System system,
            QObject* parent = nullptr);
    ~Library() override;

    // State.
    const std::vector<Root>& roots() const { return m_roots; }
    int granted() const { return m_granted; }
    bool catchingUp() const { return m_catchingUp; }
    QDateTime launchedAt() const { return m_launchedAt; }
    Snapshot snapshot() const { return m_snapshot; }
    Snapshot full() const { return m_full; }
    qint64 refreshes() const { return m_refreshes; }
    // Writes whose success has been answered, after their log line and their refresh.
    qint64 writesAnswered() const { return m_writesAnswered; }
    qint64 reads() const { return m_reads; }
    const std::vector<InterruptedWrite>& interrupted() const { return m_interrupted; }
    const QList<QUrl>& adding() const { return m_adding; }
    bool rebuilding() const { return m_rebuilding; }
    const std::optional<QString>& problem() const { return m_problem; }
    const IgnoreEdits& ignoreEdits() const { return m_ignoreEdits; }
    const BuiltCounts& builtChanges() const { return m_builtChanges; }
    bool nothingGranted() const;
    // Whether an index is open, so that its per-project choices can be saved now.
    bool indexOpen() const { return m_index != nullptr; }
    ScanProgress* progress() const;
    const LibraryPaths& paths() const { return m_paths; }

    // Lookups.
    std::optional<QUrl> url(const QString& root) const;
    QString folder(const RootPath& path) const;
    QString name(const Root& root) const;
    static QUrl configUrl(const QUrl& folder);
    // The folders in display order: by path, each followed folder right after the folder
    // whose link brought it in.
    static std::vector<Root> ordered(const std::vector<Root>& roots);

    // Adds work to make of each new snapshot before it is shown, so that the first page drawn
    // from it finds what it reads first already made rather than making it on the interface
    // thread. With none, a snapshot is published as it comes.
    void addWarm(Warm warm);
    // How many snapshots were warmed before they were published.
    qint64 warmed() const { return m_warmed; }
    // The launch's first page: before the whole index is read, the page kept beside it by the
    // last launch is read and published, so that the first rows are drawn from a few files
    // while the rest is still read. The snapshot of the whole index replaces it as a later
    // refresh would, but as the same refresh (`refreshes()` counts the two once), so the page
    // built from it is not compared with the first one: nothing of it is marked as arrived or
    // fades out. Whether the published snapshot is that page.
    bool showsFirstPage() const
    {
        return m_firstPageGeneration != 0 && m_publishedGeneration == m_firstPageGeneration;
    }
    // Keeps the first page the next launch reads: the index's rows of `files` (what the
    // panel's first screen draws). Only once the folders are open; otherwise nothing is kept.
    void keepFirstPage(const std::vector<RootPath>& files);

    // The engine's snapshot, held so that the interface thread never frees one: its last
    // holder there hands it to a pool thread, where its tables are taken apart.
    static Snapshot freedAside(Snapshot snapshot);

    // Start and stop. The start returns at once: the side files are pruned on another thread,
    // and the engine's launch facts and start are continued here when they come.
    void start(const IndexSettings& settings);
    QFuture<void> stop();
    // The prune of the side files started by `start` (finished when there was none).
    QFuture<void> pruned() const { return m_pruned; }
    // For an index that cannot be used: stops the engine, keeps the index's files beside
    // themselves under a dated name ("index-aside-20250310-090000.sqlite"), and starts again
    // over a new index that reads the same folders again: those the old index still lists,
    // else those of the folder list kept beside it. Answers none once the new index starts;
    // else why the files could not be kept aside (also in `problem`), and the old index stays.
    QFuture<std::optional<QString>> readAgain(const IndexSettings& settings);
    // The folder list kept beside the index as it was last written (finished at once when no
    // write waits).
    QFuture<void> folderListWritten() const { return m_folderListWritten; }

    // Guarded writes and undo.
    QFuture<std::expected<qint64, WriteRefusal>> performing(const QString& title,
                                                            const std::vector<FileChange>& changes);
    // `roots`: the watched folders the entry's effect lies in; removing one of them drops it.
    QUuid recordAppSide(bool withWrite, std::function<void()> undo, QSet<QString> roots = {});
    QFuture<std::optional<WriteRefusal>> undoLast();
    QFuture<std::optional<WriteRefusal>> undo(qint64 change, const std::optional<QUuid>& appSide);
    void undo(const QUuid& appSide);
    QFuture<std::optional<QUuid>> squash(const std::vector<IndexedItem>& items,
                                         std::function<void()> undone);
    QFuture<std::optional<QUuid>> squashStale(const std::vector<IndexedItem>& items,
                                              std::function<void()> undone);
    // Restoring a file that holds neither version is refused (with the writer's sentence)
    // until the user confirms it with `overwriteLaterEdits`.
    QFuture<std::optional<WriteRefusal>> resolveInterrupted(qint64 id, bool restore,
                                                            bool overwriteLaterEdits = false);
    // How many app-side undo entries wait.
    qsizetype appSideCount() const { return qsizetype(m_appSide.size()); }

    // Watched folders.
    void add(const QList<QUrl>& folders, bool opening, const std::optional<QString>& name);
    void retryUnavailable();
    void remove(const QString& root);
    void rebuild();
    void update(const IndexSettings& settings);

    // Per-project choices.
    void promote(const RootPath& path, bool promoted);
    void renameProject(const RootPath& path, const std::optional<QString>& name);
    void forgetProjectName(const RootPath& path, const QString& name);
    void treatAsBlog(const RootPath& path, bool blog);
    void dismissSuggestion(const RootPath& path, bool dismissed);
    void dismissBlogSuggestion(const RootPath& path, bool dismissed);
    void dismissTestFolders(const RootPath& path);
    void showTestFolders(const RootPath& path);
    void linkTag(const QString& tag, const RootPath& project);
    void redirectTag(const QString& tag, const RootPath& project);
    void unlinkTag(const QString& tag);
    void relinkTag(const QString& tag);
    void dismissTagChoice(const QString& tag);
    void showTagChoice(const QString& tag);
    void showHealthCheck(const QString& check, const RootPath& project);
    void hideSetupFile(const QString& file, const RootPath& project);

    // Folder settings edits, links and trash.
    QFuture<std::optional<WriteRefusal>> editFormats(const Root& root, const FormatEdit& edit);
    // The relative paths of the folder's indexed files, sorted; none when no index is open or
    // the index cannot list them.
    QFuture<QStringList> indexedPaths(const QString& root) const;
    QFuture<std::optional<WriteRefusal>> editIgnores(const Root& root, const QStringList& adding,
                                                     const QStringList& removing);
    QFuture<std::optional<QString>> follow(const FolderLink& link, const Root& root);
    QFuture<std::optional<QString>> unfollow(const FolderLink& link, const Root& root);
    QFuture<std::optional<QString>> trash(const RootPath& path);

signals:
    void rootsChanged();
    void grantedChanged();
    void catchingUpChanged();
    void snapshotChanged();
    void fullChanged();
    void readsChanged();
    void interruptedChanged();
    void addingChanged();
    void rebuildingChanged();
    void problemChanged();
    void ignoreEditsChanged();
    void builtChangesChanged();
    void nothingGrantedChanged();
    // Each published snapshot, after the properties above were updated.
    void refreshed(const Snapshot& snapshot);
    // A folder added with `opening` set, or a folder promoted to a project.
    void added(const Added& added);

private:
    struct AppSideEntry {
        QDateTime at;
        bool withWrite = false;
        UndoAction undo;
        QUuid id;
        QSet<QString> roots;
    };

    // Refresh and the listening work.
    void refresh(bool early, std::function<void()> done = {});
    // Warms the snapshot when there is work for it, then publishes it.
    void arrived(const Snapshot& snapshot, quint64 generation);
    void publish(const Snapshot& snapshot, quint64 generation,
                 const std::vector<std::function<void()>>& warmed = {});
    void launched(const IndexEngine::Result<IndexEngine::Launch>& launch);
    // Reads the first page kept beside the index and publishes it, unless the whole index's
    // snapshot came first.
    void readFirstPage();
    void engineStarted();
    void changeArrived(const QString& root);
    void drainChanges();
    void scheduleDayChange();
    // Keeps the watched folders' paths beside the index after a full refresh of a sound index.
    void keepFolderList();
    // Back to the state before `start`, for a start over a new index.
    void clearForStart();

    // Undo helpers.
    QUuid record(bool withWrite, UndoAction undo, QSet<QString> roots);
    std::optional<AppSideEntry> takeAppSide(const QUuid& id);
    void putBack(AppSideEntry entry);
    // Appends the receipt to the write log; finished once the line is written.
    QFuture<void> logReceipt(const WriteReceipt& receipt);
    QFuture<std::optional<QUuid>> squashWith(
        const std::vector<IndexedItem>& items, std::function<void()> undone,
        QFuture<IndexEngine::Result<void>> (IndexEngine::*mark)(const std::vector<IndexedItem>&,
                                                                bool));

    // Choice helpers.
    void change(std::function<QFuture<IndexEngine::Result<void>>(IndexEngine&)> call);
    void changeWithUndo(const RootPath& path,
                        std::function<QFuture<IndexEngine::Result<void>>(IndexEngine&)> call,
                        UndoAction undo, std::function<void()> after = {});
    void renameWithUndo(const RootPath& path,
                        std::function<QFuture<IndexEngine::Result<void>>(IndexEngine&)> call);
    void beep();

    // Folder helpers.
    struct AddRun;
    void addNext(std::shared_ptr<AddRun> run);
    QFuture<std::optional<QString>> followTo(const FolderLink& link, const Root& root,
                                             const std::optional<QUrl>& chosen);
    // `real` and `target`: the real paths of the folder chosen and of the link's target.
    QFuture<std::optional<QString>> followTo(const FolderLink& link, const Root& root,
                                             const QUrl& chosen, const QString& real,
                                             const QString& target);
    QFuture<std::optional<WriteRefusal>> listEdit(const QString& key, const Root& root,
                                                  const QStringList& adding,
                                                  const QStringList& removing,
                                                  const QString& label);
    // `exists`: whether the folder's settings file is there.
    QFuture<std::optional<WriteRefusal>> listEdit(const QString& key, const Root& root,
                                                  const QStringList& adding,
                                                  const QStringList& removing, const QString& label,
                                                  bool exists);
    void dropAppSideOf(const QString& root);

    // Observed setters: notify only when the value changes.
    template <class T>
    void set(T& field, T value, void (Library::*changed)());
    void setProblem(std::optional<QString> problem);
    void setCatchingUp(bool value);
    void setAdding(QList<QUrl> adding);

    LibraryPaths m_paths;
    const Clock& m_clock;
    EngineFactory m_makeEngine;
    System m_system;

    std::vector<Root> m_roots;
    int m_granted = 0;
    bool m_catchingUp = false;
    QDateTime m_launchedAt;
    Snapshot m_snapshot;
    Snapshot m_full;
    qint64 m_refreshes = 0;
    qint64 m_writesAnswered = 0;
    qint64 m_reads = 0;
    std::vector<InterruptedWrite> m_interrupted;
    QList<QUrl> m_adding;
    bool m_rebuilding = false;
    std::optional<QString> m_problem;
    IgnoreEdits m_ignoreEdits;
    BuiltCounts m_builtChanges;

    std::unique_ptr<IndexEngine> m_index;
    std::vector<Warm> m_warms;
    qint64 m_warmed = 0;
    std::vector<AppSideEntry> m_appSide;

    // Each refresh takes the next generation; only a newer one than the last published may
    // replace what is shown, so a slow refresh never puts an older snapshot back.
    quint64 m_generation = 0;
    quint64 m_publishedGeneration = 0;
    quint64 m_interruptedGeneration = 0;
    // The generation the first page was read at; 0 when none was.
    quint64 m_firstPageGeneration = 0;

    // The change listener: the folders announced since the last refresh began. One refresh runs
    // at a time, and one refresh covers every folder announced while the one before it ran.
    bool m_listening = false;
    bool m_draining = false;
    bool m_stopped = false;
    // Set once stopped, for the work on the pool: what is left of a snapshot's warm work is
    // skipped then, as no one will be shown that snapshot.
    std::shared_ptr<std::atomic<bool>> m_leaving = std::make_shared<std::atomic<bool>>(false);
    QSet<QString> m_dirty;
    QTimer m_dayChange;
    QFuture<void> m_pruned;
    // The folder list: what was last handed to its writes, which run one after another.
    std::optional<QStringList> m_folderList;
    QFuture<void> m_folderListWritten;
    // Folders to add again once a new index has started.
    QList<QUrl> m_readAgain;
    // The engine started without an error: its folder list can be trusted.
    bool m_sound = false;
    // One thread for the side files: the launch's prune, then each logged line, in order.
    QThreadPool m_sideFiles;
};

template <class T>
inline void Library::set(T& field, T value, void (Library::*changed)())
{
    if (field == value) return;
    field = std::move(value);
    emit(this->*changed)();
}

}  // namespace quorlen
