/*
 * Writes a history copy out as files in a per-user folder and puts their paths on the clipboard as
 * text. copyForClaude takes what it needs from the entry on the calling thread, runs
 * writeForClaude on the work pool, and returns through the application's event loop to write the
 * clipboard and flash. In writeForClaude the folder is checked first, then old copies are pruned,
 * then the names in use are collected, so a name freed by pruning can be used again. An empty path
 * list stands for failure and ends in a beep.
 */
#include "Clipboard/ClaudeCopy.h"
#include "Clipboard/ClipboardController.h"

#include "WorkPool.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QThreadPool>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// The folder is made for this user alone; one that is there already must be this user's own
// folder, not a link or another user's, or nothing is written into it.
bool ownFolder(const QString& folder)
{
    // The result is not looked at: the checks below judge whatever is there now.
    QDir().mkpath(folder);
    const QFileInfo info(folder);
    // isDir and ownerId follow a link to its target, so a link to one of the user's own folders
    // would pass without the isSymLink test.
    if (info.isSymLink() || !info.isDir() || info.ownerId() != ::getuid()) return false;
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

// Recurses through folders, hidden entries included, and stops at the first failure. QFile::copy
// does not overwrite, so the target name must be unused.
bool copyTree(const QString& from, const QString& to)
{
    const QFileInfo source(from);
    if (!source.isDir()) return QFile::copy(from, to);
    if (!QDir().mkpath(to)) return false;
    const QDir folder(from);
    for (const QFileInfo& entry :
         folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (!copyTree(entry.filePath(), to + u'/' + entry.fileName())) return false;
    return true;
}

// Sets the time that pruning measures age from, so a file's age counts from the copying. A folder
// cannot be opened for writing and keeps the time that filling it left.
void touch(const QString& path, const QDateTime& now)
{
    QFile file(path);
    if (file.open(QIODevice::ReadWrite)) file.setFileTime(now, QFileDevice::FileModificationTime);
}

}  // namespace

bool ClipboardController::offersCopyForClaude()
{
    // Read once per process; a later change to the environment goes unnoticed.
    static const bool offers = !qEnvironmentVariableIsSet("APP_SANDBOX_CONTAINER_ID");
    return offers;
}

void ClipboardController::pruneClaudeCopies(const QString& folder, const QDateTime& now)
{
    const QDir dir(folder);
    if (!dir.exists()) return;
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System)) {
        const QDateTime changed = entry.lastModified();
        // An unreadable time is taken as now, an age of 0 seconds, and a time in the future gives
        // a negative age, so both count as fresh.
        if ((changed.isValid() ? changed : now).secsTo(now) < ClaudeCopy::keep) continue;
        // A link to a folder is removed as a link; going into it would delete the contents of its
        // target.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

QStringList ClipboardController::writeForClaude(const ClipMedia& media, const QDateTime& date,
                                                const QString& folder, const QDateTime& now)
{
    if (!ownFolder(folder)) return {};
    pruneClaudeCopies(folder, now);
    QSet<QString> taken;
    for (const QString& name :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        taken.insert(name);
    // Each name handed out is added to taken at once, so when a/notes.txt and b/notes.txt are
    // written in one call, the second lookup already sees the first name.
    const auto place = [&](const QString& name) {
        const QString free = ClaudeCopy::free(name, taken);
        taken.insert(free);
        return folder + u'/' + free;
    };
    const auto extension = [](const ClipImage& image) {
        const ClipImage::Options options = image.effective();
        return ClaudeCopy::imageExtension(options.jpeg, options.half, image.type == u"jpeg");
    };
    const auto write = [](const QString& path, const QByteArray& bytes) -> QStringList {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
        return {path};
    };
    if (const auto* image = std::get_if<ClipImage>(&media)) {
        const auto bytes = rendered(*image);
        if (!bytes) return {};
        const QString name = ClaudeCopy::imageName(image->kind == u"Screenshot", date,
                                                   extension(*image), QTimeZone::systemTimeZone());
        return write(place(name), bytes->first);
    }
    const auto* files = std::get_if<ClipFiles>(&media);
    if (!files) return {};
    // A single file with an image goes out with its half and JPEG choices applied. If it cannot be
    // rendered, the plain file copy below takes over.
    if (files->paths.size() == 1 && files->image) {
        if (const auto bytes = rendered(*files->image)) {
            const QString base =
                ClaudeCopy::splitExtension(QFileInfo(files->paths[0]).fileName()).second;
            const QString name =
                ClaudeCopy::plain(base).value_or(u"image"_s) + u'.' + extension(*files->image);
            return write(place(name), bytes->first);
        }
    }
    QStringList written;
    for (const QString& path : files->paths) {
        const QFileInfo source(path);
        if (!source.exists()) continue;
        const QString target = place(ClaudeCopy::plain(source.fileName()).value_or(u"file"_s));
        // A source that is missing or fails to copy is left out, and the others are still written.
        if (!copyTree(path, target)) continue;
        touch(target, now);
        written << target;
    }
    return written;
}

void ClipboardController::copyForClaude(const Entry& entry)
{
    if (!offersCopyForClaude() || !entry.media) return;
    const QString folder = claudeFolder ? claudeFolder() : ClaudeCopy::folder(::getuid());
    QPointer<ClipboardController> self(this);
    // Copied by value, since the work pool may run after the entry is gone.
    const ClipMedia media = *entry.media;
    const QDateTime date = entry.date;
    const QDateTime now = QDateTime::currentDateTime();
    const QUuid id = entry.id;
    WorkPool::instance()->start([self, media, date, folder, now, id] {
        const QStringList paths = writeForClaude(media, date, folder, now);
        QMetaObject::invokeMethod(
            qApp,
            [self, paths, id] {
                // The controller may have been destroyed while the files were written; self is
                // only looked at here, back on the application's thread.
                if (!self) return;
                if (paths.isEmpty()) {
                    QApplication::beep();
                    return;
                }
                auto data = std::make_unique<QMimeData>();
                data->setText(paths.join(u'\n'));
                self->writeOwn(std::move(data));
                self->flash(self->m_claudeCopied, id);
            },
            Qt::QueuedConnection);
    });
}

}  // namespace quorlen
