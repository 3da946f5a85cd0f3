/*
 * Looks through a site folder on disk after a failed Hugo run. One path gathers theme folders from
 * the configuration, resolves each inside the site and reports the empty ones, marking those that
 * git lists as submodules. The other walks the content folder and finds pages whose front matter
 * sets a given key. Both first turn the site path into its real path, because the containment
 * checks compare real paths as text.
 */
#include "Sites/HugoThemes.h"

#include "Markdown/MarkdownDocument.h"
#include "Parsers/FrontMatter.h"
#include "Paths/PathOrder.h"
#include "Sites/HugoConfig.h"
#include "Sites/PostIndex.h"
#include "Sites/SiteConfigCache.h"
#include "Text/TextFile.h"
#include "Text/TextLines.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace quorlen::HugoThemes {

namespace {

// A lone "/" is kept, since chopping it would leave an empty path.
QString withoutTrailingSlash(QString path)
{
    if (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
    return path;
}

// Compares whole path pieces: with folder "/a/site", "/a/site/x" is within, but "/a/site2" is not,
// as the character after the shared part is "2" and not a slash. A folder that itself ends in a
// slash needs no such check.
bool within(const QString& path, const QString& folder)
{
    return path == folder || (path.startsWith(folder) && path.size() > folder.size() &&
                              (folder.endsWith(u'/') || path[folder.size()] == u'/'));
}

}  // namespace

// Checks twice: first the text of the path, then the real path once links are resolved, as a link
// inside the site may point elsewhere. `siteRoot` must already be a real path, or the second check
// would refuse folders that do lie inside.
std::optional<QString> inside(const QString& siteRoot, const QString& relativePath)
{
    if (relativePath.isEmpty()) return siteRoot;
    if (QDir::isAbsolutePath(relativePath) || relativePath.startsWith(u'~')) return std::nullopt;
    const std::optional<QString> clean = PostIndex::insideSite(relativePath);
    if (!clean) return std::nullopt;
    const QString joined = clean->isEmpty() ? siteRoot : siteRoot + u'/' + *clean;
    const QString real = QFileInfo(joined).canonicalFilePath();
    // The real path is empty when nothing exists there.
    if (real.isEmpty() || !within(real, siteRoot)) return std::nullopt;
    return real;
}

// Climbs from `folder` to the nearest parent with a ".git" entry and reads the ".gitmodules"
// beside it. The climb ends there even if that file is missing or unreadable, which gives an empty
// set.
QSet<QString> submodulePaths(const QString& folder)
{
    QString dir = QDir::cleanPath(folder);
    while (!dir.isEmpty() && dir != u"/") {
        // Only existence is tested, because ".git" is a plain file in submodules and linked work
        // trees.
        if (QFileInfo::exists(dir + QStringLiteral("/.git"))) {
            QFile file(dir + QStringLiteral("/.gitmodules"));
            if (!file.open(QIODevice::ReadOnly)) return {};
            const std::optional<TextFile> text = TextFile::decode(file.readAll());
            if (!text) return {};
            // Takes the value without surrounding blanks: "  path = themes/x " gives "themes/x".
            static const QRegularExpression pattern(QStringLiteral("^\\s*path\\s*=\\s*(.+?)\\s*$"),
                                                    QRegularExpression::UseUnicodePropertiesOption);
            QSet<QString> result;
            static const QRegularExpression breaks(QStringLiteral("\\r\\n|\\r|\\n"));
            for (const QString& line : text->text.split(breaks, Qt::SkipEmptyParts)) {
                const QRegularExpressionMatch match = pattern.match(line);
                if (!match.hasMatch()) continue;
                // The file holds paths relative to the work tree, so they are joined to its folder
                // to compare with absolute ones.
                result.insert(
                    withoutTrailingSlash(QDir::cleanPath(dir + u'/' + match.captured(1))));
            }
            return result;
        }
        dir = QFileInfo(dir).path();
    }
    return {};
}

bool isEmptyFolder(const QString& path)
{
    const QFileInfo info(path);
    // An unreadable folder would list as empty, so it is ruled out before listing.
    if (!info.isDir() || !info.isReadable()) return false;
    QDir dir(path);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Also true for a list with no entries at all.
    return std::ranges::all_of(entries, [](const QString& name) { return name == u".DS_Store"; });
}

// "/a/site/themes/x" with base "/a/site" gives "themes/x". A path equal to the base comes back
// whole, without its trailing slash.
QString relative(const QString& path, const QString& base)
{
    const QString p = withoutTrailingSlash(path);
    const QString b = withoutTrailingSlash(base);
    if (p.startsWith(b + u'/')) return p.sliced(b.size() + 1);
    return p;
}

// Collects candidate folders from the theme setting and from module replacements, then keeps those
// that exist inside the site and are empty.
std::optional<HugoReport::Hint> hint(const QString& site)
{
    const QString root = QFileInfo(site).canonicalFilePath();
    if (root.isEmpty()) return std::nullopt;
    // The same cache serves the merged configuration and the raw texts read below.
    SiteConfigCache files;
    const HugoConfig config = PostIndex::config(root, files).first;
    const QString themesDir = config.themesDir.value_or(QStringLiteral("themes"));

    struct Entry {
        QString name;
        QString path;
    };
    std::vector<Entry> entries;
    for (const QString& name : config.theme.value_or(QStringList()))
        entries.push_back({name, name});
    QStringList configFiles = HugoConfig::candidates();
    configFiles += HugoConfig::moduleFiles();
    for (const QString& name : configFiles) {
        const std::optional<QString> text = files.text(root, name);
        if (!text) continue;
        for (const QString& target : HugoConfig::replacementTargets(*text)) {
            entries.push_back(
                {PathOrder::lastComponent(withoutTrailingSlash(target)).toString(), target});
        }
    }

    const QSet<QString> submodules = submodulePaths(root);
    QSet<QString> seen;
    std::vector<HugoReport::Theme> empty;
    for (const Entry& entry : entries) {
        // A theme named by the configuration is looked up in the themes folder; a module
        // replacement names its folder itself. Both must stay inside the site folder.
        const std::optional<QString> folder =
            entry.path.startsWith(u'/')
                ? std::nullopt
                : inside(root, themesDir.isEmpty() ? entry.path : themesDir + u'/' + entry.path);
        // Two entries may resolve to one folder; it is reported once, under the name that came
        // first.
        if (!folder || seen.contains(*folder)) continue;
        seen.insert(*folder);
        if (!isEmptyFolder(*folder)) continue;
        const QString path = withoutTrailingSlash(*folder);
        // Submodule paths are written without resolving links; compare both forms.
        const QString written = QDir::cleanPath(
            root + u'/' + (themesDir.isEmpty() ? entry.path : themesDir + u'/' + entry.path));
        empty.push_back({entry.name, relative(path, root),
                         submodules.contains(path) || submodules.contains(written)});
    }
    return HugoReport::Hint::emptyThemes(empty);
}

// Lists a page at most once, at the first field that matches the key in any letter case. Files
// that can't be opened, decoded or parsed for front matter are passed over.
std::vector<HugoReport::Page> pages(const QString& key, const QString& site)
{
    const QString root = QFileInfo(site).canonicalFilePath();
    if (root.isEmpty()) return {};
    SiteConfigCache files;
    const HugoConfig config = PostIndex::config(root, files).first;
    const QString contentName = config.contentDir.value_or(QStringLiteral("content"));
    const std::optional<QString> content = inside(root, contentName);
    if (!content || !QFileInfo(*content).isDir()) return {};

    QStringList paths;
    QDirIterator it(*content, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileInfo().isSymLink()) continue;
        // Drops the content folder and its slash, leaving a path relative to it.
        paths.append(path.sliced(content->size() + 1));
    }
    // The directory iterator promises no order, so sorting is what makes the result ascending.
    std::sort(paths.begin(), paths.end(), PathOrder::less);

