#include "TaskList/TaskListFileTexts.h"

#include "TaskList/RowFacts.h"
#include "TaskList/TaskList.h"
#include "TaskList/TaskListFileIndex.h"

#include "Snapshot/IndexSnapshot.h"

#include <QHash>

#include <algorithm>

namespace quorlen {

namespace {

// The text that `path` ends with, sharing the path's storage (and its count of users) when it
// is a true end of it, so that copying the one and the other touches one count.
QString endOf(const QString& path, const QString& text)
{
    if (text.isEmpty() || text.size() >= path.size() || !path.endsWith(text)) return text;
    QString::DataPointer part = path.data_ptr();  // one more user of the path's storage
    part.ptr += path.size() - text.size();
    part.size = text.size();
    return QString(std::move(part));
}

}  // namespace

const TaskListFileTexts::Lists& TaskListFileTexts::of(const TaskListFileIndex& index,
                                                      const SnapshotItems& items,
                                                      const Earlier* earlier) const
{
    return m_lists.value([&] { return make(index, items, earlier); });
}

TaskListFileTexts::Lists TaskListFileTexts::make(const TaskListFileIndex& index,
                                                 const SnapshotItems& items, const Earlier* earlier)
{
    Lists lists;
    // For a snapshot that follows another, each unchanged file's texts are the earlier ones:
    // its items, and so the project they name, are the same.
    const SharedRuns<TaskListFileText>* earlierTexts = nullptr;
    // The runs of both indexes are those the carry was worked out from.
    const Lists* before = earlier ? earlier->index.texts->m_lists.built() : nullptr;
    if (before && earlier->index.runs.size() == earlier->carry.earlierRunCount() &&
        index.runs.size() == earlier->carry.runCount())
        earlierTexts = &before->files;

    std::vector<TaskListFileText> texts;
    // One copy of each root, so that the files of a root name it alike (and a section's copy
    // counts users of a storage that many share).
    QHash<QString, QString> roots;
    const auto makeText = [&](size_t at) {
        const qsizetype run = index.runOf[at];
        TaskListFileText& text = texts.emplace_back();
        const RootPath& file = index.files[at];
        // The name and the source end the path and share its storage: copying the three for a
        // section counts users of one storage.
        auto root = roots.constFind(file.root);
        if (root == roots.constEnd()) root = roots.insert(file.root, file.root);
        text.file = {*root, file.path};
        text.name = endOf(text.file.path, RowFacts::fileName(text.file.path));
        // The items of a file name one project; its first item tells.
        const TaskListFileIndex::Run& fileRun = index.runs[size_t(run)];
        if (fileRun.begin < fileRun.end)
            text.project = items[size_t(index.order[size_t(fileRun.begin)])].project;
        text.source = endOf(text.file.path, TaskList::source(text.file, text.project));
    };

    // The same files, each at its run, listed in the same order (files whose names are equal
    // once normalised may stand either way round in a list built afresh): each keeps its
    // earlier text but the changed ones, taken over a stretch of unchanged files at a time.
    if (earlierTexts && TaskListFileIndex::keepsFiles(earlier->index, earlier->carry) &&
        index.runOf == earlier->index.runOf && earlierTexts->size() == index.files.size()) {
        std::vector<size_t> changed;
        for (const ItemCarry::Match& match : earlier->carry.changedRuns())
            changed.push_back(size_t(index.runs[match.run].number));
        std::ranges::sort(changed);
        std::vector<SharedRuns<TaskListFileText>::Span> unchanged;
        size_t next = 0;
        for (const size_t at : changed) {
            if (at > next) unchanged.push_back({next, next, at - next});
            makeText(at);
            next = at + 1;
        }
        if (next < index.files.size()) unchanged.push_back({next, next, index.files.size() - next});
        lists.files = SharedRuns<TaskListFileText>::spliced(*earlierTexts, std::move(texts),
                                                            index.files.size(), unchanged);
    } else {
        // Each file's earlier text's position, or -1 for a text made here.
        std::vector<std::ptrdiff_t> picks;
        // Each unchanged file's earlier place in the list, by its run.
        std::vector<qsizetype> earlierFileOfRun;
        std::vector<std::int32_t> unchangedFrom;
        if (earlierTexts) {
            earlierFileOfRun.assign(earlier->index.runs.size(), -1);
            for (size_t at = 0; at < earlier->index.runOf.size(); ++at)
                earlierFileOfRun[size_t(earlier->index.runOf[at])] = qsizetype(at);
            unchangedFrom = earlier->carry.unchangedEarlierRuns();
        }
        picks.reserve(index.files.size());
        // Made whole, every file gets a text: room for them all at once, not in steps that
        // each leave the last behind.
        if (!earlierTexts) texts.reserve(index.files.size());
        for (size_t at = 0; at < index.files.size(); ++at) {
            if (earlierTexts) {
                const std::int32_t was = unchangedFrom[size_t(index.runOf[at])];
                const qsizetype file = was >= 0 ? earlierFileOfRun[size_t(was)] : -1;
                if (file >= 0) {
                    picks.push_back(file);
                    continue;
                }
            }
            picks.push_back(-1);
            makeText(at);
        }
        lists.files = SharedRuns<TaskListFileText>::merged(earlierTexts, std::move(texts), picks);
    }
    // The unchanged files' items have the earlier facts: their marks are the earlier ones,
    // moved stretch by stretch, and only the changed files' items are read.
    std::vector<bool>& tagged = lists.taggedHeadings;
    tagged.reserve(index.facts.size());
    size_t item = 0;
    const auto readTo = [&](size_t end) {
        for (; item < end; ++item) tagged.push_back(index.facts[item].taggedHeading);
    };
    if (earlierTexts && before->taggedHeadings.size() == earlier->index.facts.size()) {
        for (const ItemCarry::Stretch& stretch : earlier->carry.stretches()) {
            readTo(stretch.item);
            const auto from = before->taggedHeadings.begin() + qsizetype(stretch.earlierItem);
            tagged.insert(tagged.end(), from, from + qsizetype(stretch.items));
            item = stretch.item + stretch.items;
        }
    }
    readTo(index.facts.size());
    return lists;
}

void TaskListFileTexts::warm(const IndexSnapshot& snapshot)
{
    const TaskListFileIndex& index = TaskListFileIndex::of(snapshot);
    // What the snapshot follows is read only while the lists are made, under their lock: once
    // they are, the snapshot may have let go of it, and another thread may get here late.
    index.texts->m_lists.value([&] {
        std::optional<Earlier> earlier;
        if (const std::optional<IndexSnapshot::Carried> carry = snapshot.carried())
            if (const TaskListFileIndex* before = TaskListFileIndex::built(carry->previous))
                earlier.emplace(Earlier{*before, carry->items});
        return make(index, snapshot.items(), earlier ? &*earlier : nullptr);
    });
}

}  // namespace quorlen
