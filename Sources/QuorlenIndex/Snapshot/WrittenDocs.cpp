#include "Snapshot/WrittenDocs.h"

#include "Paths/PathOrder.h"
#include "Projects/StandardOrder.h"
#include "Sites/BlogIndex.h"
#include "Snapshot/IndexSnapshot.h"

#include <QSet>

#include <algorithm>
#include <utility>

namespace quorlen::Writing {

namespace {

// Calls `visit` with every folder that contains `file` (`RootPath::contains`), deepest first:
// the file's own path, each folder above it, and the watched folder (the empty path); stops
// when `visit` returns true. The paths share the file's text, so nothing is copied.
template <class Visit>
void upward(const RootPath& file, Visit&& visit)
{
    RootPath folder{file.root, {}};
    qsizetype end = file.path.size();
    while (true) {
        folder.path = QString::fromRawData(file.path.constData(), end);
        if (visit(std::as_const(folder)) || end == 0) return;
        end = std::max<qsizetype>(file.path.lastIndexOf(u'/', end - 1), 0);
    }
}

// What a file's document depends on besides the file itself.
struct Context {
    QHash<RootPath, Style> styleOf;  // each project folder with the style of its first entry
    QSet<RootPath> siteRefs;
    QSet<RootPath> blogRefs;
    QHash<RootPath, QDateTime> behind;

    bool operator==(const Context&) const = default;

    explicit Context(const IndexSnapshot& snapshot)
    {
        for (const ProjectInfo& info : snapshot.projects()) {
            if (!styleOf.contains(info.ref)) styleOf.insert(info.ref, style(info.project));
        }
        for (const HugoSite& site : snapshot.sites()) {
            if (site.system == SiteSystem::markdown)
                blogRefs.insert(site.ref);
            else
                siteRefs.insert(site.ref);
        }
        for (auto it = snapshot.health().constBegin(); it != snapshot.health().constEnd(); ++it) {
            for (const HealthSignal& signal : it->signalList) {
                if (const auto* drift = std::get_if<HealthSignal::DocDrift>(&signal.value))
                    behind.insert(RootPath{it.key().root, drift->doc}, drift->reviewed);
            }
        }
    }

    // The deepest project that contains a file: the first of the file's folders, deepest
    // first, that is a project folder (two folders of one length that both contain a file
    // are the same folder). None, or one without a style, lists no documents.
    std::optional<std::pair<RootPath, Style>> project(const RootPath& file) const
    {
        std::optional<std::pair<RootPath, Style>> found;
        upward(file, [&](const RootPath& folder) {
            const auto it = styleOf.constFind(folder);
            if (it == styleOf.constEnd()) return false;
            found.emplace(it.key(), *it);
            return true;
        });
        if (found && found->second == Style::none) return std::nullopt;
        return found;
    }

