/*
 * Finds the Eleventy projects of one watched folder, picks the folders that hold their posts, and
 * builds the site record of such a folder. roots() supplies the Root that the other functions
 * depend on, since its directories decide which files are input and how page paths are cut. site()
 * starts from the plain Markdown blog that BlogIndex builds, adds posts kept as index files in
 * their own folders, then replaces the draft state, note and page path by Eleventy's rules.
 */
#include "Sites/EleventyIndex.h"

#include "Paths/PathOrder.h"
#include "Projects/HealthCheck.h"
#include "Sites/BlogIndex.h"
#include "Sites/PostIndex.h"
#include "Sites/SiteRead.h"
#include "Text/TextFile.h"

#include <QHash>
#include <QSet>
#include <QStringTokenizer>

#include <algorithm>

namespace quorlen::EleventyIndex {

namespace {

// Empty parts are skipped, so a project in the watched folder itself or an unset directory leaves
// no stray slash: "", "src", "_data" gives "src/_data".
QString joined(std::initializer_list<QStringView> parts)
{
    QString result;
    for (QStringView part : parts) {
        if (part.isEmpty()) continue;
        if (!result.isEmpty()) result += u'/';
        result += part;
    }
    return result;
}

// An empty folder contains everything. Otherwise a slash must follow the folder name, so "src"
// holds "src/a.md" but neither "src" itself nor "srcold/a.md".
bool under(const QString& path, const QString& folder)
{
    return folder.isEmpty() ||
           (path.size() > folder.size() && path.startsWith(folder) && path[folder.size()] == u'/');
}

}  // namespace

QString Root::input() const
{
    return joined({ref.path, dirs.input});
}

QString Root::output() const
{
    return joined({ref.path, dirs.output});
}

std::vector<Root> roots(const ProjectDetector::MarkerMap& markers, const QString& root,
                        const ReadBytes& read)
{
    QStringList folders = markers.keys();
    std::sort(folders.begin(), folders.end(), PathOrder::less);
    std::vector<Root> result;
    for (const QString& folder : folders) {
        const QStringList& names = markers[folder];
        // With several configuration files in one folder, the first in the order of
        // Eleventy::configs() is used.
        const auto config = std::ranges::find_if(
            Eleventy::configs(), [&](const QString& name) { return names.contains(name); });
        if (config == Eleventy::configs().end()) continue;
        Root project;
        project.ref = {root, folder};
        project.configFile = *config;
        project.dirs =
            Eleventy::Dirs(readText(read, joined({folder, *config})).value_or(QString()));
        // The project's ref and dirs must be set before this, as input() is built from both.
        // Without the metadata file the address keeps its default.
        if (const auto metadata =
                read(joined({project.input(), project.dirs.data, u"metadata.json"})))
            project.address = Eleventy::address(*metadata);
        result.push_back(std::move(project));
    }
    return result;
}

std::vector<FileRecord> inputFiles(const Root& root, const std::vector<FileRecord>& files)
{
    const QString input = root.input();
    const QString output = root.output();
    std::vector<FileRecord> result;
    for (const FileRecord& record : files) {
        if (record.rootID != root.ref.root || !under(record.path, input)) continue;
        // The output folder may lie inside the input folder, and built files must not count as
        // sources. under() would not do here: with an empty output path it would match every file.
        if (record.path.startsWith(output + u'/')) continue;
        result.push_back(record);
    }
    return result;
}

// Folders whose data files tag their contents as posts win outright; only when there are none does
// the guess from dated files apply.
QStringList blogs(const Root& root, const std::vector<FileRecord>& files, const ReadBytes& read)
{
    const std::vector<FileRecord> input = inputFiles(root, files);
    QSet<QString> seen;
    QStringList folders;
    for (const FileRecord& record : input) {
        const std::optional<QString> folder = BlogIndex::folder(record.path);
        if (!folder || seen.contains(*folder)) continue;
        // Marked before the left-out test, so a rejected folder is tested once rather than for
        // each of its files.
        seen.insert(*folder);
        if (BlogIndex::isLeftOut(*folder)) continue;
        folders.append(*folder);
    }
    QStringList passing;
    for (const QString& folder : folders) {
        for (const QString& name : Eleventy::dataFiles(folder)) {
            const std::optional<QString> data = readText(read, joined({folder, name}));
            if (!data) continue;
            if (Eleventy::tagsPosts(*data)) {
                passing.append(folder);
                // One matching data file is enough, and stopping here keeps the folder from being
                // listed twice.
                break;
            }
        }
    }
    if (!passing.isEmpty()) {
        std::sort(passing.begin(), passing.end(), PathOrder::less);
        return passing;
    }
    // The guess needs at least three Markdown files with more than half dated: 3 of 5 passes (6 >
    // 5), 2 of 4 does not (4 > 4). It is used only when exactly one folder qualifies; two likely
    // folders give no blog at all.
    const std::vector<BlogSuggestion> likely = BlogIndex::candidates(input, root.ref.root, {});
    if (likely.size() == 1) return {likely.front().folder.path};
    return {};
}

HugoSite site(const RootPath& blog, const Root& root, const QString& name,
              const std::optional<RootPath>& nestedIn, bool chosen,
              const std::vector<FileRecord>& files, const Calendar& calendar)
{
    HugoSite result = BlogIndex::site(blog, name, nestedIn, files, calendar);
    // Posts that BlogIndex already found are remembered so that the loop below can't add them
    // again.
    QSet<RootPath> listed;
    for (const Post& post : result.posts) listed.insert(post.file);

    const QString prefix = blog.path.isEmpty() ? QString() : blog.path + u'/';
    QHash<QString, const FileRecord*> byPath;
    for (const FileRecord& record : files) {
        if (record.rootID != blog.root) continue;
        // Filled before the filters below, since the later pass looks up every post here. The
        // pointers refer into files, which must stay unchanged until then.
        byPath.insert(record.path, &record);
        if (!record.path.startsWith(prefix) || listed.contains({record.rootID, record.path}))
            continue;
        QStringList rest;
        for (QStringView piece : QStringTokenizer(QStringView(record.path).sliced(prefix.size()),
                                                  u'/', Qt::SkipEmptyParts))
            rest.append(piece.toString());
        // Exactly one folder level is accepted: in the blog "posts", "posts/hello/index.md" leaves
        // two pieces and counts, while "posts/index.md" leaves one and "posts/a/b/index.md" three.
        if (rest.size() != 2) continue;
        const QString file = rest[1].toLower();
        if (file != u"index.md" && file != u"index.markdown") continue;
        const std::optional<PostFacts>& facts = record.post;
        Post post;
        post.file = {record.rootID, record.path};
        if (const QDateTime modified = storedMoment(record.mtime); modified.isValid())
            post.modified = modified;
        // The folder name stands in for the file name. The added extension is what
        // BlogIndex::title cuts off, so "v1.2" becomes "V1.2" and not "V1".
        post.title = facts && facts->title ? *facts->title
                                           : BlogIndex::title(rest[0] + QStringLiteral(".md"));
        std::optional<QDateTime> date =
            facts && facts->date ? HealthCheck::date(*facts->date, calendar) : std::nullopt;
        post.date = date ? *date : calendar.startOfDay(storedMoment(record.mtime));
        post.titleFocus = facts && facts->titleFocus.value_or(false);
        result.posts.push_back(std::move(post));
    }

    const QString input = root.input();
    // Runs over both kinds of posts, so the ones from BlogIndex follow the same draft and path
    // rules as those added above.
    for (Post& post : result.posts) {
        const auto found = byPath.constFind(post.file.path);
        if (found == byPath.constEnd()) continue;
        const FileRecord& record = **found;
        // Decoded once: the row keeps them packed.
        const std::optional<PostFacts> facts = record.post;
        const std::optional<NoteFacts>& noteFacts = record.note;
        post.isDraft = Eleventy::isDraft(facts, noteFacts);
        // BlogIndex may have set a note under its own draft rule; it must not remain on a post
        // that is no draft here.
        post.note = std::nullopt;
        if (post.isDraft) {
            if (facts && facts->note)
                post.note = facts->note;
            else if (noteFacts)
                post.note = noteFacts->note;
        }
        // Page paths are relative to the input folder: with the input "web/src",
        // "web/src/posts/a.md" becomes "posts/a.md". Outside the input, the whole path is kept.
        const QStringView inside = !input.isEmpty() && post.file.path.startsWith(input + u'/')
                                       ? QStringView(post.file.path).sliced(input.size() + 1)
                                       : QStringView(post.file.path);
        std::optional<QString> permalink;
        if (facts && facts->fields) {
            const auto it = facts->fields->find(QStringLiteral("permalink"));
            if (it != facts->fields->end()) permalink = it->second;
        }
        post.pagePath = Eleventy::pagePath(inside, permalink);
    }
    // The index posts were appended after the sorted ones, so the order has to be restored.
    std::stable_sort(result.posts.begin(), result.posts.end(), PostIndex::newestFirst);

    // These come after the BlogIndex call because its result is marked as a plain Markdown site.
    result.system = SiteSystem::eleventy;
    result.chosenBlog = chosen;
    result.configFile = root.configFile;
    result.baseURL = root.address;
    result.outputDir = root.dirs.output;
    result.staticDir = QString();
    result.buildRoot = root.ref == blog ? std::nullopt : std::optional<RootPath>(root.ref);
    return result;
}

}  // namespace quorlen::EleventyIndex
