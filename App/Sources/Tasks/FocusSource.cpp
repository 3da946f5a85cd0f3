#include "Tasks/FocusSource.h"

namespace quorlen {

QString FocusSource::path(const IndexedItem& item)
{
    const QString& file = item.item.path;
    if (!item.project || item.project->path.isEmpty()) return file;
    const QString inside = item.project->path + u'/';
    if (!file.startsWith(inside)) return file;
    return file.mid(inside.size());
}

}  // namespace quorlen