    // The file's document in its project, if it is one.
    std::optional<WrittenDoc> doc(const MarkdownFile& file, const RootPath& project,
                                  Style projectStyle) const
    {
        const QString relative =
            project.path.isEmpty()
                ? file.file.path
                : file.file.path.sliced(std::min(file.file.path.size(), project.path.size() + 1));
        if (isLeftOut(relative)) return std::nullopt;
        bool inSite = false;
        if (!siteRefs.isEmpty()) {
            upward(file.file, [&](const RootPath& folder) {
                inSite = folder != project && siteRefs.contains(folder);
                return inSite;
            });
        }
        if (inSite) return std::nullopt;
        if (const std::optional<QString> blog = BlogIndex::folder(file.file.path)) {
            if (blogRefs.contains(RootPath{file.file.root, *blog})) return std::nullopt;
        }
        WrittenDoc doc;
        if (projectStyle == Style::docs) {
            if (relative.compare(u"README.md", Qt::CaseInsensitive) != 0 &&
                !relative.startsWith(u"docs/"))
                return std::nullopt;
            doc.title = relative;
            doc.kind = WrittenDoc::Kind::doc;
        } else {
            doc.kind = WrittenDoc::Kind::note;
            if (file.facts && file.facts->title) {
                doc.title = *file.facts->title;
            } else {
                QString name = PathOrder::lastComponent(relative).toString();
                const qsizetype dot = name.lastIndexOf(u'.');
                if (dot > 0) name.truncate(dot);
                doc.title = name;
            }
            doc.isDraft = file.facts && file.facts->draft;
            if (file.facts) doc.note = file.facts->note;
        }
        doc.file = file.file;
        doc.modified = file.modified;
        if (const auto it = behind.constFind(file.file); it != behind.constEnd()) doc.behind = *it;
        return doc;
    }
};

// Newest first; equal dates by title in the Finder-like order, then in file order.
bool newer(const WrittenDoc& a, const WrittenDoc& b)
{
    if (a.modified != b.modified) return a.modified > b.modified;
    if (const int order = StandardOrder::compare(a.title, b.title)) return order < 0;
    return a.file < b.file;
}

// The earlier documents with the changed files' documents made again. Each changed file's
// earlier document is what the same context made of its earlier entry, so it is found by
// halving; only the runs it leaves and the new one enters are copied.
QHash<RootPath, WrittenDocList> carried(const Context& context, const IndexSnapshot& snapshot,
                                        const IndexSnapshot& previous,
                                        const QHash<RootPath, WrittenDocList>& before,
                                        const QSet<RootPath>& changedFiles)
{
    QHash<RootPath, WrittenDocList> result = before;
    for (const RootPath& changed : changedFiles) {
        const std::optional<std::pair<RootPath, Style>> project = context.project(changed);
        if (!project) continue;
        if (const auto listed = result.find(project->first); listed != result.end()) {
            const MarkdownFile* was = previous.markdown().find(changed);
            const std::optional<WrittenDoc> earlier =
                was ? context.doc(*was, project->first, project->second) : std::nullopt;
            if (earlier)
                listed->remove(*earlier, newer);
            else
                listed->removeFile(changed);
            if (listed->empty()) result.erase(listed);
        }
        const MarkdownFile* file = snapshot.markdown().find(changed);
        if (!file) continue;
        std::optional<WrittenDoc> doc = context.doc(*file, project->first, project->second);
        if (!doc) continue;
        result[project->first].insert(std::move(*doc), newer);
    }
    return result;
}

}  // namespace

QHash<RootPath, WrittenDocList> build(const IndexSnapshot& snapshot)
{
    const Context context(snapshot);
    // An edit changes its project's activity and health, seldom its folder, style or review
    // dates: what the documents read is compared, not the whole projects.
    if (const QHash<RootPath, WrittenDocList>* before = snapshot.carriedWriting();
        before && context == Context(*snapshot.followed()))
        return carried(context, snapshot, *snapshot.followed(), *before, *snapshot.changedFiles());

    // Each file's project is found first, so that each project's documents are gathered in
    // room made for them all at once: a project of many thousand notes does not grow its list
    // step by step, leaving each smaller one behind.
    std::vector<std::pair<RootPath, Style>> projects;
    QHash<RootPath, int> slotOf;
    std::vector<int> fileSlots;
    fileSlots.reserve(snapshot.markdown().size());
    std::vector<std::size_t> counts;
    for (const MarkdownFile& file : snapshot.markdown()) {
        std::optional<std::pair<RootPath, Style>> project = context.project(file.file);
        if (!project) {
            fileSlots.push_back(-1);
            continue;
        }
        auto slot = slotOf.constFind(project->first);
        if (slot == slotOf.constEnd()) {
            slot = slotOf.insert(project->first, int(projects.size()));
            projects.push_back(std::move(*project));
            counts.push_back(0);
        }
        fileSlots.push_back(*slot);
        ++counts[std::size_t(*slot)];
    }
    std::vector<std::vector<WrittenDoc>> found(projects.size());
    for (std::size_t at = 0; at < found.size(); ++at) found[at].reserve(counts[at]);
    auto next = fileSlots.begin();
    for (const MarkdownFile& file : snapshot.markdown()) {
        const int at = *next++;
        if (at < 0) continue;
        const auto& [project, style] = projects[std::size_t(at)];
        if (std::optional<WrittenDoc> doc = context.doc(file, project, style))
            found[std::size_t(at)].push_back(std::move(*doc));
    }
    QHash<RootPath, WrittenDocList> result;
    result.reserve(qsizetype(projects.size()));
    // Each project's documents move into its list (taking their room with them): a project's
    // documents are not held twice.
    for (std::size_t at = 0; at < found.size(); ++at) {
        if (found[at].empty()) continue;
        std::sort(found[at].begin(), found[at].end(), newer);
        result.insert(projects[at].first, WrittenDocList(std::move(found[at])));
    }
    return result;
}

const QHash<RootPath, WrittenDocList>& all(const IndexSnapshot& snapshot)
{
    return snapshot.writing(&build);
}

std::vector<WrittenDoc> docs(const RootPath& project, const IndexSnapshot& snapshot)
{
    const QHash<RootPath, WrittenDocList>& every = all(snapshot);
    const auto found = every.constFind(project);
    return found == every.constEnd() ? std::vector<WrittenDoc>() : found->toVector();
}

}  // namespace quorlen::Writing
