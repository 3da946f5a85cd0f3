/*
 * Works out which folders of the granted roots are sites or blogs, and which others to suggest as
 * blogs, from the rows and configuration in the input. One `Build` object does one build: its
 * constructor makes lookups, then `run` goes through the kinds of site in a fixed order, each step
 * appending to the shared output that later steps consult to avoid claiming a folder again. When
 * the caller passes a `Reads`, the build also notes the configurations, files and folders its
 * result rests on. `sameOnDisk` later repeats those reads and compares them, while `leavesAlone`
 * tells from the noted folders whether one changed file can matter.
 */
#include "Assembly/SnapshotSites.h"

#include "Projects/ProjectDetector.h"
#include "Sites/AstroIndex.h"
#include "Sites/BlogIndex.h"
#include "Sites/EleventyIndex.h"
#include "Sites/FileIndex.h"
#include "Sites/FolderReaders.h"
#include "Sites/PostIndex.h"
#include "Sites/StaticSiteIndex.h"
#include "Snapshot/IndexSnapshot.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace quorlen {

namespace {

// The last piece of a "/"-separated path, trailing "/" ignored.
QString lastComponent(QStringView path)
{
    while (path.endsWith(u'/')) path.chop(1);
    // Without a slash `lastIndexOf` gives -1, so the slice starts at 0 and keeps the whole name;
    // "a/b/" gives "b" and "/" gives an empty string.
    const qsizetype slash = path.lastIndexOf(u'/');
    return path.sliced(slash + 1).toString();
}

// An empty path stands for the folder itself, so no trailing slash is added; a folder already
// ending in one gets no second, so "/" and "a" give "/a".
QString joined(const QString& folder, const QString& path)
{
    if (path.isEmpty()) return folder;
    return folder.endsWith(u'/') ? folder + path : folder + u'/' + path;
}

bool overlaps(const RootPath& a, const RootPath& b)
{
    return a.contains(b) || b.contains(a);
}

// The name a site is shown under and the project it sits in.
struct Naming {
    QString name;
    // Empty when the folder is a project itself or when no project encloses it.
    std::optional<RootPath> nestedIn;
};

struct HugoCandidate {
    RootPath folder;
    QString name;
    std::optional<RootPath> nestedIn;
};

// One build: the lookups made once from the input, and the lists the steps fill in order.
class Build {
public:
    // The input is held by reference, the maps keep pointers to its projects and grants, and
    // `m_cache` may point at this object's own `m_own`. The input must therefore outlive the build
    // unchanged, and a `Build` must not be copied or moved.
    Build(const SnapshotSites::Input& input, SnapshotSites::Reads* reads)
        : m_in(input),
          m_files(input.files),
          m_cache(input.configCache ? input.configCache : &m_own),
          m_reads(reads)
    {
        for (const ProjectInfo& project : input.projects) {
            m_refs.push_back(project.ref);
            // The first project with a given folder wins; later duplicates don't replace it.
            if (!m_projects.contains(project.ref)) m_projects.insert(project.ref, &project);
        }
        for (const GrantRecord& grant : input.grants) {
            if (!m_firstGrant.contains(grant.rootID)) m_firstGrant.insert(grant.rootID, &grant);
        }
        // The rows are grouped by root first, because the markers are worked out for one root at a
        // time. A root without folder rows gets no entry, and `markers` then gives an empty map.
        QHash<QString, std::vector<FolderRecord>> folders;
        for (const FolderRecord& folder : input.folders) folders[folder.rootID].push_back(folder);
        for (auto it = folders.constBegin(); it != folders.constEnd(); ++it)
            m_markers.insert(it.key(), ProjectDetector::markersByFolder(*it));
    }

    // The order matters: static sites, Eleventy and Astro roots give way to sites already listed,
    // chosen blogs need the roots those steps kept, and suggestions need the site folders and
    // blogs gathered by `chosenBlogs`. Call it once, since it moves the output away and the
    // working lists are not reset.
    SnapshotSites::Output run()
    {
        hugo();
        staticSites();
        eleventy();
        astro();
        configBlogs();
        chosenBlogs();
        suggestions();
        // Done after the last step that adds sites, so chosen blogs are noted as well.
        if (m_reads)
            for (const HugoSite& site : m_out.sites) m_reads->folders.push_back(site.ref);
        // The output is a member, so without the explicit move it would be copied.
        return std::move(m_out);
    }

private:
    // Null when the input has no lookup or the lookup has nothing for the root; the steps then
    // skip that root's sites.
    const RootContext* context(const QString& root) const
    {
        return m_in.context ? m_in.context(root) : nullptr;
    }

