// The display order of the watched folders.
#include "Model/Library.h"

#include <algorithm>
#include <list>

namespace quorlen {

namespace {

bool before(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

// The watched folder whose link brought `root` in: the entry with the longest path strictly
// containing the link, the earliest on a tie; none for a folder that was not followed.
std::optional<QString> container(const Library::Root& root, const std::vector<Library::Root>& all)
{
    if (!root.info.followedFrom) return std::nullopt;
    const QString link = root.info.followedFrom->path();
    const Library::Root* best = nullptr;
    for (const Library::Root& candidate : all) {
        const QString path = candidate.info.url.path();
        // The added slash keeps "/a" from claiming a link at "/ab/x", and leaves out a folder
        // whose own path is the link.
        if (!link.startsWith(path + QLatin1Char('/'))) continue;
        // With "/a" and "/a/b" both watched, a link at "/a/b/c" belongs to "/a/b".
        if (!best || path.size() > best->info.url.path().size()) best = &candidate;
    }
    if (!best) return std::nullopt;
    return best->info.id;
}

}  // namespace

// Folders without a container are sorted by path; the others are then inserted behind their
// containers, one per round, until none can be placed.
std::vector<Library::Root> Library::ordered(const std::vector<Root>& roots)
{
    struct Entry {
        Root root;
        std::optional<QString> container;
    };
    std::vector<Entry> top;
    std::list<Entry> waiting;
    for (const Root& root : roots) {
        Entry entry{root, container(root, roots)};
        if (entry.container)
            waiting.push_back(std::move(entry));
        else
            top.push_back(std::move(entry));
    }
    // Stable, so paths that differ only in case keep the order they came in; the list's own sort
    // below keeps it too.
    std::stable_sort(top.begin(), top.end(), [](const Entry& a, const Entry& b) {
        return before(a.root.info.url.path(), b.root.info.url.path());
    });
    waiting.sort([](const Entry& a, const Entry& b) {
        return before(a.root.info.followedFrom->path(), b.root.info.followedFrom->path());
    });

    std::vector<Entry> result = std::move(top);
    // Searched anew each time, because an insert into the vector invalidates earlier iterators.
    const auto placed = [&](const QString& id) {
        return std::find_if(result.begin(), result.end(),
                            [&](const Entry& e) { return e.root.info.id == id; });
    };
    // A container may itself be a followed folder still waiting, so each round takes the first
    // entry whose container is already in the result.
    while (!waiting.empty()) {
        const auto next = std::find_if(waiting.begin(), waiting.end(), [&](const Entry& e) {
            return placed(*e.container) != result.end();
        });
        // Containers that wait on each other in a ring never get placed; without this break the
        // loop would not end. They are appended below in link order.
        if (next == waiting.end()) break;
        Entry entry = std::move(*next);
        waiting.erase(next);
        auto at = placed(*entry.container) + 1;
        const QString link = entry.root.info.followedFrom->path();
        while (at != result.end() && at->root.info.followedFrom &&
               at->container == entry.container && before(at->root.info.followedFrom->path(), link))
            ++at;
        result.insert(at, std::move(entry));
    }
    for (Entry& entry : waiting) result.push_back(std::move(entry));

    std::vector<Root> out;
    out.reserve(result.size());
    for (Entry& entry : result) out.push_back(std::move(entry.root));
    return out;
}

}  // namespace quorlen
