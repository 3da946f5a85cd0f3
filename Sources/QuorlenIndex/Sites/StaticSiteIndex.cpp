/*
 * Detects Jekyll and Hexo sites from the marker names of each folder, and turns one such site with
 * its file records into the shared site record. `find` picks the outermost site folders, `config`
 * reads the first usable configuration file, and `site` fills the record's settings before it
 * passes each file record to `post`, which reads those settings back. A record that is no post of
 * the site is skipped, and the posts are sorted last. Apart from the cache a caller may pass to
 * `config`, nothing is kept between calls.
 */
#include "Sites/StaticSiteIndex.h"

#include "Paths/PathOrder.h"
#include "Projects/HealthCheck.h"
#include "Sites/BlogIndex.h"
#include "Sites/PostIndex.h"
#include "Sites/SiteRead.h"

#include <QStringTokenizer>

#include <algorithm>

namespace quorlen::StaticSiteIndex {

namespace {

QDateTime moment(double seconds)
{
    return storedMoment(seconds);
}

// An empty side adds no slash, so a site at the top of the watched folder gets "_posts", not
// "/_posts".
QString joined(QStringView a, QStringView b)
{
    if (a.isEmpty()) return b.toString();
    if (b.isEmpty()) return a.toString();
    return a.toString() + u'/' + b.toString();
}

QStringList components(QStringView path)
{
    QStringList result;
    for (QStringView piece : QStringTokenizer(path, u'/', Qt::SkipEmptyParts))
        result.append(piece.toString());
    return result;
}

QString withoutExtension(QStringView path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    // The dot must lie past the first character of the last component: "a/b.md" becomes "a/b",
    // while "a/.md" and "a.b/c" stay whole.
    return (dot > slash + 1 ? path.first(dot) : path).toString();
}

std::optional<QString> field(const std::optional<PostFacts>& facts, const QString& key)
{
    if (!facts || !facts->fields) return std::nullopt;
    const auto it = facts->fields->find(key);
    if (it == facts->fields->end()) return std::nullopt;
    return it->second;
}

std::optional<Post> post(const FileRecord& record, const HugoSite& site, StaticBlog::Kind kind,
                         const std::optional<QString>& permalink, const Calendar& calendar)
{
    // The slash at the end keeps "blog-old/x.md" out of the site "blog"; a site with an empty path
    // takes in every record of its root.
    const QString prefix = site.ref.path.isEmpty() ? QString() : site.ref.path + u'/';
    if (record.rootID != site.ref.root || !record.path.startsWith(prefix)) return std::nullopt;
    const QString relative = record.path.sliced(prefix.size());
    const bool hexo = kind == StaticBlog::Kind::hexo;
    const std::optional<StaticBlog::Place> place =
        StaticBlog::place(relative, kind, hexo ? QStringView(site.contentDir) : QStringView());
    if (!place) return std::nullopt;

    const std::optional<PostFacts>& facts = record.post;
    const QString fileName = PathOrder::lastComponent(record.path).toString();
    // A date in the front matter wins over one in the file name.
    std::optional<QString> dayText =
        facts && facts->date ? facts->date : StaticBlog::dayInName(fileName);
    const bool draftPlace = place->kind == StaticBlog::Place::Kind::draft;
    // An unset `published` does not make a draft; only an explicit false does.
    const bool isDraft = draftPlace || (facts && (facts->draft || facts->published == false));

    QStringList categories;
    if (!draftPlace) {
        categories = place->categories;
    } else if (!hexo) {
        const QStringList pieces = components(relative);
        // The folders above "_drafts" are the categories of a Jekyll draft: "news/_drafts/x.md"
        // gives "news", and an index of 0 gives none.
        const qsizetype drafts = pieces.indexOf(QStringLiteral("_drafts"));
        if (drafts > 0) categories = pieces.first(drafts);
    }

    QString slug;
    if (hexo) {
        // Hexo reads the name below the posts folder with the site's new-post name pattern;
        // a name that does not fit it is its own slug.
        const qsizetype posts = relative.lastIndexOf(u"/_posts/");
        // 8 is the length of "/_posts/": "source/_posts/a/b.md" has it at 6, so the slug is taken
        // from position 14 on, "a/b".
        slug = withoutExtension(posts < 0 ? QStringView(relative)
                                          : QStringView(relative).sliced(posts + 8));
        if (site.newPostName)
            if (auto title = StaticBlog::hexoTitle(relative, *site.newPostName)) slug = *title;
    } else {
        slug = StaticBlog::slug(fileName, StaticBlog::Kind::jekyll);
    }
    // A slug in the front matter replaces the one derived from the name, for both systems.
    if (auto given = field(facts, QStringLiteral("slug"))) slug = *given;

    QString pagePath;
    if (auto given = field(facts, QStringLiteral("permalink"))) {
        // A given permalink replaces the site's pattern. Leading slashes go and those at the end
        // shrink to one, so "/about//" becomes "about/".
        pagePath = QStringView(*given).trimmed().toString();
        while (pagePath.startsWith(u'/')) pagePath.remove(0, 1);
        while (pagePath.endsWith(u'/')) pagePath.chop(1);
        if (given->endsWith(u'/')) pagePath += u'/';
    } else {
        // Works on a copy, since `categories` must keep only what the place of the file gave: the
        // post's section is taken from it below.
        QStringList all = categories;
        if (!hexo && facts) {
            all << StaticBlog::frontMatterCategories(*facts);
        } else {
            if (auto category = field(facts, QStringLiteral("category"))) all.append(*category);
            if (auto more = field(facts, QStringLiteral("categories"))) all.append(*more);
        }
        // The page path needs a day even for an undated post, so the day of the file's
        // modification stands in.
        const QString pageDay = dayText ? *dayText : day(moment(record.mtime), calendar);
        pagePath = StaticBlog::pagePath(kind, permalink, slug, pageDay, all);
    }

    Post result;
    result.file = {record.rootID, record.path};
    result.title = facts && facts->title ? *facts->title : BlogIndex::title(record.path);
    // Day text that does not parse is treated like a missing one here: the post gets the start of
    // the day it was modified.
    std::optional<QDateTime> date = dayText ? HealthCheck::date(*dayText, calendar) : std::nullopt;
    result.date = date ? *date : calendar.startOfDay(moment(record.mtime));
    result.isDraft = isDraft;
    if (isDraft && facts) result.note = facts->workingNote(site.noteField);
    if (!categories.isEmpty()) result.section = categories.first();
    result.pagePath = pagePath;
    result.modified = moment(record.mtime);
    result.titleFocus = facts && facts->titleFocus.value_or(false);
    return result;
}

}  // namespace

std::vector<Found> find(const ProjectDetector::MarkerMap& markers, const ReadText& read)
{
    QStringList folders = markers.keys();
    // The sort makes the result follow path order, whatever order the map yields its keys in.
    std::sort(folders.begin(), folders.end(), PathOrder::less);
    const QString posts = QStringLiteral("_posts");

    std::vector<Found> found;
    for (const QString& folder : folders) {
        const QStringList& names = markers[folder];
        const QString prefix = folder.isEmpty() ? QString() : folder + u'/';
        QStringList present;
        for (const QString& config : StaticBlog::jekyllConfigs()) {
            if (names.contains(config)) present.append(config);
        }
        // Hexo folders must pass this test too, as their configuration name is looked up in
        // `present`.
        if (present.isEmpty()) continue;
        if (names.contains(QStringLiteral("package.json"))) {
            const std::optional<QString> package = read(prefix + QStringLiteral("package.json"));
            const bool hexoConfig = present.contains(QStringLiteral("_config.yml")) ||
                                    present.contains(QStringLiteral("_config.yaml"));
            // Hexo is tested first, and a match skips the Jekyll test, so that a folder with
            // "_posts" is not found twice.
            if (package && StaticBlog::isHexoPackage(*package) && hexoConfig) {
                found.push_back({folder, SiteSystem::hexo});
                continue;
            }
        }
        bool jekyll = names.contains(posts);
        for (auto it = markers.constBegin(); !jekyll && it != markers.constEnd(); ++it) {
            const QString& other = it.key();
            if (other == folder || !other.startsWith(prefix)) continue;
            const QStringView rest = QStringView(other).sliced(prefix.size());
            // Only direct subfolders without a leading underscore count: for the site "blog",
            // posts in "blog/news/_posts" make it Jekyll, those in "blog/a/b/_posts" or
            // "blog/_old/_posts" do not.
            if (rest.isEmpty() || rest.contains(u'/') || rest.startsWith(u'_')) continue;
            jekyll = it->contains(posts);
        }
        if (jekyll) found.push_back({folder, SiteSystem::jekyll});
    }

    std::vector<Found> outermost;
    for (const Found& site : found) {
        // Drops a site that lies below another one. The slash test tells "a/b", which is inside
        // "a", from "ab", which is not; a site with an empty path contains all others.
        const bool inner = std::ranges::any_of(found, [&](const Found& other) {
            if (&other == &site) return false;
            return other.path.isEmpty() ||
                   (site.path.startsWith(other.path) && site.path.size() > other.path.size() &&
                    site.path[other.path.size()] == u'/');
        });
        if (!inner) outermost.push_back(site);
    }
    return outermost;
}

std::pair<StaticBlog::Config, std::optional<QString>> config(const QString& site, SiteSystem system,
                                                             SiteConfigCache* cache)
{
    // Without a cache from the caller, this one lives for a single call and the file is read
    // afresh.
    SiteConfigCache own;
    SiteConfigCache& files = cache ? *cache : own;
    const QStringList& names =
        system == SiteSystem::hexo ? StaticBlog::hexoConfigs() : StaticBlog::jekyllConfigs();
    // The first name with readable text wins and nothing is merged; a file that cannot be read
    // lets the next name have its turn.
    for (const QString& name : names) {
        if (const std::optional<QString> text = files.text(site, name))
            return {StaticBlog::Config(*text), name};
    }
    return {StaticBlog::Config(), std::nullopt};
}

HugoSite site(const RootPath& ref, const QString& name, const std::optional<RootPath>& nestedIn,
              SiteSystem system, const StaticBlog::Config& config,
              const std::optional<QString>& configFile, const QString& noteField,
              const std::vector<FileRecord>& files, const Calendar& calendar)
{
    const bool hexo = system == SiteSystem::hexo;
    HugoSite result;
    result.ref = ref;
    result.name = name;
    result.nestedIn = nestedIn;
    result.configFile = configFile;
    result.noteField = noteField;
    // Any system other than Hexo is handled as Jekyll.
    result.system = hexo ? SiteSystem::hexo : SiteSystem::jekyll;
    // Must be set before the loop below: `post` reads `contentDir`, `newPostName` and `noteField`
    // from this record. For Jekyll it stays empty, which puts the posts folder straight below the
    // site.
    result.contentDir =
        hexo ? config.folder(QStringLiteral("source_dir"), QStringLiteral("source")) : QString();
    result.baseURL = config.address();
    result.outputDir = hexo ? config.folder(QStringLiteral("public_dir"), QStringLiteral("public"))
                            : config.folder(QStringLiteral("destination"), QStringLiteral("_site"));
    result.staticDir = hexo ? result.contentDir : QString();
    result.postAssets = hexo && config.flag(QStringLiteral("post_asset_folder"));
    if (hexo) result.newPostName = config[QStringLiteral("new_post_name")];
    const QString base = joined(ref.path, result.contentDir);
    result.draftsFolder = joined(base, u"_drafts");
    result.postsFolder = joined(base, u"_posts");
    result.permalink = config[QStringLiteral("permalink")];
    result.usesDraft = true;
    result.dateKey = QStringLiteral("date");

    const StaticBlog::Kind kind = hexo ? StaticBlog::Kind::hexo : StaticBlog::Kind::jekyll;
    for (const FileRecord& record : files) {
        if (auto made = post(record, result, kind, result.permalink, calendar))
            result.posts.push_back(std::move(*made));
    }
    // Posts that compare equal keep the order of their records.
    std::stable_sort(result.posts.begin(), result.posts.end(), PostIndex::newestFirst);
    return result;
}

QString day(const QDateTime& moment, const Calendar& calendar)
{
    const QDate date = calendar.day(moment);
    // A moment without a valid day gives a text of the same shape, so that callers get ten
    // characters here too.
    if (!date.isValid()) return QStringLiteral("0000-00-00");
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

}  // namespace quorlen::StaticSiteIndex