    ProjectDetector::MarkerMap markers(const QString& root) const { return m_markers.value(root); }

    // The open folder's reader of bytes, noting each read when reads are kept.
    ReadBytes data(const RootContext& open) const
    {
        ReadBytes read = FolderReaders::data(open);
        if (!m_reads) return read;
        // The returned reader holds the plain `m_reads` pointer, so it must not be used after the
        // caller's `Reads` is gone.
        return [read, reads = m_reads, folder = open.url](const QString& path) {
            std::optional<QByteArray> bytes = read(path);
            // A read that gave nothing is noted too, so that `sameOnDisk` notices when the file
            // appears later.
            reads->files.push_back({folder, path, bytes});
            return bytes;
        };
    }

    StaticSiteIndex::ReadText text(const RootContext& open) const
    {
        // Built on `data`, so text reads are noted in the same way as byte reads.
        return [read = data(open)](const QString& path) { return readText(read, path); };
    }

    QString noteField(const RootPath& folder) const
    {
        return m_in.settings.draftNoteFields.value(folder, PostFacts::defaultNoteField);
    }

    // The name of the project whose folder this is, nested below its parent project's name.
    std::optional<QString> name(const RootPath& folder) const
    {
        const ProjectInfo* project = m_projects.value(folder);
        if (!project) return std::nullopt;
        // Only one level is nested: the parent's own plain name is used, not its nested one. A
        // parent that is not among the projects leaves the plain name.
        if (project->parent) {
            if (const ProjectInfo* parent = m_projects.value(*project->parent))
                return ProjectInfo::nestedName(project->project.name, project->ref.path,
                                               parent->project.name, parent->ref.path);
        }
        return project->project.name;
    }

    // A site folder's name: the project's own when the folder is a project (then it sits in
    // no project), else its folder name nested below the deepest project around it.
    Naming naming(const RootPath& folder, const QString& rootName) const
    {
        if (std::optional<QString> explicitName = name(folder)) return {*explicitName, {}};
        // The root folder has an empty path and so no last piece; it takes the name the caller
        // gives for the root.
        const QString fallback = folder.path.isEmpty() ? rootName : lastComponent(folder.path);
        std::vector<RootPath> others;
        for (const RootPath& ref : m_refs)
            if (ref != folder) others.push_back(ref);
        const std::optional<RootPath> enclosing = IndexSnapshot::deepest(others, folder);
        if (!enclosing) return {fallback, {}};
        return {ProjectInfo::nestedName(fallback, folder.path, name(*enclosing).value_or(fallback),
                                        enclosing->path),
                enclosing};
    }

    // Looks one way only: a folder inside a listed site is covered, but one that lies around a
    // site is not.
    bool coveredBySite(const RootPath& folder) const
    {
        return std::ranges::any_of(m_out.sites,
                                   [&](const HugoSite& site) { return site.ref.contains(folder); });
    }

    // Looks both ways, so a root that lies around a listed site is also turned down, unlike with
    // `coveredBySite`.
    bool overlapsSite(const RootPath& folder) const
    {
        return std::ranges::any_of(
            m_out.sites, [&](const HugoSite& site) { return overlaps(site.ref, folder); });
    }

