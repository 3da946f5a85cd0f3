/*
 * Plans a post's move without writing anything: the result is an ordered list of file changes, or
 * a refusal if any part can't move. The post is read and its new text made first, and its removal
 * and creation open the list. Where the site keeps asset folders, the matching folder is walked,
 * its files are added as pairs of remove and create, and the emptied folders follow. File contents
 * are held in memory, so the created files match the hashes given for the removed ones.
 */
#include "Posts/PostMove.h"

#include "Parsers/FileFocus.h"
#include "Scan/Sha256.h"
#include "Sites/StaticBlog.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

const QByteArray bom = QByteArrayLiteral("\xEF\xBB\xBF");

RefusalText refusal(QString message, const RootPath& open)
{
    return RefusalText{std::move(message), std::nullopt, open, false, {}};
}

std::optional<QByteArray> readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}

std::optional<QString> decoded(QByteArrayView bytes)
{
    // Stateless makes a character cut off at the end of the bytes an error instead of a remainder
    // awaiting more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

QString withoutExtension(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    // The dot must come after the first character of the file name: "a/my.post.md" gives
    // "a/my.post", while "a/.env" and "a.b/c" stay whole.
    return dot > slash + 1 ? path.left(dot) : path;
}

}  // namespace

std::expected<std::vector<FileChange>, RefusalText> PostMove::plan() const
{
    const QString name = post.file.path.section(u'/', -1);
    const QString base = rootFolder + u'/';
    const std::optional<QByteArray> bytes = readAll(base + post.file.path);
    const bool marked = bytes && bytes->startsWith(bom);
    const std::optional<QString> text =
        bytes ? decoded(marked ? QByteArrayView(*bytes).sliced(bom.size()) : QByteArrayView(*bytes))
              : std::nullopt;
    if (!text) return std::unexpected(refusal(u"Couldn't read "_s + name + u'.', post.file));

    if (QFileInfo::exists(base + destination.path)) {
        QString shown = destination.path;
        // With the site at "blog", "blog/_posts/x.md" is shown as "_posts/x.md"; the added slash
        // keeps "blog2/x.md" from matching.
        if (!site.ref.path.isEmpty() && shown.startsWith(site.ref.path + u'/'))
            shown = shown.mid(site.ref.path.size() + 1);
        return std::unexpected(refusal(shown + u" is already there."_s, destination));
    }

    // Only a draft is rewritten with the day; a post going back to drafts keeps its text, apart
    // from a focus being ended.
    QString next = post.isDraft ? StaticBlog::publishText(*text, day) : *text;
    if (endingFocus)
        if (auto removed = FileFocus::removing(next)) next = *removed;
    // An unchanged move keeps the very bytes, byte-order mark and all.
    const QByteArray written =
        next == *text ? *bytes : (marked ? bom : QByteArray()) + next.toUtf8();

    // Each remove carries the hash of what was read, so an edit saved since is refused rather
    // than lost with the old file.
    std::vector<FileChange> changes;
    changes.emplace_back(post.file, FileChange::Remove{sha256(*bytes)});
    changes.emplace_back(destination, FileChange::CreateData{written});
    if (!site.postAssets) return changes;

    const QString from = withoutExtension(post.file.path);
    const QString to = withoutExtension(destination.path);
    const QFileInfo folder(base + from);
    // Without a real folder beside the post, the post moves alone; a linked folder is left where
    // it is.
    if (!folder.exists() || !folder.isDir() || folder.isSymLink()) return changes;
    // exists() follows links and is false for a dangling one, so the link itself is tested too.
    if (QFileInfo::exists(base + to) || QFileInfo(base + to).isSymLink())
        return std::unexpected(refusal(
            u"Its asset folder is already in "_s + destination.path.section(u'/', 0, -2) + u'.',
            destination));

    // The closing slash lets mid(root.size()) below yield paths such as "img/a.png" with no
    // leading slash.
    const QString root = QDir(base + from).absolutePath() + u'/';
    QDirIterator walk(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    std::vector<std::pair<QString, QByteArray>> assets;
    QStringList folders{QString()};  // relative to the asset folder, itself first
    QStringList emptyFolders;
    const auto filters = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    // Hidden and system entries count here as in the walk, so a folder holding just a hidden file
    // isn't taken for empty.
    if (QDir(root).isEmpty(filters)) emptyFolders << QString();
    while (walk.hasNext()) {
        walk.next();
        const QFileInfo entry = walk.fileInfo();
        if (entry.isDir() && !entry.isSymLink()) {
            const QString relative = entry.absoluteFilePath().mid(root.size());
            folders << relative;
            if (QDir(entry.absoluteFilePath()).isEmpty(filters)) emptyFolders << relative;
            continue;
        }
        const QString relative = entry.absoluteFilePath().mid(root.size());
        // A link or a device would not move as the file it stands for: nothing moves.
        if (entry.isSymLink() || !entry.isFile())
            return std::unexpected(refusal(
                u"Couldn't move "_s + from + u'/' + relative + u": it isn't a regular file."_s,
                post.file));
        const std::optional<QByteArray> content = readAll(entry.absoluteFilePath());
        if (!content)
            return std::unexpected(
                refusal(u"Couldn't read "_s + from + u'/' + relative + u'.', post.file));
        assets.emplace_back(relative, *content);
    }
    // Sorting makes the plan's order independent of the order in which the disk lists the entries.
    std::ranges::sort(assets, {}, &std::pair<QString, QByteArray>::first);
    for (const auto& [relative, content] : assets) {
        changes.emplace_back(RootPath{post.file.root, from + u'/' + relative},
                             FileChange::Remove{sha256(content)});
        changes.emplace_back(RootPath{post.file.root, to + u'/' + relative},
                             FileChange::CreateData{content});
    }
    // The folders the move empties go too, deepest first; one that holds an empty folder keeps
    // it and stays, as nothing would take its place.
    std::ranges::sort(folders, std::ranges::greater{}, &QString::size);
    // A folder's path is longer than its parent's, so sorting by length puts "a/b" before "a" and
    // the asset folder itself, the empty path, last.
    for (const QString& relative : folders) {
        const bool keeps = std::ranges::any_of(emptyFolders, [&relative](const QString& empty) {
            // With "a/b" empty, "a/b", "a" and the asset folder stay, while "c" goes once its
            // files have moved. The slash keeps "a" from matching "ab", and the asset folder needs
            // its own test because no relative path starts with "/".
            return relative.isEmpty() || empty == relative || empty.startsWith(relative + u'/');
        });
        if (keeps) continue;
        changes.emplace_back(
            RootPath{post.file.root, relative.isEmpty() ? from : from + u'/' + relative},
            FileChange::RemoveFolder{});
    }
    return changes;
}

}  // namespace quorlen
