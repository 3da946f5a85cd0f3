// Setting an unusable index aside and reading the folders again, and the folder list kept
// beside the index for it.
#include "Model/Library.h"

#include "Model/OffThread.h"
#include "Model/Reply.h"
#include "Store/SavedFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

QStringList readFolderList(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList paths;
    for (const QJsonValue& value : QJsonDocument::fromJson(file.readAll()).array())
        if (value.isString()) paths << value.toString();
    return paths;
}

void writeFolderList(const QString& path, const QStringList& paths)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(QJsonDocument(QJsonArray::fromStringList(paths)).toJson(QJsonDocument::Compact) +
               '\n');
    file.commit();
}

// "index.sqlite-wal" set aside at `stamp` is "index-aside-<stamp>.sqlite-wal".
QString asideName(const QString& path, const QString& stamp)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.indexOf(u'.');
    const QString base = dot < 0 ? name : name.left(dot);
    const QString rest = dot < 0 ? QString() : name.mid(dot);
    return info.absolutePath() + u'/' + base + u"-aside-"_s + stamp + rest;
}

struct Aside {
    QStringList folders;
    std::optional<QString> error;
};

// Moves the index's files aside, all or none: a write-ahead log left beside a new database
// would be read into it.
Aside setAside(const LibraryPaths& paths, const QDateTime& now)
{
    Aside aside;
    aside.folders = SavedFolders::read(paths.index());
    if (aside.folders.isEmpty()) aside.folders = readFolderList(paths.folderList());
    const QString stamp = now.toLocalTime().toString(u"yyyyMMdd-HHmmss"_s);
    std::vector<std::pair<QString, QString>> moved;
    for (const QString& file : paths.indexFiles()) {
        if (!QFileInfo::exists(file) && !QFileInfo(file).isSymLink()) continue;
        const QString to = asideName(file, stamp);
        QFile moving(file);
        if (QFileInfo::exists(to) || !moving.rename(to)) {
            aside.error = QDir::toNativeSeparators(file) + u": "_s +
                          (QFileInfo::exists(to) ? u"a file already has its new name"_s
                                                 : moving.errorString());
            for (auto it = moved.rbegin(); it != moved.rend(); ++it)
                QFile::rename(it->second, it->first);
            return aside;
        }
        moved.emplace_back(file, to);
    }
    return aside;
}

}  // namespace

void Library::keepFolderList()
{
    if (!m_sound || m_stopped) return;
    QStringList paths;
    for (const Root& root : m_roots) paths << QDir::cleanPath(root.info.url.toLocalFile());
    if (m_folderList == paths) return;
    m_folderList = paths;
    // On the side files' own thread, which takes one write at a time, in order.
    m_folderListWritten = OffThread::run(
        [file = m_paths.folderList(), paths] { writeFolderList(file, paths); }, &m_sideFiles);
}

void Library::clearForStart()
{
    m_stopped = false;
    // The work of the stop before keeps its own flag.
    m_leaving = std::make_shared<std::atomic<bool>>(false);
    m_listening = false;
    m_draining = false;
    m_sound = false;
    m_dirty.clear();
    m_appSide.clear();
    m_folderList.reset();
    set(m_granted, 0, &Library::grantedChanged);
    set(m_interrupted, std::vector<InterruptedWrite>(), &Library::interruptedChanged);
    set(m_rebuilding, false, &Library::rebuildingChanged);
    if (!m_builtChanges.isEmpty()) {
        m_builtChanges.clear();
        emit builtChangesChanged();
    }
    const bool nothing = nothingGranted();
    set(m_roots, std::vector<Root>(), &Library::rootsChanged);
    if (nothing != nothingGranted()) emit nothingGrantedChanged();
    m_full.reset();
    emit fullChanged();
    m_snapshot.reset();
    emit snapshotChanged();
    setProblem(std::nullopt);
}

QFuture<std::optional<QString>> Library::readAgain(const IndexSettings& settings)
{
    using Outcome = std::optional<QString>;
    Reply<Outcome> reply;
    stop().then(this, [this, reply, settings] {
        // The engine lets go of the files before they move.
        m_index.reset();
        OffThread::run([paths = m_paths, now = m_clock.now()] {
            return setAside(paths, now);
        }).then(this, [this, reply, settings](const Aside& aside) {
            if (aside.error) {
                const QString problem = u"Couldn't keep the index aside: "_s + *aside.error;
                // The old index is opened again as it was, so what it still shows stays.
                clearForStart();
                start(settings);
                setProblem(problem);
                reply(problem);
                return;
            }
            clearForStart();
            m_readAgain.clear();
            for (const QString& path : aside.folders) m_readAgain.append(QUrl::fromLocalFile(path));
            start(settings);
            reply(std::nullopt);
        });
    });
    return reply.future();
}

}  // namespace quorlen
