/*
 * Builds callbacks that read or resolve paths for one open folder. Each captures its own copy of
 * what it needs, and the text reader decodes whatever the bytes reader hands it.
 */
#include "Sites/FolderReaders.h"

#include "Sites/SiteConfigCache.h"

#include <QFile>

namespace quorlen {

ReadBytes FolderReaders::data(const RootContext& context)
{
    return [folder = context.url](const QString& path) -> std::optional<QByteArray> {
        const std::optional<QString> at = SiteConfigCache::location(folder, path);
        if (!at) return std::nullopt;
        QFile file(*at);
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        QByteArray bytes = file.readAll();
        // A read that breaks off midway counts as missing, so callers don't get a shortened file.
        if (file.error() != QFileDevice::NoError) return std::nullopt;
        return bytes;
    };
}

StaticSiteIndex::ReadText FolderReaders::text(const RootContext& context)
{
    return [read = data(context)](const QString& path) { return readText(read, path); };
}

PostIndex::AbsolutePath FolderReaders::absolute(const RootContext& context)
{
    return [context](const QString& path) { return context.absolute(path); };
}

}  // namespace quorlen