    // Candidates come from two places: projects that are Hugo sites themselves, and folders nested
    // in projects whose markers carry the Hugo signal. They are gathered first and read
    // afterwards, so both kinds end up in one folder order.
    void hugo()
    {
        std::vector<HugoCandidate> candidates;
        for (const ProjectInfo& project : m_in.projects) {
            if (project.project.isHugoSite())
                candidates.push_back({project.ref, name(project.ref).value_or(QString()), {}});
        }
        for (const GrantRecord& grant : m_in.grants) {
            const auto nested = m_in.nested.find(grant.rootID);
            if (nested == m_in.nested.end()) continue;
            const ProjectDetector::MarkerMap found = markers(grant.rootID);
            for (const auto& [folder, projectPath] : nested->second) {
                if (!ProjectDetector::signalsOf(folder, found).contains(Project::Signal::hugo))
                    continue;
                const RootPath project{grant.rootID, projectPath};
                // A project without a name entry falls back to the last piece of the granted
                // folder's path.
                const QString parentName = name(project).value_or(lastComponent(grant.path));
                candidates.push_back({{grant.rootID, folder},
                                      ProjectInfo::nestedName(lastComponent(folder), folder,
                                                              parentName, projectPath),
                                      project});
            }
        }
        // Stable, so if a folder came from both places the project's entry stays ahead of the
        // nested one.
        std::ranges::stable_sort(candidates, {}, &HugoCandidate::folder);

        for (const HugoCandidate& candidate : candidates) {
            const RootContext* open = context(candidate.folder.root);
            if (!open) continue;
            const QString folder = joined(open->url, candidate.folder.path);
            const auto [config, configFile] = PostIndex::config(folder, *m_cache);
            // The empty second field, the system, marks this as a Hugo configuration; `sameOnDisk`
            // chooses how to read it again by that.
            if (m_reads) m_reads->configs.push_back({folder, {}, config, {}, configFile});
            m_out.sites.push_back(PostIndex::site(candidate.folder, candidate.name,
                                                  candidate.nestedIn, config, configFile,
                                                  noteField(candidate.folder), m_files,
                                                  FolderReaders::absolute(*open), m_in.calendar));
        }
    }

    void staticSites()
    {
        for (const GrantRecord& grant : m_in.grants) {
            const RootContext* open = context(grant.rootID);
            if (!open) continue;
            const auto found = StaticSiteIndex::find(markers(grant.rootID), text(*open));
            for (const StaticSiteIndex::Found& site : found) {
                const RootPath folder{grant.rootID, site.path};
                // Sites this loop has added count as well, so a static site found inside an
                // earlier one is dropped.
                if (coveredBySite(folder)) continue;
                const Naming naming = this->naming(folder, lastComponent(grant.path));
                const QString siteFolder = joined(open->url, site.path);
                const auto [config, configFile] =
                    StaticSiteIndex::config(siteFolder, site.system, m_cache);
                if (m_reads)
                    m_reads->configs.push_back({siteFolder, site.system, {}, config, configFile});
                m_out.sites.push_back(StaticSiteIndex::site(
                    folder, naming.name, naming.nestedIn, site.system, config, configFile,
                    noteField(folder), m_in.files, m_in.calendar));
            }
        }
    }

    void eleventy()
    {
        for (const GrantRecord& grant : m_in.grants) {
            const RootContext* open = context(grant.rootID);
            if (!open) continue;
            const ReadBytes read = data(*open);
            for (const EleventyIndex::Root& root :
                 EleventyIndex::roots(markers(grant.rootID), grant.rootID, read)) {
                // Noted before the overlap check, so that a change inside a root that is turned
                // down still makes `leavesAlone` answer false.
                if (m_reads) m_reads->folders.push_back(root.ref);
                if (overlapsSite(root.ref)) continue;
                // Kept even when the root turns out to have no blogs, so that a blog the user
                // chose inside it is still built as an Eleventy one.
                m_eleventyRoots.push_back(root);
                const QStringList blogs = EleventyIndex::blogs(root, m_in.files, read);
                const Naming naming = this->naming(root.ref, lastComponent(grant.path));
                for (const QString& blog : blogs) {
                    // A single blog carries the root's name; with two or more, each is named by
                    // its own folder nested below the root's name, so they can be told apart.
                    const QString siteName =
                        blogs.size() == 1 ? naming.name
                                          : ProjectInfo::nestedName(lastComponent(blog), blog,
                                                                    naming.name, root.ref.path);
                    m_out.sites.push_back(EleventyIndex::site({grant.rootID, blog}, root, siteName,
                                                              naming.nestedIn, false, m_in.files,
                                                              m_in.calendar));
                }
            }
        }
    }

    void astro()
    {
        for (const GrantRecord& grant : m_in.grants) {
            const RootContext* open = context(grant.rootID);
            if (!open) continue;
            const ReadBytes read = data(*open);
            for (const AstroIndex::Root& root :
                 AstroIndex::roots(markers(grant.rootID), grant.rootID, m_in.files, read)) {
                if (m_reads) m_reads->folders.push_back(root.ref);
                if (overlapsSite(root.ref)) continue;
                // Kept whatever the number of collections, so that a collection chosen later as a
                // blog is matched to its root in `chosenBlogs`.
                m_astroRoots.push_back(root);
                const Naming naming = this->naming(root.ref, lastComponent(grant.path));
                // With exactly one collection there is nothing to choose, so it becomes a site at
                // once, at the collection's folder rather than the root's.
                if (root.collections.size() == 1) {
                    m_out.sites.push_back(AstroIndex::site(
                        {grant.rootID, root.collections.front().folder}, root, naming.name,
                        naming.nestedIn, false, m_in.files, read, m_in.calendar));
                    continue;
                }
                // Which collection holds the posts is the user's choice.
                std::vector<BlogSuggestion>& offered = m_astroSuggestions[grant.rootID];
                // Roots of the same granted folder add to one list, which `suggestions` merges
                // with the plain candidates.
                for (const AstroIndex::Collection& collection : root.collections)
                    offered.push_back({{grant.rootID, collection.folder},
                                       collection.posts,
                                       collection.dated,
                                       true});
            }
        }
    }

