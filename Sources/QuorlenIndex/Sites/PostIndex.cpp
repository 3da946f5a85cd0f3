/*
 * Turns a Hugo site's configuration and file records into a `HugoSite` with sorted posts. `config`
 * merges the configuration files found on disk; `site` then takes the merged result, narrows the
 * index to the content folder, builds a post from each record that qualifies and sorts them. Post
 * details come from facts already stored in the records, so no content file is opened here.
 */
#include "Sites/PostIndex.h"

#include "Projects/HealthCheck.h"
#include "Projects/StandardOrder.h"
#include "Scan/FileStat.h"
#include "Sites/HugoContent.h"
#include "Sites/SiteRead.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <QUrl>

#include <algorithm>

namespace quorlen::PostIndex {

namespace {

// Patterns from a site's configuration run with a match limit, so a pattern that backtracks
// without end fails the match (which counts as no match) instead of stalling the engine.
const QString kMatchLimit = QStringLiteral("(*LIMIT_MATCH=200000)");

// Patterns that don't compile are dropped and the rest still apply; no setting gives an empty
// list.
std::vector<QRegularExpression> compile(const std::optional<QStringList>& patterns)
{
    std::vector<QRegularExpression> result;
    if (!patterns) return result;
    for (const QString& pattern : *patterns) {
        // The limit has to stand at the very start of the pattern, where the regex engine looks
        // for such options.
        QRegularExpression expression(kMatchLimit + pattern,
                                      QRegularExpression::UseUnicodePropertiesOption);
        if (expression.isValid()) result.push_back(std::move(expression));
    }
    return result;
}

// None both when the record has no fields and when the key is absent.
std::optional<QString> field(const PostFacts& facts, const QString& key)
{
    if (!facts.fields) return std::nullopt;
    const auto it = facts.fields->find(key);
    if (it == facts.fields->end()) return std::nullopt;
    return it->second;
}

}  // namespace

// Dated posts come before undated ones, later dates before earlier. Equal dates, or two missing
// ones, fall back to the title. Sorting relies on this being a strict order, so equal posts must
// give false both ways.
bool newestFirst(const Post& a, const Post& b)
{
    if (!a.date && b.date) return false;
    if (a.date && !b.date) return true;
    if (a.date && b.date && *a.date != *b.date) return *a.date > *b.date;
    return StandardOrder::less(a.title, b.title);
}

// Goes through the candidate names in order and merges each readable file into the result so far.
// The returned name is the first file found, even when later ones add settings; it is none when
// there are none.
std::pair<HugoConfig, std::optional<QString>> config(const QString& site, SiteConfigCache& cache)
{
    HugoConfig merged;
    std::optional<QString> file;
    // Most sites have no configuration folder: one look spares the eight names inside it.
    static const QString configFolder = QStringLiteral("config/_default/");
    const std::optional<FileStat> folder = FileStat::of(site + QLatin1Char('/') + configFolder);
    const bool hasConfigFolder = folder && folder->kind == FileStat::Kind::directory;
    for (const QString& name : HugoConfig::candidates()) {
        if (!hasConfigFolder && name.startsWith(configFolder)) continue;
        const std::optional<QString> text = cache.text(site, name);
        if (!text) continue;
        merged = merged.merged(HugoConfig::parse(*text, name));
        if (!file) file = name;
    }
    return {merged, file};
}

std::pair<HugoConfig, std::optional<QString>> config(const QString& site)
{
    SiteConfigCache once;
    return config(site, once);
}

// Works on the text alone and doesn't look at links or the disk. "a/./b/../c" gives "a/c", while
// "a/../../b" gives none because the second ".." has nothing left to remove. Empty pieces are
// skipped, so "/content/" gives "content", and "." gives an empty string, meaning the site folder
// itself.
std::optional<QString> insideSite(QStringView configured)
{
    QStringList kept;
    for (QStringView piece : configured.split(u'/', Qt::SkipEmptyParts)) {
        if (piece == u".") continue;
        if (piece == u"..") {
            if (kept.isEmpty()) return std::nullopt;
            kept.removeLast();
            continue;
        }
        kept.append(piece.toString());
    }
    return kept.join(QLatin1Char('/'));
}

// The posts copy what they need from the records, so the result doesn't depend on the index
// afterwards.
HugoSite site(const RootPath& ref, const QString& name, const std::optional<RootPath>& nestedIn,
              const HugoConfig& config, const std::optional<QString>& configFile,
              const QString& noteField, const FileIndex& files, const AbsolutePath& absolute,
              const Calendar& calendar)
{
    static const QString defaultContent = QStringLiteral("content");
    static const PostFacts noFacts;
    HugoSite result;
    result.ref = ref;
    result.name = name;
    result.nestedIn = nestedIn;
    result.configFile = configFile;
    result.noteField = noteField;

    QString contentDir = defaultContent;
    if (config.contentDir) {
        const std::optional<QString> inside = insideSite(*config.contentDir);
        if (!inside) {
            result.problems.append(
                QStringLiteral("contentDir \"%1\" leads outside the site folder, so \"content\" "
                               "is used.")
                    .arg(*config.contentDir));
        } else if (!inside->isEmpty()) {
            // An empty result, as from ".", keeps the default: an empty name here would put a
            // double slash into the prefix below.
            contentDir = *inside;
        }
    }
    result.contentDir = contentDir;

    // A site at "blog" gives "blog/content/", one at the top of the watched folder "content/". The
    // closing slash keeps a neighbour such as "content-old" out.
    const QString prefix = (ref.path.isEmpty() ? QString() : ref.path + QLatin1Char('/')) +
                           contentDir + QLatin1Char('/');
    const std::vector<QRegularExpression> ignores = compile(config.ignoreFiles);
    // Posts often share a day: each day text is read once.
    QHash<QString, std::optional<QDateTime>> dates;

    for (const FileRecord* record : files.withPrefix(ref.root, prefix)) {
        const QStringView inside = QStringView(record->path).sliced(prefix.size());
        if (!HugoContent::isPost(inside)) continue;
        if (!ignores.empty()) {
            // Ignore patterns are matched against the absolute path when a resolver was passed,
            // else against the path relative to the watched folder.
            const QString path = absolute ? absolute(record->path) : record->path;
            const bool ignored = std::any_of(
                ignores.begin(), ignores.end(),
                [&](const QRegularExpression& re) { return re.match(path).hasMatch(); });
            if (ignored) continue;
        }
        // A record without facts still becomes a post, titled from its path.
        const PostFacts& facts = record->post ? *record->post : noFacts;
        Post post;
        post.file = RootPath{record->rootID, record->path};
        post.title = facts.title ? *facts.title : HugoContent::fallbackTitle(inside);
        if (facts.date) {
            // The result is stored even when it is none, so a day text that can't be read isn't
            // tried again either.
            auto known = dates.constFind(*facts.date);
            if (known == dates.constEnd())
                known = dates.insert(*facts.date, HealthCheck::date(*facts.date, calendar));
            post.date = *known;
        }
        post.isDraft = facts.draft;
        if (post.isDraft) post.note = facts.workingNote(noteField);
        post.section = HugoContent::section(inside);
        post.pagePath = HugoContent::pagePath(inside, field(facts, QStringLiteral("slug")),
                                              field(facts, QStringLiteral("url")));
        if (const QDateTime modified = storedMoment(record->mtime); modified.isValid())
            post.modified = modified;
        post.titleFocus = facts.titleFocus.value_or(false);
        result.posts.push_back(std::move(post));
    }
    // Records arrive in path order and the sort is stable, so posts with the same date and title
    // stay in path order.
    std::stable_sort(result.posts.begin(), result.posts.end(), newestFirst);

    // Kept only if it parses strictly and has a scheme beginning with "http"; a value such as
    // "/blog/" leaves the address unset.
    if (config.baseURL) {
        const QUrl url(*config.baseURL, QUrl::StrictMode);
        if (url.isValid() && url.scheme().startsWith(u"http")) result.baseURL = url;
    }
    return result;
}

HugoSite site(const RootPath& ref, const QString& name, const std::optional<RootPath>& nestedIn,
              const HugoConfig& config, const std::optional<QString>& configFile,
              const QString& noteField, const std::vector<FileRecord>& files,
              const AbsolutePath& absolute, const Calendar& calendar)
{
    // The temporary index lives until the inner call returns, which is long enough. It groups and
    // sorts the records on each call, so a caller with several sites should build one index and
    // use the other overload.
    return site(ref, name, nestedIn, config, configFile, noteField, FileIndex(files), absolute,
                calendar);
}

}  // namespace quorlen::PostIndex
