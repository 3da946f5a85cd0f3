#include "Snapshot/WrittenDocs.h"

#include "Projects/PathOrder.h"
#include "Projects/StandardOrder.h"
#include "Sites/BlogIndex.h"
#include "Snapshot/IndexSnapshot.h"

#include <algorithm>

namespace quorlen::Writing {

QHash<RootPath, std::vector<WrittenDoc>> build(const IndexSnapshot& snapshot)
{
    QHash<RootPath, const ProjectInfo*> byRef;
    QHash<QString, std::vector<RootPath>> refsByRoot;
    for (const ProjectInfo& info : snapshot.projects()) {
        if (byRef.contains(info.ref)) continue;
        byRef.insert(info.ref, &info);
        refsByRoot[info.ref.root].push_back(info.ref);
    }
    std::vector<RootPath> siteRefs;
    QSet<RootPath> blogRefs;
    for (const HugoSite& site : snapshot.sites()) {
        if (site.system == SiteSystem::markdown)
            blogRefs.insert(site.ref);
        else
            siteRefs.push_back(site.ref);
    }
    QHash<RootPath, QDateTime> behind;
    for (auto it = snapshot.health().constBegin(); it != snapshot.health().constEnd(); ++it) {
        for (const HealthSignal& signal : it->signalList) {
            if (const auto* drift = std::get_if<HealthSignal::DocDrift>(&signal.value))
                behind.insert(RootPath{it.key().root, drift->doc}, drift->reviewed);
        }
    }

    QHash<RootPath, std::vector<WrittenDoc>> result;
    for (const MarkdownFile& file : snapshot.markdown()) {
        const auto refs = refsByRoot.constFind(file.file.root);
        if (refs == refsByRoot.constEnd()) continue;
        const std::optional<RootPath> project = IndexSnapshot::deepest(*refs, file.file);
        if (!project) continue;
        const Style projectStyle = style(byRef.value(*project)->project);
        if (projectStyle == Style::none) continue;
        const QString relative =
            project->path.isEmpty()
                ? file.file.path
                : file.file.path.sliced(std::min(file.file.path.size(), project->path.size() + 1));
        if (isLeftOut(relative)) continue;
        const bool inSite = std::ranges::any_of(siteRefs, [&](const RootPath& site) {
            return site != *project && site.contains(file.file);
        });
        if (inSite) continue;
        if (const std::optional<QString> blog = BlogIndex::folder(file.file.path)) {
            if (blogRefs.contains(RootPath{file.file.root, *blog})) continue;
        }
        WrittenDoc doc;
        if (projectStyle == Style::docs) {
            if (relative.compare(u"README.md", Qt::CaseInsensitive) != 0 &&
                !relative.startsWith(u"docs/"))
                continue;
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
        result[*project].push_back(std::move(doc));
    }
    for (std::vector<WrittenDoc>& docs : result) {
        std::stable_sort(docs.begin(), docs.end(), [](const WrittenDoc& a, const WrittenDoc& b) {
            if (a.modified != b.modified) return a.modified > b.modified;
            return StandardOrder::less(a.title, b.title);
        });
    }
    return result;
}

const QHash<RootPath, std::vector<WrittenDoc>>& all(const IndexSnapshot& snapshot)
{
    return snapshot.writing(&build);
}

std::vector<WrittenDoc> docs(const RootPath& project, const IndexSnapshot& snapshot)
{
    return all(snapshot).value(project);
}

}  // namespace quorlen::Writing