    void configBlogs()
    {
        for (const GrantRecord& grant : m_in.grants) {
            const RootContext* open = context(grant.rootID);
            if (!open) continue;
            // The entries are trimmed, so "/blog/" and "blog" become one folder in the set, and
            // "/" means the root folder itself.
            for (const QString& entry : open->config.blogs)
                m_out.configBlogs.insert({grant.rootID, SnapshotSites::blogFolder(entry)});
        }
    }

    void chosenBlogs()
    {
        // Taken before any chosen blog is added, so these are the detected sites only. A chosen
        // blog inside another chosen blog is therefore not skipped below.
        for (const HugoSite& site : m_out.sites) {
            if (std::ranges::find(m_siteRefs, site.ref) == m_siteRefs.end())
                m_siteRefs.push_back(site.ref);
        }
        m_blogs = QSet<RootPath>(m_in.chosenBlogs.begin(), m_in.chosenBlogs.end());
        m_blogs.unite(m_out.configBlogs);
        // A hash set has no dependable order, so the blogs are sorted to give the same site list
        // for the same input.
        std::vector<RootPath> blogs(m_blogs.begin(), m_blogs.end());
        std::ranges::sort(blogs);

        for (const RootPath& blog : blogs) {
            const RootContext* open = context(blog.root);
            if (!open) continue;
            // A chosen blog inside a detected site adds no second site, but it stays in `m_blogs`,
            // so it isn't suggested either.
            if (std::ranges::any_of(m_siteRefs,
                                    [&](const RootPath& ref) { return ref.contains(blog); }))
                continue;
            const GrantRecord* grant = m_firstGrant.value(blog.root);
            const Naming naming =
                this->naming(blog, grant ? lastComponent(grant->path) : QString());
            // Astro roots are tried before Eleventy ones, so a blog inside roots of both kinds is
            // built as an Astro one. A blog in neither falls through to a plain blog below.
            const auto astro = std::ranges::find_if(
                m_astroRoots,
                [&](const AstroIndex::Root& root) { return root.ref.contains(blog); });
            if (astro != m_astroRoots.end()) {
                m_out.sites.push_back(AstroIndex::site(blog, *astro, naming.name, naming.nestedIn,
                                                       true, m_in.files, data(*open),
                                                       m_in.calendar));
                continue;
            }
            const auto eleventy = std::ranges::find_if(
                m_eleventyRoots,
                [&](const EleventyIndex::Root& root) { return root.ref.contains(blog); });
            if (eleventy != m_eleventyRoots.end()) {
                m_out.sites.push_back(EleventyIndex::site(blog, *eleventy, naming.name,
                                                          naming.nestedIn, true, m_in.files,
                                                          m_in.calendar));
                continue;
            }
            m_out.sites.push_back(
                BlogIndex::site(blog, naming.name, naming.nestedIn, m_files, m_in.calendar));
        }
    }

    void suggestions()
    {
        QSet<RootPath> dismissed;
        for (const DismissedSuggestionRecord& row : m_in.dismissed) {
            if (row.kind == u"treatAsBlog") dismissed.insert({row.rootID, row.path});
        }
        for (const GrantRecord& grant : m_in.grants) {
            std::vector<BlogSuggestion> list = m_astroSuggestions.value(grant.rootID);
            // A folder already offered as an Astro collection is left out of the plain candidates,
            // so it appears once, with the collection's own figures.
            QSet<RootPath> collections;
            for (const BlogSuggestion& collection : list) collections.insert(collection.folder);
            for (BlogSuggestion& candidate :
                 BlogIndex::candidates(m_files, grant.rootID, m_siteRefs)) {
                if (!collections.contains(candidate.folder)) list.push_back(std::move(candidate));
            }
            // Mixes the collections and the plain candidates into one folder order; the roots
            // themselves follow the order of the grants.
            std::ranges::stable_sort(list, {}, &BlogSuggestion::folder);
            for (BlogSuggestion& suggestion : list) {
                // A folder already treated as a blog is neither suggested nor listed as hidden,
                // even if its suggestion was once dismissed.
                if (m_blogs.contains(suggestion.folder)) continue;
                if (dismissed.contains(suggestion.folder))
                    m_out.hiddenBlogSuggestions.push_back(std::move(suggestion));
                else
                    m_out.blogSuggestions.push_back(std::move(suggestion));
            }
        }
    }

