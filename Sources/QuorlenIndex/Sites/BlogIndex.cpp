#include "Sites/BlogIndex.h"

#include "Paths/PathOrder.h"
#include "Projects/HealthCheck.h"
#include "Projects/Writing.h"
#include "Sites/MarkdownBlog.h"
#include "Sites/PostIndex.h"
#include "Sites/SiteRead.h"
#include "Store/FileFactsCoding.h"

#include <QTimeZone>

#include <algorithm>
#include <map>

namespace quorlen::BlogIndex {

namespace {

bool isMarkdown(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0) return false;
    const QStringView extension = name.sliced(dot + 1);
    return extension.compare(u"md", Qt::CaseInsensitive) == 0 ||
           extension.compare(u"markdown", Qt::CaseInsensitive) == 0;
}

bool isYearFolder(QStringView name)
{
    return name.size() == 4 &&
           std::all_of(name.begin(), name.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The records of a watched folder that may count toward `folder`: files under it, or all of
// the watched folder's files for the watched folder itself.
std::span<const FileRecord* const> near(const FileIndex& files, const RootPath& folder)
{
    if (folder.path.isEmpty()) return files.in(folder.root);
    return files.withPrefix(folder.root, folder.path + QLatin1Char('/'));
}

QDateTime moment(double seconds)
{
    return storedMoment(seconds);
}

}  // namespace

const QSet<QString>& leftOut()
{
    static const QSet<QString> names{QStringLiteral("test"),         QStringLiteral("tests"),
                                     QStringLiteral("testdata"),     QStringLiteral("fixtures"),
                                     QStringLiteral("node_modules"), QStringLiteral("exampleSite")};
    return names;
}

namespace {

// Whether the file at `path` may be a post: a Markdown file that is no readme or index, nor
// one of the files kept out of writing.
bool mayBePost(QStringView path)
{
    const QStringView name = PathOrder::lastComponent(path);
    if (!isMarkdown(name)) return false;
    if (Writing::isLeftOut(path)) return false;
    for (QStringView never : {u"readme.md", u"index.md", u"_index.md", u"readme.markdown"})
        if (name.compare(never, Qt::CaseInsensitive) == 0) return false;
    return true;
}

// The folder that the posts in `parent` count toward: a year folder's own folder.
QStringView blogOf(QStringView parent)
{
    if (isYearFolder(PathOrder::lastComponent(parent)) && !parent.isEmpty())
        return PathOrder::parent(parent);
    return parent;
}

}  // namespace

std::optional<QString> folder(QStringView path)
{
    if (!mayBePost(path)) return std::nullopt;
    return blogOf(PathOrder::parent(path)).toString();
}

bool isLeftOut(QStringView path)
{
    const QSet<QString>& names = leftOut();
    for (QStringView piece : path.split(u'/', Qt::SkipEmptyParts)) {
        const QString text = piece.toString();
        if (names.contains(text) || names.contains(text.toLower())) return true;
    }
    return false;
}

std::vector<BlogSuggestion> candidates(const FileIndex& files, const QString& root,
                                       const std::vector<RootPath>& sites)
{
    // Files inside a site never count. The records are in path order, so each site's files
    // are one run of them; those runs are skipped without testing every record against every
    // site.
    const std::span<const FileRecord* const> all = files.in(root);
    std::vector<std::pair<size_t, size_t>> skipped;
    for (const RootPath& site : sites) {
        if (site.root != root) continue;
        if (site.path.isEmpty()) return {};
        const auto run = files.withPrefix(root, site.path + QLatin1Char('/'));
        if (run.empty()) continue;
        const size_t first = size_t(run.data() - all.data());
        skipped.emplace_back(first, first + run.size());
    }
    std::sort(skipped.begin(), skipped.end());

    struct Counts {
        qint64 files = 0;
        qint64 dated = 0;
    };
    std::map<QString, Counts> counts;
    // The records come in path order, so the files of one folder follow each other: which
    // blog folder they count toward, and whether it is left out, is worked out once for them.
    QStringView lastParent;
    bool haveLast = false;
    Counts* lastCounts = nullptr;  // null when the folder is left out
    auto nextSkip = skipped.begin();
    for (size_t i = 0; i < all.size(); ++i) {
        while (nextSkip != skipped.end() && nextSkip->second <= i) ++nextSkip;
        if (nextSkip != skipped.end() && nextSkip->first <= i) {
            i = nextSkip->second - 1;
            continue;
        }
        const FileRecord* record = all[i];
        if (!mayBePost(record->path)) continue;
        const QStringView parent = PathOrder::parent(record->path);
        if (!haveLast || parent != lastParent) {
            haveLast = true;
            lastParent = parent;
            const QString blog = blogOf(parent).toString();
            lastCounts = isLeftOut(blog) ? nullptr : &counts[blog];
        }
        if (!lastCounts) continue;
        ++lastCounts->files;
        // A day in the name is read before the post's facts are unpacked.
        if (MarkdownBlog::namedDay(record->path) ||
            (record->post && FileFactsCoding::postHasDate(record->post.bytes())))
            ++lastCounts->dated;
    }

    std::vector<BlogSuggestion> result;
    for (const auto& [path, entry] : counts)
        if (entry.files >= 3 && 2 * entry.dated > entry.files)
            result.push_back(BlogSuggestion{RootPath{root, path}, entry.files, entry.dated, false});
    std::stable_sort(
        result.begin(), result.end(),
        [](const BlogSuggestion& a, const BlogSuggestion& b) { return a.folder < b.folder; });
    return result;
}

std::vector<BlogSuggestion> candidates(const std::vector<FileRecord>& files, const QString& root,
                                       const std::vector<RootPath>& sites)
{
    return candidates(FileIndex(files), root, sites);
}

HugoSite site(const RootPath& blog, const QString& name, const std::optional<RootPath>& nestedIn,
              const FileIndex& files, const Calendar& calendar)
{
    HugoSite result;
    result.ref = blog;
    result.name = name;
    result.nestedIn = nestedIn;
    result.system = SiteSystem::markdown;

    qint64 withFacts = 0;
    qint64 withPublished = 0;
    QStringList paths;
    // Posts often share a day: each day text is read once.
    QHash<QString, std::optional<QDateTime>> dates;
    for (const FileRecord* record : near(files, blog)) {
        const std::optional<QString> owner = folder(record->path);
        if (!owner || *owner != blog.path) continue;
        paths.append(record->path);
        const std::optional<PostFacts>& facts = record->post;
        const std::optional<NoteFacts>& noteFacts = record->note;
        if (facts) {
            ++withFacts;
            if (facts->published) ++withPublished;
        }

        Post post;
        post.file = RootPath{record->rootID, record->path};
        post.isDraft = (facts && (facts->draft || facts->published == false)) ||
                       (noteFacts && noteFacts->draftTag.value_or(false));
        const std::optional<QString> day =
            facts && facts->date ? facts->date : MarkdownBlog::namedDay(record->path);
        std::optional<QDateTime> date;
        if (day) {
            auto known = dates.constFind(*day);
            if (known == dates.constEnd())
                known = dates.insert(*day, HealthCheck::date(*day, calendar));
            date = *known;
        }
        if (!date) date = calendar.startOfDay(moment(record->mtime));
        post.date = date;
        if (facts && facts->title)
            post.title = *facts->title;
        else if (noteFacts && noteFacts->title)
            post.title = *noteFacts->title;
        else
            post.title = title(record->path);
        if (post.isDraft) {
            if (facts && facts->note)
                post.note = facts->note;
            else if (noteFacts)
                post.note = noteFacts->note;
        }
        post.modified = moment(record->mtime);
        post.titleFocus = facts && facts->titleFocus.value_or(false);
        result.posts.push_back(std::move(post));
    }
    std::stable_sort(result.posts.begin(), result.posts.end(), PostIndex::newestFirst);
    result.usesPublished = withFacts < 2 * withPublished;
    result.namedDays = MarkdownBlog::usesNamedDays(paths);
    return result;
}

HugoSite site(const RootPath& blog, const QString& name, const std::optional<RootPath>& nestedIn,
              const std::vector<FileRecord>& files, const Calendar& calendar)
{
    return site(blog, name, nestedIn, FileIndex(files), calendar);
}

QString title(QStringView path)
{
    QString name = PathOrder::lastComponent(path).toString();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0) name.truncate(dot);
    if (MarkdownBlog::namedDay(name + QStringLiteral(".md"))) name.remove(0, 11);
    QString spaced = name;
    spaced.replace(u'-', u' ').replace(u'_', u' ');
    qsizetype from = 0;
    qsizetype to = spaced.size();
    while (from < to && (spaced[from] == u' ' || spaced[from] == u'\t')) ++from;
    while (to > from && (spaced[to - 1] == u' ' || spaced[to - 1] == u'\t')) --to;
    spaced = spaced.sliced(from, to - from);
    if (spaced.isEmpty()) return name;
    // The full upper-case mapping of the first character, which may be longer than one.
    const qsizetype firstLength = spaced[0].isHighSurrogate() && spaced.size() > 1 ? 2 : 1;
    return spaced.first(firstLength).toUpper() + spaced.sliced(firstLength);
}

std::optional<RootPath> blogFolder(const RootPath& file)
{
    const std::optional<QString> path = folder(file.path);
    if (!path) return std::nullopt;
    return RootPath{file.root, *path};
}

}  // namespace quorlen::BlogIndex
