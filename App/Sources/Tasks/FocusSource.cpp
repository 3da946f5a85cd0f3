/*
 * Builds the texts that tell where a task comes from, with offer joining the shortened path, the
 * line number and, for another project, the project's name.
 */
#include "Tasks/FocusSource.h"

#include "Model/Library.h"

namespace quorlen {

QString FocusSource::path(const IndexedItem& item)
{
    const QString& file = item.item.path;
    if (!item.project || item.project->path.isEmpty()) return file;
    // The added slash keeps a sibling folder from matching: with project app, app/a.md becomes
    // a.md, while application/a.md stays whole.
    const QString inside = item.project->path + u'/';
    if (!file.startsWith(inside)) return file;
    return file.mid(inside.size());
}

QString FocusSource::projectName(const IndexedItem& item, const Library& library)
{
    if (item.project)
        if (const auto snapshot = library.snapshot())
            if (const auto project = snapshot->project(*item.project)) return project->project.name;
    for (const Library::Root& root : library.roots())
        if (root.info.id == item.root) return root.info.name();
    return {};
}

QString FocusSource::offer(const IndexedItem& item, const TaskList& list, const Library& library)
{
    // Lines are stored counting from 0, so a stored 11 is shown as 12.
    const QString place = path(item) + u':' + QString::number(item.item.line + 1);
    if (item.project && list.promptID == item.project->root + u'/' + item.project->path)
        return place;
    return projectName(item, library) + QStringLiteral(" · ") + place;
}

}  // namespace quorlen
