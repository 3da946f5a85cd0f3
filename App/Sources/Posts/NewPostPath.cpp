/*
 * Builds a new post's path outwards in steps: contentPath places the slug in a section, sitePath
 * puts the content folder in front, and file puts the site's own path in front of that. sections
 * goes the other way and cuts the same two parts from the posts that exist. An empty part adds no
 * slash at any step.
 */
#include "Posts/NewPostPath.h"

using namespace Qt::StringLiterals;

namespace quorlen {

QString NewPostPath::contentFolder(QStringView contentDir)
{
    QStringView folder = contentDir.trimmed();
    // One prefix is cut, not both in turn: "./content/" becomes "content", while "/./content"
    // keeps its "./".
    if (folder.startsWith(u"./"))
        folder = folder.mid(2);
    else if (folder.startsWith(u'/'))
        folder = folder.mid(1);
    if (folder.endsWith(u'/')) folder.chop(1);
    // "./" and "/" are already empty by now; a bare "." is the one form left to turn into the site
    // folder.
    if (folder == u".") return {};
    return folder.toString();
}

QString NewPostPath::contentPath(QStringView title, QStringView section, bool bundle)
{
    QString slug = HugoNewPost::slug(title);
    if (slug.isEmpty()) slug = u"untitled"_s;
    return HugoNewPost::path(section, slug, bundle);
}

QString NewPostPath::sitePath(const HugoSite& site, QStringView contentPath)
{
    const QString folder = contentFolder(site.contentDir);
    if (folder.isEmpty()) return contentPath.toString();
    return folder + u'/' + contentPath.toString();
}

RootPath NewPostPath::file(const HugoSite& site, QStringView sitePath)
{
    if (site.ref.path.isEmpty()) return RootPath{site.ref.root, sitePath.toString()};
    return RootPath{site.ref.root, site.ref.path + u'/' + sitePath.toString()};
}

std::vector<HugoNewPost::Section> NewPostPath::sections(const HugoSite& site)
{
    // A site at "blog" with the folder "content" gives the prefix "blog/content/". The closing
    // slash keeps a neighbour such as "blog/content-old" out.
    QString prefix = site.ref.path.isEmpty() ? QString() : site.ref.path + u'/';
    if (const QString folder = contentFolder(site.contentDir); !folder.isEmpty())
        prefix += folder + u'/';
    QStringList paths;
    paths.reserve(qsizetype(site.posts.size()));
    for (const Post& post : site.posts)
        if (post.file.path.startsWith(prefix)) paths << post.file.path.mid(prefix.size());
    std::vector<HugoNewPost::Section> found = HugoNewPost::sections(paths);
    // The result has at least one section, so a caller may take its last one without asking.
    if (found.empty()) found.push_back(HugoNewPost::Section{u"posts"_s, false});
    return found;
}

HugoNewPost::Layout NewPostPath::layout(const HugoSite& site,
                                        const Preferences::RootPathStrings& layouts)
{
    const auto stored = layouts.constFind(site.ref);
    if (stored == layouts.constEnd()) return HugoNewPost::Layout::matchSection;
    if (*stored == u"folders") return HugoNewPost::Layout::folders;
    if (*stored == u"singleFiles") return HugoNewPost::Layout::singleFiles;
    return HugoNewPost::Layout::matchSection;
}

bool NewPostPath::bundles(HugoNewPost::Layout layout, const HugoNewPost::Section& section)
{
    switch (layout) {
        case HugoNewPost::Layout::folders:
            return true;
        case HugoNewPost::Layout::singleFiles:
            return false;
        case HugoNewPost::Layout::matchSection:
            break;
    }
    return section.bundles;
}

}  // namespace quorlen
