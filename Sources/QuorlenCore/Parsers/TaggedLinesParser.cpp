#include "Parsers/TaggedLinesParser.h"

#include "Markdown/ItemText.h"
#include "Model/TriageRecord.h"
#include "Parsers/AnchorMaker.h"
#include "Parsers/ReaderSupport.h"
#include "Parsers/TagLevels.h"
#include "Parsers/TodoMarker.h"
#include "Text/TextLines.h"
#include "Text/UnitScan.h"

#include <QHash>
#include <QRegularExpression>

namespace quorlen::TaggedLinesParser {

namespace {

using ReaderSupport::hasRole;

bool isCheckboxLine(const MarkdownLine& line)
{
    return line.listItem && line.listItem->checkbox;
}
bool isPlainBullet(const MarkdownLine& line)
{
    return line.listItem && !line.listItem->checkbox;
}

// Text in a "**" or "__" pair, optionally followed by tags or @-words, and nothing else.
bool isBoldPseudoHeading(const QString& text)
{
    // Most lines give themselves away at their first visible ASCII character. Skips every
    // ASCII character the trimming below removes (tab to carriage return, space).
    for (const QChar c : text) {
        if (c == u' ' || (c.unicode() >= 0x09 && c.unicode() <= 0x0D)) continue;
        if (c != u'*' && c != u'_' && c.unicode() < 0x80) return false;
        break;
    }
    const QString trimmed = trimmingWhitespace(text);
    if (!trimmed.startsWith(u"**") && !trimmed.startsWith(u"__")) return false;
    static const QRegularExpression bold(QRegularExpression::anchoredPattern(QStringLiteral(
                                             "(\\*\\*|__)[^*_]+?\\1(\\s+[#@][\\w.\\/-]+)*")),
                                         QRegularExpression::UseUnicodePropertiesOption);
    return bold.match(trimmed).hasMatch();
}

// The title line: the first body line that is a level-1 heading.
template <typename Document>
std::optional<qsizetype> titleLine(const Document& document)
{
    for (const MarkdownLine& line : document.lines()) {
        if (line.isBody() && line.heading && line.heading->level == 1) return line.index;
    }
    return std::nullopt;
}

template <typename Document>
std::optional<ItemKind> fileKind(const Document& document, std::optional<qsizetype> title)
{
    for (const MarkdownLine& line : document.lines()) {
        if (!line.isBody()) continue;
        const bool considered =
            line.index == title || (!line.heading && !line.listItem && TagLevels::isBare(line));
        if (!considered) continue;
        if (const auto k = kind(ReaderSupport::roles(line.tags))) return k;
    }
    return std::nullopt;
}

// What the walk decides of an item, kept small: the items themselves are made once the walk
// is over, straight into a vector of their number, so a big file's items are never held twice
// while they move from a growing list to their vector.
struct Seed {
    qsizetype line = 0;
    ItemKind kind = ItemKind::todo;
    ItemStatus status = ItemStatus::open;
    ItemSource source{};
    ItemForm form = ItemForm::line;
    std::optional<QString> section{};
    std::vector<qsizetype> childLines{};
};

template <typename Document>
struct Walk {
    const Document& document;
    const QString& path;
    AnchorMaker<Document> anchors;
    // Made with the first seed: most files have none, and even an empty deque takes room.
    std::optional<std::deque<Seed>> seeds;
    std::optional<QString> section;
    std::optional<size_t> openHeading;  // position of the open tagged heading's seed
    bool firstChildPending = false;
    int baseIndent = 0;

    void closeHeading()
    {
        openHeading.reset();
        firstChildPending = false;
        baseIndent = 0;
    }

    void make(const MarkdownLine& line, ItemKind kind, ItemStatus status, ItemSource source,
              ItemForm form, const std::optional<QString>& itemSection)
    {
        if (!seeds) seeds.emplace();
        seeds->push_back(Seed{line.index, kind, status, source, form, itemSection, {}});
    }