    std::vector<HugoReport::Page> result;
    for (const QString& path : paths) {
        const QString extension = QFileInfo(path).suffix().toLower();
        if (extension != u"md" && extension != u"markdown" && extension != u"html") continue;
        const QStringList pieces = path.split(u'/', Qt::SkipEmptyParts);
        // Tests every piece, so both ".draft.md" and "posts/.old/a.md" are left out.
        if (std::ranges::any_of(pieces, [](const QString& p) { return p.startsWith(u'.'); }))
            continue;
        QFile file(*content + u'/' + path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const std::optional<TextFile> text = TextFile::decode(file.readAll());
        if (!text) continue;
        const std::optional<FrontMatter> frontMatter =
            FrontMatter::make(MarkdownDocument::fromLines(TextLines(text->text).contents()));
        if (!frontMatter) continue;
        const auto field = std::ranges::find_if(frontMatter->fields, [&](const auto& f) {
            return f.key.compare(key, Qt::CaseInsensitive) == 0;
        });
        if (field == frontMatter->fields.end()) continue;
        // Field lines count from 0, reported ones from 1. The path uses the content folder as
        // configured, not its resolved form.
        result.push_back({contentName + u'/' + path, field->line + 1});
    }
    return result;
}

}  // namespace quorlen::HugoThemes
