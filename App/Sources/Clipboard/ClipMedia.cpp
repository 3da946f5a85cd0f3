/*
 * Gives the words shown and searched for a media copy, and the path of its kept image. Each
 * function tests the alternatives of the ClipMedia variant in turn.
 */
#include "Clipboard/ClipMedia.h"

#include <QFileInfo>

namespace quorlen {

QString ClipFiles::name() const
{
    if (paths.isEmpty()) return QStringLiteral("A file");
    const QString first = QFileInfo(paths.front()).fileName();
    if (paths.size() == 1) return first;
    return first + QStringLiteral(" and ") + QString::number(paths.size() - 1) +
           QStringLiteral(" more");
}

QString summary(const ClipMedia& media)
{
    if (const auto* image = std::get_if<ClipImage>(&media))
        return image->kind + QStringLiteral(", ") + ClipImage::dimensions(image->pixels);
    if (const auto* files = std::get_if<ClipFiles>(&media)) return files->name();
    // The two tests above leave only ClipTooLarge, so this std::get cannot throw. A new
    // alternative in the variant would need its own branch before it.
    return QStringLiteral("Too large to keep (") +
           ClipImage::megabytes(std::get<ClipTooLarge>(media).bytes) + QStringLiteral(")");
}

QString searchText(const ClipMedia& media)
{
    if (const auto* image = std::get_if<ClipImage>(&media)) {
        QStringList words{image->kind};
        if (image->source) words << *image->source;
        return (words << QStringLiteral("image")).join(u' ');
    }
    if (const auto* files = std::get_if<ClipFiles>(&media)) {
        // Whole paths are searched, so a folder's name finds a copy whose summary shows only the
        // file name.
        QStringList words = files->paths;
        words << QStringLiteral("file") << (files->image ? QStringLiteral("image") : QString());
        return words.join(u' ');
    }
    return QStringLiteral("image too large");
}

std::optional<QString> keptImagePath(const ClipMedia& media)
{
    if (const auto* image = std::get_if<ClipImage>(&media)) return image->path;
    return std::nullopt;
}

}  // namespace quorlen
