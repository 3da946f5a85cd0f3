/*
 * Works out what the Posts tab lists and where posts move, from its arguments alone, with no state
 * kept between calls. `ordered` turns a snapshot's sites into pointers, the visibility functions
 * filter those through `isShown`, and the search functions then choose posts from the sites that
 * are left. Moving a post and composing a preview command only yield a path or a text; nothing is
 * written or run here.
 */
#include "Posts/PostsRules.h"

#include "Model/SearchQuery.h"
#include "Projects/ProjectInfo.h"
#include "Sites/Astro.h"
#include "Sites/Eleventy.h"
#include "Sites/HugoServer.h"
#include "Sites/StaticBlog.h"
#include "TaskList/ClearFinished.h"

#include <QDir>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen::PostsRules {

namespace {

// Whether a site lying directly in this one has posts but is not shown. Only an exact `nestedIn`
// counts, so a site nested two levels down is on offer from its own parent.
bool hasNestedOnOffer(const HugoSite& site, const Sites& sites, const KeyOf& keyOf,
                      const ShownChoices& choices)
{
    return std::ranges::any_of(sites, [&](const HugoSite* other) {
        return other->nestedIn && *other->nestedIn == site.ref &&
               other->system != SiteSystem::markdown && !other->posts.empty() &&
               !isShown(*other, keyOf(*other), choices);
    });
}

// The path cleaned of "." and ".." parts; none when it climbs above its start.
std::optional<QString> cleaned(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    // cleanPath folds inner ".." parts, so a climb can only be left at the front: "a/../../b"
    // becomes "../b". Testing for "../" with its slash lets a name such as "..notes" pass.
    if (clean == u".."_s || clean.startsWith(u"../"_s) || clean.startsWith(u'/'))
        return std::nullopt;
    return clean == u"."_s ? QString() : clean;
}

// The slash is part of the test, so "blog2/a.md" does not count as inside "blog". An empty folder
// is the root and holds every path.
bool inside(const QString& path, const QString& folder)
{
    return folder.isEmpty() || path.startsWith(folder + u'/');
}

}  // namespace

// The result points into `sites`, which must outlive it and must not be changed meanwhile.
Sites ordered(const std::vector<HugoSite>& sites)
{
    Sites pointers;
    pointers.reserve(sites.size());
    for (const HugoSite& site : sites) pointers.push_back(&site);
    std::ranges::stable_sort(pointers, [](const HugoSite* a, const HugoSite* b) {
        return ProjectInfo::nameOrder(a->name, b->name);
    });
    return pointers;
}

bool isShown(const HugoSite& site, const QString& key, const ShownChoices& choices)
{
    if (site.isChosen()) return !choices.hidden.contains(key);
    if (!site.nestedIn) {
        // With `postsForSites` off, a top-level site that is no blog has to be in `shown`, just
        // like a nested one.
        if (choices.postsForSites) return !choices.hidden.contains(key);
        return choices.shown.contains(key);
    }
    return choices.shown.contains(key);
}

bool hidesByKey(const HugoSite& site)
{
    return !site.nestedIn || site.isChosen();
}

Sites shownSites(const Sites& sites, const KeyOf& keyOf, const ShownChoices& choices)
{
    Sites kept;
    for (const HugoSite* site : sites)
        if (!site->posts.empty() && isShown(*site, keyOf(*site), choices)) kept.push_back(site);
    return kept;
}

Sites hiddenSites(const Sites& sites, const KeyOf& keyOf, const ShownChoices& choices)
{
    Sites kept;
    for (const HugoSite* site : sites) {
        if (site->posts.empty() || isShown(*site, keyOf(*site), choices)) continue;
        // A nested site that is no blog is offered under its parent instead.
        if (site->nestedIn && !site->isChosen()) continue;
        kept.push_back(site);
    }
    return kept;
}

Sites scopeSites(const Sites& sites, const KeyOf& keyOf, const ShownChoices& choices)
{
    Sites kept;
    for (const HugoSite* site : sites) {
        if (!isShown(*site, keyOf(*site), choices)) continue;
        // A shown site with no posts of its own stays in the scopes as long as a nested site can
        // still be turned on below it.
        if (!site->posts.empty() || hasNestedOnOffer(*site, sites, keyOf, choices))
            kept.push_back(site);
    }
    return kept;
}

