#include "TaskList/TaskList.h"

#include "Model/HaystackMaker.h"
#include "Model/SearchFields.h"

#include <QHash>

#include <cstdint>
#include <optional>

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

    // The section's (or claiming heading's) fields and the file name are alike for a stretch of
    // items: they are prepared once per stretch and kept once, beside each item's own fields.
    HaystackMaker maker;
    QByteArray shared;
    struct Stretch {
        size_t owner = SIZE_MAX;
        std::optional<QString> section;
        QString path;
    };
    std::optional<Stretch> stretch;
    std::vector<SearchEntry> entries;
    entries.reserve(items.size());
    for (size_t at = 0; at < items.size(); ++at) {
        const IndexedItem& indexed = items[at];
        const Item& item = indexed.item;
        if (item.source.kind == ItemSource::Kind::taggedHeading) continue;
        Place place{RootPath{indexed.root, item.path}, item.line};
        const auto owner = item.source.kind == ItemSource::Kind::sectionChild
                               ? owners.constFind(place)
                               : owners.cend();
        Stretch now{owner != owners.cend() ? *owner : SIZE_MAX,
                    owner != owners.cend() ? std::nullopt : item.section, item.path};
        const auto same = [](const std::optional<QString>& a, const std::optional<QString>& b) {
            return a.has_value() == b.has_value() && (!a || RootPath::sameText(*a, *b));
        };
        if (!stretch || stretch->owner != now.owner || !same(stretch->section, now.section) ||
            !RootPath::sameText(stretch->path, now.path)) {
            QStringList fields;
            if (now.owner != SIZE_MAX)
                fields = SearchQuery::fields(items[now.owner].item.displayText());
            else if (now.section)
                fields = SearchQuery::fields(*now.section);
            fields.append(item.path.mid(item.path.lastIndexOf(u'/') + 1));
            shared = maker.shared(fields);
            stretch = std::move(now);
        }
        entries.push_back({std::move(place), qsizetype(at),
                           maker.make(SearchFields::of(item.displayText()), shared)});
    }
    return entries;
}

}  // namespace quorlen