    const SnapshotSites::Input& m_in;
    FileIndex m_files;
    // Used when the caller passes no cache; it lasts for this one build.
    SiteConfigCache m_own;
    SiteConfigCache* m_cache;
    SnapshotSites::Reads* m_reads;
    std::vector<RootPath> m_refs;
    QHash<RootPath, const ProjectInfo*> m_projects;
    QHash<QString, const GrantRecord*> m_firstGrant;
    QHash<QString, ProjectDetector::MarkerMap> m_markers;

    std::vector<EleventyIndex::Root> m_eleventyRoots;
    std::vector<AstroIndex::Root> m_astroRoots;
    QHash<QString, std::vector<BlogSuggestion>> m_astroSuggestions;
    // Each detected site's folder once, filled by `chosenBlogs` and read again by `suggestions`.
    std::vector<RootPath> m_siteRefs;
    // The user's chosen blogs together with those named in the folders' configuration.
    QSet<RootPath> m_blogs;
    SnapshotSites::Output m_out;
};

}  // namespace

// `reads` may be null, and then nothing is noted. Otherwise the steps append to it without
// clearing what it already holds.
SnapshotSites::Output SnapshotSites::build(const Input& input, Reads* reads)
{
    return Build(input, reads).run();
}

// Repeats each noted read and stops at the first difference. Without a cache from the caller, a
// fresh one serves this call alone.
bool SnapshotSites::sameOnDisk(const Reads& reads, SiteConfigCache* cache)
{
    SiteConfigCache own;
    SiteConfigCache& configs = cache ? *cache : own;
    for (const Reads::Config& read : reads.configs) {
        if (!read.system) {
            const auto [config, configFile] = PostIndex::config(read.folder, configs);
            // The file the configuration came from is compared as well, so the same settings found
            // in another file still count as a change.
            if (config != read.hugo || configFile != read.configFile) return false;
        } else {
            const auto [config, configFile] =
                StaticSiteIndex::config(read.folder, *read.system, &configs);
            if (config != read.config || configFile != read.configFile) return false;
        }
    }
    for (const Reads::File& read : reads.files) {
        RootContext open;
        open.url = read.folder;
        // Both sides are optional: a file that could not be read then matches only if it still
        // can't be read now.
        if (FolderReaders::data(open)(read.path) != read.bytes) return false;
    }
    return true;
}

// True when the change of this one file cannot alter the build's result. `before` and `after` are
// its rows around the change, empty or null when it had none.
bool SnapshotSites::leavesAlone(const Reads& reads, const RootPath& file,
                                const std::optional<FileRecord>& before, const FileRecord* after)
{
    // The noted folders include Eleventy and Astro roots that produced no site, since files in
    // them can still decide what is offered.
    if (std::ranges::any_of(reads.folders,
                            [&](const RootPath& folder) { return folder.contains(file); }))
        return false;
    // Outside the sites, a file counts toward blog suggestions by its folder and whether it
    // is dated.
    const std::optional<QString> blog = BlogIndex::folder(file.path);
    if (!blog || BlogIndex::isLeftOut(*blog)) return true;
    // A file that appeared or went away changes its folder's count, so the result can't be kept.
    if (!before || !after) return false;
    const auto dated = [](const FileRecord& record) { return record.post && record.post->date; };
    // Only whether there is a date counts: moving a post from one day to another leaves the result
    // alone, while gaining or losing its date does not.
    return dated(*before) == dated(*after);
}

// Strips slashes from both ends and keeps those between, so "/notes/blog/" gives "notes/blog". An
// entry made only of slashes gives an empty path, the root folder itself.
QString SnapshotSites::blogFolder(QStringView entry)
{
    while (entry.startsWith(u'/')) entry = entry.sliced(1);
    while (entry.endsWith(u'/')) entry.chop(1);
    return entry.toString();
}

}  // namespace quorlen