QStringList uniqueNames(const Sites& sites)
{
    QStringList names;
    QSet<QString> taken;
    for (const HugoSite* site : sites) {
        QString name = site->name;
        // Each candidate is checked against all names given so far, suffixed ones included:
        // "Blog", "Blog", "Blog 2" become "Blog", "Blog 2", "Blog 2 2".
        for (int number = 2; taken.contains(name); ++number)
            name = site->name + u' ' + QString::number(number);
        taken.insert(name);
        names << name;
    }
    return names;
}

std::vector<Post> matching(const std::vector<Post>& posts, QStringView query)
{
    const SearchQuery search(query);
    if (search.isEmpty()) return posts;
    std::vector<Post> kept;
    for (const Post& post : posts) {
        QStringList fields{post.title};
        if (post.section) fields << *post.section;
        if (post.note) fields << *post.note;
        if (search.matches(fields)) kept.push_back(post);
    }
    return kept;
}

std::vector<WrittenDoc> matching(const std::vector<WrittenDoc>& docs, QStringView query)
{
    const SearchQuery search(query);
    if (search.isEmpty()) return docs;
    std::vector<WrittenDoc> kept;
    for (const WrittenDoc& doc : docs) {
        QStringList fields{doc.title};
        if (doc.note) fields << *doc.note;
        if (search.matches(fields)) kept.push_back(doc);
    }
    return kept;
}

// Must take in the same fields as `matching` over plain posts, or kept texts and fresh ones would
// find different posts.
SearchQuery::Haystack haystack(const Post& post)
{
    QStringList fields{post.title};
    if (post.section) fields << *post.section;
    if (post.note) fields << *post.note;
    return SearchQuery::haystack(fields);
}

std::vector<Post> matching(const HugoSite& site, const SearchQuery& query,
                           const HaystacksOf& haystacksOf)
{
    if (query.isEmpty()) return site.posts;
    const std::vector<SearchQuery::Haystack>& haystacks = haystacksOf(site);
    std::vector<Post> kept;
    // Texts and posts are paired by index, so there must be a text for each post, and the returned
    // reference must stay valid through the loop.
    for (size_t at = 0; at < site.posts.size(); ++at)
        if (query.matches(haystacks[at])) kept.push_back(site.posts[at]);
    return kept;
}

std::vector<Post> allSitesPosts(const Sites& shown, QStringView query,
                                const HaystacksOf& haystacksOf)
{
    std::vector<Post> posts;
    const SearchQuery search(query);
    for (const HugoSite* site : shown) {
        if (!query.isEmpty()) {
            std::ranges::copy(
                haystacksOf ? matching(*site, search, haystacksOf) : matching(site->posts, query),
                std::back_inserter(posts));
            continue;
        }
        int published = 0;
        // Two passes put all of a site's drafts ahead of its published posts.
        for (const Post& post : site->posts)
            if (post.isDraft) posts.push_back(post);
        for (const Post& post : site->posts) {
            if (post.isDraft) continue;
            // Nothing is sorted here: the first three published posts in the site's own order are
            // taken, and the fourth ends the loop.
            if (++published > 3) break;
            posts.push_back(post);
        }
    }
    return posts;
}

bool inDrafts(const Post& post, const HugoSite& site)
{
    if (site.system == SiteSystem::hexo)
        return site.draftsFolder && post.file.path.startsWith(*site.draftsFolder + u'/');
    // Any folder of the path named "_drafts" holds drafts, however deep the post lies below it.
    QStringList folders = post.file.path.split(u'/');
    // The file's own name is dropped, so that a file called "_drafts" does not make its post a
    // draft.
    folders.removeLast();
    return folders.contains(u"_drafts"_s);
}

