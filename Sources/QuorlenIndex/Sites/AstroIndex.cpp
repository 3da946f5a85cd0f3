/*
 * Finds the Astro projects of one watched folder and turns a content collection into a site record
 * with its posts. roots() works from the folder markers, the stored file records and a few
 * configuration texts; a Root it returns then goes to site(), which takes the build settings from
 * it and the posts from the records. Post files are opened only in site(), to learn which
 * front-matter keys they use, while days, titles and drafts come from stored facts. Nothing is
 * kept between calls.
 */
#include "Sites/AstroIndex.h"

#include "Markdown/MarkdownDocument.h"
#include "Parsers/FrontMatter.h"
#include "Paths/PathOrder.h"
#include "Projects/HealthCheck.h"
#include "Sites/BlogIndex.h"
#include "Sites/MarkdownBlog.h"
#include "Sites/PostIndex.h"
#include "Sites/SiteRead.h"
#include "Text/TextFile.h"

#include <QSet>

#include <algorithm>

namespace quorlen::AstroIndex {

namespace {

// An empty side adds no slash, so a project in the watched folder itself gives "src/content"
// rather than "/src/content".
QString joined(QStringView a, QStringView b)
{
    if (a.isEmpty()) return b.toString();
    if (b.isEmpty()) return a.toString();
    return a.toString() + u'/' + b.toString();
}

// The day comes from stored facts alone; a record without post facts has none, whatever its file
// name says.
std::optional<QString> dayOf(const FileRecord& record)
{
    if (!record.post) return std::nullopt;
    return Astro::day(record.post->fields, record.post->date);
}

}  // namespace

// The post records are filtered once and shared by all projects. A project whose collections all
// turn out empty is still returned.
std::vector<Root> roots(const ProjectDetector::MarkerMap& markers, const QString& root,
                        const std::vector<FileRecord>& files, const ReadBytes& read)
{
    QStringList folders = markers.keys();
    std::sort(folders.begin(), folders.end(), PathOrder::less);
    std::vector<const FileRecord*> posts;
    for (const FileRecord& record : files) {
        if (record.rootID == root && Astro::isPost(record.path)) posts.push_back(&record);
    }

    std::vector<Root> result;
    for (const QString& folder : folders) {
        const QStringList& names = markers[folder];
        // The order of Astro::configs() decides which file wins when a folder holds several, not
        // the order of the markers.
        const auto config = std::ranges::find_if(
            Astro::configs(), [&](const QString& name) { return names.contains(name); });
        if (config == Astro::configs().end()) continue;
        Root project;
        project.ref = {root, folder};
        project.configFile = *config;
        // An unreadable configuration is parsed as empty text, so the project stays in the list.
        project.config = Astro::Config(readText(read, joined(folder, *config)).value_or(QString()));

        QStringList collections;
        for (const QString& path : Astro::collectionConfigs()) {
            // The first readable collection file ends the search even when no base is found in it;
            // the folder scan below then takes over.
            if (const std::optional<QString> content = readText(read, joined(folder, path))) {
                for (const QString& base : Astro::globBases(*content))
                    collections.append(joined(folder, base));
                break;
            }
        }
        // Without declared bases, each direct subfolder of src/content with a post below it is a
        // collection: "web/src/content/blog/a/b.md" gives "web/src/content/blog". A post lying
        // directly in src/content has no slash left and names none.
        if (collections.isEmpty()) {
            const QString prefix = joined(folder, u"src/content") + u'/';
            QSet<QString> found;
            for (const FileRecord* record : posts) {
                if (!record->path.startsWith(prefix)) continue;
                const QStringView rest = QStringView(record->path).sliced(prefix.size());
                const qsizetype slash = rest.indexOf(u'/');
                if (slash < 0) continue;
                found.insert(prefix + rest.first(slash).toString());
            }
            collections = QStringList(found.begin(), found.end());
            std::sort(collections.begin(), collections.end(), PathOrder::less);
        }
        for (const QString& collection : collections) {
            Collection entry{collection, 0, 0};
            const QString prefix = collection + u'/';
            // A post counts toward every collection whose folder contains it, so nested bases both
            // count it.
            for (const FileRecord* record : posts) {
                if (!record->path.startsWith(prefix)) continue;
                ++entry.posts;
                if (dayOf(*record)) ++entry.dated;
            }
            if (entry.posts > 0) project.collections.push_back(entry);
        }
        result.push_back(std::move(project));
    }
    return result;
}

HugoSite site(const RootPath& collection, const Root& root, const QString& name,
              const std::optional<RootPath>& nestedIn, bool chosen,
              const std::vector<FileRecord>& files, const ReadBytes& read, const Calendar& calendar)
{
    // The trailing slash keeps "blog" from taking in "blog-old/a.md"; an empty prefix matches
    // every path of the watched folder.
    const QString prefix = collection.path.isEmpty() ? QString() : collection.path + u'/';
    std::vector<const FileRecord*> records;
    for (const FileRecord& record : files) {
        if (record.rootID == collection.root && record.path.startsWith(prefix) &&
            Astro::isPost(record.path))
            records.push_back(&record);
    }
    // Newest first, because the sample below is cut from the front of this list.
    std::stable_sort(records.begin(), records.end(),
                     [](const FileRecord* a, const FileRecord* b) { return a->mtime > b->mtime; });

    std::vector<QSet<QString>> sample;
    const qsizetype sampled = std::min<qsizetype>(sampleSize, qsizetype(records.size()));
    for (qsizetype i = 0; i < sampled; ++i) {
        QSet<QString> keys;
        if (const std::optional<QString> content = readText(read, records[size_t(i)]->path)) {
            if (const auto frontMatter = FrontMatter::make(MarkdownDocument(*content))) {
                for (const FrontMatter::Field& field : frontMatter->fields) keys.insert(field.key);
            }
        }
        // A file that can't be read or has no front matter still adds an empty set, so the sample
        // keeps one entry per file tried.
        sample.push_back(std::move(keys));
    }

    HugoSite result;
    result.ref = collection;
    result.name = name;
    result.nestedIn = nestedIn;
    result.contentDir = QString();
    result.configFile = root.configFile;
    result.noteField = PostFacts::defaultNoteField;
    result.baseURL = root.config.address();
    result.system = SiteSystem::astro;
    result.usesPublished = false;
    result.namedDays = false;
    result.postAssets = false;
    result.outputDir = root.config.outDir;
    result.staticDir = QStringLiteral("public");
    result.draftsFolder = collection.path;
    // Set only when the collection lies apart from the project folder, which is where the build
    // belongs.
    result.buildRoot = root.ref == collection ? std::nullopt : std::optional<RootPath>(root.ref);
    result.chosenBlog = chosen;
    // One sampled file with the key is enough; a collection without posts gives false.
    result.usesDraft = std::ranges::any_of(
        sample, [](const QSet<QString>& keys) { return keys.contains(QStringLiteral("draft")); });
    result.dateKey = Astro::dateKey(sample);

    for (const FileRecord* record : records) {
        const std::optional<PostFacts>& facts = record->post;
        Post post;
        post.file = {record->rootID, record->path};
        if (const QDateTime modified = storedMoment(record->mtime); modified.isValid())
            post.modified = modified;
        // The stored day goes before the one in the file name. A stored day that HealthCheck::date
        // can't parse does not fall back to the name: the post then gets the start of the day it
        // was modified.
        std::optional<QString> dayText = dayOf(*record);
        if (!dayText) dayText = MarkdownBlog::namedDay(record->path);
        std::optional<QDateTime> date =
            dayText ? HealthCheck::date(*dayText, calendar) : std::nullopt;
        post.date = date ? *date : calendar.startOfDay(storedMoment(record->mtime));
        post.title = facts && facts->title ? *facts->title : BlogIndex::title(record->path);
        post.isDraft = facts && facts->draft;
        if (post.isDraft) post.note = facts->note;
        std::optional<QString> slug;
        if (facts && facts->fields) {
            const auto it = facts->fields->find(QStringLiteral("slug"));
            if (it != facts->fields->end()) slug = it->second;
        }
        // Every record here starts with the prefix, so the slice leaves the path inside the
        // collection.
        post.pagePath =
            Astro::pagePath(collection.path, QStringView(record->path).sliced(prefix.size()), slug);
        post.titleFocus = facts && facts->titleFocus.value_or(false);
        result.posts.push_back(std::move(post));
    }
    // The posts are still in modification order at this point and need sorting by the shared post
    // order.
    std::stable_sort(result.posts.begin(), result.posts.end(), PostIndex::newestFirst);
    return result;
}

}  // namespace quorlen::AstroIndex
