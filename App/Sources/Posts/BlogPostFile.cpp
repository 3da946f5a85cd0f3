/*
 * Decides the path and the first text of a new post from what is known about the site. A site with
 * a usable drafts folder gets a plain stem as the file name; the rest take their folder from the
 * first listed post, or from the site itself when it has none. The text is picked separately by
 * site system, so the drafts folder plays no part in it.
 */
#include "Posts/BlogPostFile.h"

#include "Sites/Astro.h"
#include "Sites/MarkdownBlog.h"
#include "Sites/StaticBlog.h"

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

bool hasDrafts(const HugoSite& site)
{
    return site.draftsFolder &&
           (site.system == SiteSystem::jekyll || site.system == SiteSystem::hexo ||
            site.system == SiteSystem::astro);
}

QString folderOf(QStringView path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash).toString();
}

QString joined(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? name : folder + u'/' + name;
}

}  // namespace

bool BlogPostFile::isBundle(QStringView path)
{
    // Without a slash lastIndexOf gives -1 and the whole path is the name; such a top-level index
    // file is no bundle, having no folder of its own.
    const QString name = path.mid(path.lastIndexOf(u'/') + 1).toString().toLower();
    return path.contains(u'/') && (name == u"index.md" || name == u"index.markdown");
}

RootPath BlogPostFile::of(QStringView title, const HugoSite& site, QStringView day)
{
    if (hasDrafts(site)) {
        QString stem = StaticBlog::fileStem(title);
        if (stem.isEmpty()) stem = u"untitled"_s;
        // Used as a path from the root, without site.ref.path in front; trailing slashes go so
        // that joined doesn't double them.
        QString drafts = *site.draftsFolder;
        while (drafts.endsWith(u'/')) drafts.chop(1);
        return RootPath{site.ref.root, joined(drafts, stem + u".md"_s)};
    }
    QString folder = site.ref.path;
    if (!site.posts.empty()) {
        const QString& newest = site.posts.front().file.path;
        folder = folderOf(newest);
        // A bundle's folder belongs to that one post, so go one level up: "blog/hello/index.md"
        // gives "blog/hello" and then "blog".
        if (isBundle(newest)) folder = folderOf(folder);
    }
    return RootPath{site.ref.root,
                    joined(folder, MarkdownBlog::fileName(title, day, site.namedDays))};
}

QString BlogPostFile::text(QStringView title, const HugoSite& site,
                           const std::optional<QString>& newest,
                           const std::optional<QString>& scaffold, QStringView day, QStringView now)
{
    switch (site.system) {
        case SiteSystem::jekyll:
            return StaticBlog::newDraft(title, StaticBlog::Kind::jekyll, std::nullopt, now);
        case SiteSystem::hexo:
            return StaticBlog::newDraft(title, StaticBlog::Kind::hexo, scaffold, now);
        case SiteSystem::astro:
            return Astro::newPost(title, newest, day, site.dateKey, site.usesDraft);
        default:
            return MarkdownBlog::draft(title, newest, site.usesPublished);
    }
}

}  // namespace quorlen
