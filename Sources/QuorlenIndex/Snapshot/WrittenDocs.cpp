#include "Snapshot/WrittenDocs.h"

#include "Projects/PathOrder.h"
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

}  // namespace

QHash<RootPath, std::vector<WrittenDoc>> build(const IndexSnapshot& snapshot)
{
    // Each project folder with the style of its first entry. The deepest project that contains
    // a file is the first of the file's folders, deepest first, that is a project folder: two
    // folders of one length that both contain a file are the same folder.
    QHash<RootPath, Style> styleOf;
    for (const ProjectInfo& info : snapshot.projects()) {
        if (!styleOf.contains(info.ref)) styleOf.insert(info.ref, style(info.project));
    }
    QSet<RootPath> siteRefs;
    QSet<RootPath> blogRefs;
    for (const HugoSite& site : snapshot.sites()) {
        if (site.system == SiteSystem::markdown)
            blogRefs.insert(site.ref);
        else
            siteRefs.insert(site.ref);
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
        std::optional<RootPath> project;
        Style projectStyle = Style::none;
        upward(file.file, [&](const RootPath& folder) {
            const auto it = styleOf.constFind(folder);
            if (it == styleOf.constEnd()) return false;
            project = it.key();
            projectStyle = *it;
            return true;
        });
        if (!project || projectStyle == Style::none) continue;
        const QString relative =
            project->path.isEmpty()
                ? file.file.path
                : file.file.path.sliced(std::min(file.file.path.size(), project->path.size() + 1));
        if (isLeftOut(relative)) continue;
        bool inSite = false;
        if (!siteRefs.isEmpty()) {
            upward(file.file, [&](const RootPath& folder) {
                inSite = folder != *project && siteRefs.contains(folder);
                return inSite;
            });
        }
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