    // The items, in the order they were found, each handed to `sink`; the seeds are let go as
    // the items are made.
    template <typename Sink>
    void each(Sink& sink)
    {
        while (seeds && !seeds->empty()) {
            Seed& seed = seeds->front();
            const MarkdownLine& line = document[seed.line];
            Item item;
            item.path = path;
            item.line = seed.line;
            item.text = MarkdownDocument::ownCopy(line.text);
            item.kind = seed.kind;
            item.status = seed.status;
            item.source = seed.source;
            item.form = seed.form;
            item.tags = line.tags;
            item.section = std::move(seed.section);
            item.childLines = std::move(seed.childLines);
            item.anchor = anchors.anchor(seed.line, item.section);
            seeds->pop_front();
            sink(std::move(item));
        }
    }
};

}  // namespace

std::optional<ItemKind> kind(std::span<const TagRole> roles)
{
    if (hasRole(roles, TagRole::Kind::triage)) return ItemKind::triage;
    if (hasRole(roles, TagRole::Kind::idea)) return ItemKind::idea;
    if (hasRole(roles, TagRole::Kind::principle)) return ItemKind::principle;
    if (hasRole(roles, TagRole::Kind::todo) || hasRole(roles, TagRole::Kind::todone))
        return ItemKind::todo;
    return std::nullopt;
}

ItemStatus status(const MarkdownLine& line, std::span<const TagRole> roles)
{
    if (hasRole(roles, TagRole::Kind::todone)) return ItemStatus::done;
    if (line.listItem && line.listItem->checkbox && line.listItem->checkbox->isDone())
        return ItemStatus::done;
    // Text wrapped in "~~" holds "~~"; most lines do not, and need no closer look.
    if (UnitScan::contains(line.text, u'~') && line.text.contains(u"~~") &&
        ItemText::isStruckThrough(line.content()))
        return ItemStatus::done;
    return ItemStatus::open;
}

namespace {

// The walk, then the items made from what it found: `begin` learns their number before the
// first is handed to `sink`.
template <typename Document, typename Begin, typename Sink>
void read(const Document& document, const QString& path, Begin begin, Sink sink)
{
    const auto title = titleLine(document);
    const auto declared = fileKind(document, title);
    Walk<Document> walk{document, path, AnchorMaker(document, path), {}, {}, {}, false, 0};

    for (const MarkdownLine& line : document.lines()) {
        if (!line.isBody()) continue;
        // Most lines carry no tag, so no role and no kind of their own.
        std::vector<TagRole> roles;
        std::optional<ItemKind> ownKind = std::nullopt;
        if (!line.tags.empty()) {
            roles = ReaderSupport::roles(line.tags);
            ownKind = kind(roles);
        }

        if (line.heading) {
            walk.section = ReaderSupport::sectionLabel(line);
            if (line.index == title || !ownKind) {
                walk.closeHeading();
                continue;
            }
            if (walk.anchors.normalized(line.index).isEmpty()) {
                walk.closeHeading();
                continue;
            }
            const ItemStatus headingStatus = status(line, roles);
            walk.make(line, *ownKind, headingStatus, ItemSource::taggedHeading(), ItemForm::line,
                      walk.section);
            walk.closeHeading();
            if (headingStatus == ItemStatus::open) {
                walk.openHeading = walk.seeds->size() - 1;
                walk.firstChildPending = true;
            }
            continue;
        }

        if (walk.openHeading && line.listItem) {
            if (walk.firstChildPending) walk.baseIndent = line.listItem->indent;
            const bool child = isCheckboxLine(line) || walk.firstChildPending ||
                               line.listItem->indent <= walk.baseIndent;
            if (child) {
                if (!walk.anchors.normalized(line.index).isEmpty()) {
                    const size_t headingPosition = *walk.openHeading;
                    Seed& heading = (*walk.seeds)[headingPosition];
                    const ItemKind headingKind = heading.kind;
                    const std::optional<QString> headingSection = heading.section;
                    walk.make(line, ownKind.value_or(headingKind), status(line, roles),
                              ItemSource::sectionChild(),
                              isPlainBullet(line) ? ItemForm::plainBullet : ItemForm::checkbox,
                              headingSection);
                    // A deque keeps its elements where they are as it grows at the back.
                    heading.childLines.push_back(line.index);
                }
                walk.firstChildPending = false;
                continue;
            }
        }

        if (!walk.openHeading && !line.listItem && isBoldPseudoHeading(line.text)) {
            walk.section = ReaderSupport::sectionLabel(line.text);
            continue;
        }

        std::optional<ItemKind> itemKind = ownKind;
        if (!itemKind && declared && (isCheckboxLine(line) || TodoMarker::isMarked(line)))
            itemKind = declared;
        if (!itemKind && declared == ItemKind::triage && isPlainBullet(line) &&
            line.listItem->indent == 0)
            itemKind = ItemKind::triage;
        if (!itemKind) continue;
        if (walk.anchors.normalized(line.index).isEmpty()) continue;
        const ItemForm form = !line.listItem        ? ItemForm::line
                              : isPlainBullet(line) ? ItemForm::plainBullet
                                                    : ItemForm::checkbox;
        walk.make(line, *itemKind, status(line, roles), ItemSource::taggedLine(), form,
                  walk.section);
    }

    if (!walk.seeds) {
        begin(0);
        return;
    }
    std::deque<Seed>& seeds = *walk.seeds;
    for (Seed& seed : seeds) {
        if (seed.kind == ItemKind::triage && seed.source != ItemSource::taggedHeading() &&
            TriageRecord::read(document[seed.line].text))
            seed.status = ItemStatus::done;
    }
    const auto hasChildren = [](const Seed& seed) {
        return seed.source == ItemSource::taggedHeading() && !seed.childLines.empty();
    };
    if (std::any_of(seeds.begin(), seeds.end(), hasChildren)) {
        QHash<qsizetype, const Seed*> byLine;
        for (const Seed& seed : seeds) byLine.insert(seed.line, &seed);
        for (Seed& seed : seeds) {
            if (!hasChildren(seed)) continue;
            const bool allDone =
                std::all_of(seed.childLines.begin(), seed.childLines.end(), [&](qsizetype line) {
                    const Seed* child = byLine.value(line);
                    return child && child->status == ItemStatus::done;
                });
            if (allDone) seed.status = ItemStatus::done;
        }
    }
    begin(seeds.size());
    walk.each(sink);
}

template <typename Document>
std::vector<Item> gather(const Document& document, const QString& path)
{
    std::vector<Item> items;
    read(
        document, path, [&](size_t count) { items.reserve(count); },
        [&](Item&& item) { items.push_back(std::move(item)); });
    return items;
}

}  // namespace

std::vector<Item> parse(const MarkdownDocument& document, const QString& path)
{
    return gather(document, path);
}

std::vector<Item> parse(const Utf8Document& document, const QString& path)
{
    return gather(document, path);
}

void parse(const MarkdownDocument& document, const QString& path, const ItemSink& sink)
{
    read(
        document, path, [](size_t) {}, sink);
}

void parse(const Utf8Document& document, const QString& path, const ItemSink& sink)
{
    read(
        document, path, [](size_t) {}, sink);
}

}  // namespace quorlen::TaggedLinesParser
