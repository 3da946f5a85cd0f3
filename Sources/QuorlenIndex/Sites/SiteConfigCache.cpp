/*
 * Finds a configuration file below a site folder and hands out its text, reading it again only
 * when it has changed. `text` asks `location` which path may be read, compares a fresh stat with
 * the stored entry, and on a mismatch reads, decodes and stores the file. The entries are the only
 * shared state; `m_mutex` guards them but is not held during the read, so two threads may read the
 * same file at once.
 */
#include "Sites/SiteConfigCache.h"

#include "Scan/FileStat.h"
#include "Text/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quorlen {

std::optional<QString> SiteConfigCache::location(const QString& folder, const QString& relativePath)
{
    const auto pieces = QStringView(relativePath).split(u'/', Qt::SkipEmptyParts);
    if (pieces.isEmpty()) return std::nullopt;
    for (QStringView piece : pieces)
        if (piece == u".." || piece == u".") return std::nullopt;
    const QString base = QDir::cleanPath(folder);
    QString file = base;
    for (QStringView piece : pieces) file += QLatin1Char('/') + piece.toString();
    const std::optional<FileStat> stat = FileStat::of(file);
    if (!stat) return std::nullopt;

    // A link to a folder has the kind symlink, not directory, so it ends the walk even when its
    // target lies inside the site.
    QString at = base;
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        at += QLatin1Char('/') + pieces[i].toString();
        const std::optional<FileStat> step = FileStat::of(at);
        if (!step || step->kind != FileStat::Kind::directory) return std::nullopt;
    }
    if (stat->kind == FileStat::Kind::file) return file;
    if (stat->kind != FileStat::Kind::symlink) return std::nullopt;
    const QString canonical = QFileInfo(file).canonicalFilePath();
    const QString canonicalBase = QFileInfo(base).canonicalFilePath();
    if (canonical.isEmpty() || canonicalBase.isEmpty()) return std::nullopt;
    // The added slash keeps siblings out: a base of "/s/blog" does not admit "/s/blog-old/x.yml".
    if (!canonical.startsWith(canonicalBase + QLatin1Char('/'))) return std::nullopt;
    return canonical;
}

std::optional<QString> SiteConfigCache::text(const QString& folder, const QString& relativePath)
{
    const std::optional<QString> at = location(folder, relativePath);
    if (!at) return std::nullopt;
    const std::optional<FileStat> stat = FileStat::of(*at);
    if (!stat || stat->kind != FileStat::Kind::file) return std::nullopt;

    {
        const QMutexLocker lock(&m_mutex);
        const auto it = m_entries.constFind(*at);
        if (it != m_entries.constEnd() && it->inode == stat->inode && it->size == stat->size &&
            it->mtime == stat->mtime)
            return it->text;
    }

    std::optional<QString> text;
    if (stat->size <= maxBytes) {
        QFile file(*at);
        if (file.open(QIODevice::ReadOnly)) {
            // Asking for one byte above the limit shows when the file has grown past it since the
            // stat.
            const QByteArray bytes = file.read(maxBytes + 1);
            if (bytes.size() <= maxBytes)
                if (const auto decoded = TextFile::decode(bytes)) text = decoded->text;
        }
    }
    const QMutexLocker lock(&m_mutex);
    // A failed read or decode is stored as none too, and is not tried again until the stat
    // changes.
    m_entries.insert(*at, Entry{stat->inode, stat->size, stat->mtime, text});
    return text;
}

}  // namespace quorlen
