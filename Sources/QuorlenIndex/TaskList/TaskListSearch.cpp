#include "TaskList/TaskList.h"

#include <QHash>

namespace quorlen {

std::vector<TaskList::SearchEntry> TaskList::searchFields(const SnapshotItems& items)
{
    // A child line of a tagged heading is found by the heading's text too; the first heading
    // that claims a line supplies it.
    QHash<Place, size_t> owners;
    for (size_t at = 0; at < items.size(); ++at) {
        const IndexedItem& indexed = items[at];
        if (indexed.item.source.kind != ItemSource::Kind::taggedHeading) continue;
        const RootPath file{indexed.root, indexed.item.path};
        for (const qsizetype line : indexed.item.childLines) {
            const Place child{file, line};
            if (!owners.contains(child)) owners.insert(child, at);
        }
    }

    std::vector<SearchEntry> entries;
    entries.reserve(items.size());
    for (size_t at = 0; at < items.size(); ++at) {
        const IndexedItem& indexed = items[at];
        const Item& item = indexed.item;
        if (item.source.kind == ItemSource::Kind::taggedHeading) continue;
        Place place{RootPath{indexed.root, item.path}, item.line};
        QStringList fields = SearchQuery::fields(item.displayText());
        const auto owner = item.source.kind == ItemSource::Kind::sectionChild
                               ? owners.constFind(place)
                               : owners.cend();
        if (owner != owners.cend())
            fields += SearchQuery::fields(items[*owner].item.displayText());
        else if (item.section)
            fields += SearchQuery::fields(*item.section);
        fields.append(item.path.mid(item.path.lastIndexOf(u'/') + 1));
        entries.push_back({std::move(place), qsizetype(at), SearchQuery::haystack(fields)});
    }
    return entries;
}

}  // namespace quorlen