// A published post heads for the drafts, a draft lying in the drafts heads for the posts, and a
// draft lying elsewhere has no move.
std::expected<std::optional<RootPath>, QString> moved(const Post& post, const HugoSite& site,
                                                      QStringView day)
{
    const bool jekyll = site.system == SiteSystem::jekyll;
    if ((!jekyll && site.system != SiteSystem::hexo) || !site.draftsFolder || !site.postsFolder)
        return std::nullopt;
    const auto kind = jekyll ? StaticBlog::Kind::jekyll : StaticBlog::Kind::hexo;
    const QString name = post.file.path.section(u'/', -1);
    // Only Jekyll looks for a counterpart of the post's present folder; where there is none, the
    // site's configured folder is used.
    const std::optional<QString> swapped =
        jekyll ? StaticBlog::swappedFolder(post.file.path) : std::nullopt;
    QString destination;
    if (!post.isDraft) {
        destination =
            swapped.value_or(*site.draftsFolder) + u'/' + StaticBlog::draftName(name, kind);
    } else if (inDrafts(post, site)) {
        const auto published = StaticBlog::publishedName(name, kind, day, site.newPostName);
        // No published name could be formed, so the refusal carries the site's name pattern, or
        // the file name where the site has none.
        if (!published) return std::unexpected(site.newPostName.value_or(name));
        destination = swapped.value_or(*site.postsFolder) + u'/' + *published;
    } else {
        return std::nullopt;
    }
    const std::optional<QString> clean = cleaned(destination);
    // For a site at "blog", "blog/../other/a.md" cleans to "other/a.md" and is refused. The
    // refusal carries the path as it was before cleaning.
    if (!clean || !inside(*clean, site.ref.path)) return std::unexpected(destination);
    return RootPath{post.file.root, *clean};
}

QDateTime rollOff(const QDateTime& modified, const Calendar& calendar)
{
    return clears(ClearFinished::nextDay, modified, calendar);
}

QHash<QString, double> squashing(QHash<QString, double> squashed, const QString& key,
                                 double changed)
{
    // A key already present only gets its new time, so the count does not grow; a 21st key pushes
    // one out, which is the new one itself if its time is the oldest.
    squashed.insert(key, changed);
    while (squashed.size() > squashedLimit) {
        auto oldest = squashed.begin();
        for (auto at = squashed.begin(); at != squashed.end(); ++at)
            if (at.value() < oldest.value() ||
                (at.value() == oldest.value() && at.key() < oldest.key()))
                oldest = at;
        squashed.erase(oldest);
    }
    return squashed;
}

QString quoted(QStringView word)
{
    // An empty word is not bare: it becomes '' and so still reaches the command as an argument.
    // Letters beyond ASCII are quoted too.
    const bool bare = !word.isEmpty() && std::ranges::all_of(word, [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               c == u'.' || c == u'_' || c == u',' || c == u'/' || c == u'-';
    });
    if (bare) return word.toString();
    QString inner = word.toString();
    // A quote cannot be escaped within single quotes, so it closes them, adds an escaped quote and
    // opens them again: it's becomes 'it'\''s'.
    inner.replace(u"'"_s, u"'\\''"_s);
    return u'\'' + inner + u'\'';
}

QString defaultPreviewCommand(const HugoSite& site, bool hasGemfile,
                              const std::optional<QString>& shared)
{
    switch (site.system) {
        case SiteSystem::jekyll:
            return StaticBlog::previewCommand(StaticBlog::Kind::jekyll, hasGemfile);
        case SiteSystem::hexo:
            return StaticBlog::previewCommand(StaticBlog::Kind::hexo, hasGemfile);
        case SiteSystem::eleventy:
            return Eleventy::previewCommand.toString();
        case SiteSystem::astro:
            return Astro::previewCommand.toString();
        case SiteSystem::hugo:
        case SiteSystem::markdown:
            break;
    }
    // Only Hugo and plain Markdown sites get here, so the shared command never replaces that of
    // another system.
    return shared.value_or(HugoServer::defaultCommand());
}

QString previewConfigCommand(QStringView config, QStringView preview)
{
    // Both paths are quoted as one word, since Hugo takes a comma-separated list: a.toml and
    // b.toml give a.toml,b.toml, and a space in either puts quotes around the whole pair.
    return HugoServer::defaultCommand() + u" --config "_s +
           quoted(config.toString() + u',' + preview.toString());
}

}  // namespace quorlen::PostsRules
