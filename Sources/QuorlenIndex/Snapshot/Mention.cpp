/*
 * Tallies the handles of a snapshot's items without regard to case, in one pass over the items. A
 * second pass turns each tally into a `Mention` with its commonest spelling, and a sort then puts
 * the list in order.
 */
#include "Snapshot/Mention.h"

#include "Projects/StandardOrder.h"

#include <QHash>

#include <algorithm>
#include <map>

namespace quorlen {

namespace {

template <class Items>
std::vector<Mention> gatherFrom(const Items& items)
{
    struct Count {
        std::map<QString, qint64> forms;  // plain string order for ties
        qint64 open = 0;
        qint64 total = 0;
    };
    QHash<QString, Count> counts;
    std::vector<QString> keys;  // first-seen order, for a deterministic start
    for (const IndexedItem& indexed : items) {
        if (indexed.item.kind == ItemKind::principle) continue;
        for (const QString& handle : indexed.item.mentions()) {
            const QString key = handle.toLower();
            auto it = counts.find(key);
            if (it == counts.end()) {
                it = counts.insert(key, Count{});
                keys.push_back(key);
            }
            // Spellings share a key but are counted apart: "Ann" twice and "ann" once give one
            // entry with a total of 3 and forms of 2 and 1.
            ++it->forms[handle];
            ++it->total;
            if (!indexed.item.isDone()) ++it->open;
        }
    }
    std::vector<Mention> result;
    result.reserve(keys.size());
    for (const QString& key : keys) {
        const Count& count = counts[key];
        const QString* best = nullptr;
        qint64 most = 0;
        for (const auto& [form, n] : count.forms) {
            // Strictly greater, so on a tie the first form in the map's order stays: "Ann" and
            // "ann" once each give "Ann".
            if (n > most) {
                most = n;
                best = &form;
            }
        }
        result.push_back({best ? *best : key, count.open, count.total});
    }
    // Being stable, the sort leaves handles that tie on all three tests in first-seen order.
    std::stable_sort(result.begin(), result.end(), [](const Mention& a, const Mention& b) {
        if (a.open != b.open) return a.open > b.open;
        if (a.total != b.total) return a.total > b.total;
        return StandardOrder::less(a.handle, b.handle);
    });
    return result;
}

}  // namespace

std::vector<Mention> Mention::gather(const SnapshotItems& items)
{
    return gatherFrom(items);
}

}  // namespace quorlen
