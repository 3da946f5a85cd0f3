#include "Snapshot/IndexedItem.h"

#include "Store/StoredItem.h"
#include "Text/SliceBlocks.h"

#include <QSet>

#include <functional>

namespace quorlen {

namespace {

// `part`'s characters lie inside `whole`'s: it already views the line rather than copying it.
bool viewsInto(const QString& part, const QString& whole)
{
    const std::less<const QChar*> before;
    const QChar* begin = whole.constData();
    return !before(part.constData(), begin) &&
           !before(begin + whole.size(), part.constData() + part.size());
}

}  // namespace

QString IndexedItem::openKey(const Anchor& anchor)
{
    return StoredItem::seenKey(anchor);
}

IndexedItem IndexedItem::make(QString root, Item item, SharedOptional<RootPath> project,
                              const std::optional<DoneSeenRecord>& done,
                              const std::optional<IdeaSeenRecord>& seen)
{
    IndexedItem result;
    result.root = std::move(root);
    result.project = std::move(project);
    if (item.isDone()) {
        if (done) {
            result.doneSince = done->firstSeen;
            result.doneBeforeFirstRead = done->onFirstRead;
            result.squashed = done->squashed;
        }
    } else if (seen) {
        result.seenSince = seen->firstSeen;
        if (!seen->onFirstRead) result.openSince = seen->firstSeen;
        if (item.kind == ItemKind::idea) result.ideaSince = result.openSince;
        result.staleSquashed = seen->staleSquashed;
    }
    result.item = std::move(item);
    return result;
}

void IndexedItem::shareWithin(std::span<IndexedItem> run)
{
    if (run.empty()) return;
    const QString root = run.front().root;
    const QString path = run.front().item.path;
    const SharedOptional<RootPath> project = run.front().project;
    // The words met so far (tag texts, sections, headings): few per file, met again and again.
    QSet<QString> words;
    const auto share = [&](QString& text) {
        const auto found = words.constFind(text);
        if (found == words.constEnd())
            words.insert(text);
        else
            text = *found;
    };
    const auto shareTags = [&](std::vector<Tag>& tags, const std::vector<Tag>* before) {
        for (size_t i = 0; i < tags.size(); ++i) {
            // The common case first: the item before has the same tag at the same place in
            // the list, as the tags one heading hands down to its items.
            if (before && i < before->size() && RootPath::sameText((*before)[i].raw, tags[i].raw))
                tags[i].raw = (*before)[i].raw;
            else
                share(tags[i].raw);
        }
    };
    const Item* before = nullptr;
    for (IndexedItem& indexed : run) {
        Item& item = indexed.item;
        if (RootPath::sameText(indexed.root, root)) indexed.root = root;
        if (!indexed.project.sharesWith(project) && indexed.project == project)
            indexed.project = project;
        if (RootPath::sameText(item.path, path)) item.path = path;
        if (RootPath::sameText(item.anchor.path, item.path)) item.anchor.path = item.path;
        if (RootPath::sameText(item.anchor.text, item.text)) {
            item.anchor.text = item.text;
        } else if (!item.anchor.text.isEmpty() && !viewsInto(item.anchor.text, item.text)) {
            // Most often the line without its box and tags: a part of the line, not a copy.
            const qsizetype at = item.text.indexOf(item.anchor.text);
            if (at >= 0)
                item.anchor.text =
                    SliceBlocks<QString>::part(item.text, at, item.anchor.text.size());
        }
        if (item.section) share(*item.section);
        if (item.anchor.heading) share(*item.anchor.heading);
        shareTags(item.inheritedTags, before ? &before->inheritedTags : nullptr);
        shareTags(item.tags, nullptr);
        before = &item;
    }
}

}  // namespace quorlen
