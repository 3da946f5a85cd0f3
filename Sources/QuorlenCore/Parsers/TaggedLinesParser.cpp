#include "Parsers/TaggedLinesParser.h"

#include "Markdown/ItemText.h"
#include "Model/TriageRecord.h"
#include "Parsers/AnchorMaker.h"
#include "Parsers/ReaderSupport.h"
#include "Parsers/TagLevels.h"
#include "Parsers/TodoMarker.h"
#include "Text/TextLines.h"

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
std::optional<qsizetype> titleLine(const MarkdownDocument& document)
{
    for (const MarkdownLine& line : document.lines()) {
        if (line.isBody() && line.heading && line.heading->level == 1) return line.index;
    }
    return std::nullopt;
}

std::optional<ItemKind> fileKind(const MarkdownDocument& document, std::optional<qsizetype> title)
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

struct Walk {
    const QString& path;
    AnchorMaker anchors;
    std::deque<Item> items;
    std::optional<QString> section;
    std::optional<size_t> openHeading;  // position of the open tagged heading's item
    bool firstChildPending = false;
    int baseIndent = 0;

    void closeHeading()
    {
        openHeading.reset();
        firstChildPending = false;
        baseIndent = 0;
    }

    Item& make(const MarkdownLine& line, ItemKind kind, ItemStatus status, ItemSource source,
               ItemForm form, const std::optional<QString>& itemSection)
    {
        Item item;
        item.path = path;
        item.line = line.index;
        item.text = MarkdownDocument::ownCopy(line.text);
        item.kind = kind;
        item.status = status;
        item.source = source;
        item.form = form;
        item.tags = line.tags;
        item.section = itemSection;
        item.anchor = anchors.anchor(line.index, itemSection);
        items.push_back(std::move(item));
        return items.back();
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
    if (line.text.contains(u"~~") && ItemText::isStruckThrough(line.content()))
        return ItemStatus::done;
    return ItemStatus::open;
}

std::vector<Item> parse(const MarkdownDocument& document, const QString& path)
{
    const auto title = titleLine(document);
    const auto declared = fileKind(document, title);
    Walk walk{path, AnchorMaker(document, path), {}, {}, {}, false, 0};

    for (const MarkdownLine& line : document.lines()) {
        if (!line.isBody()) continue;
        const auto roles = ReaderSupport::roles(line.tags);
        const auto ownKind = kind(roles);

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
                walk.openHeading = walk.items.size() - 1;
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
                    const ItemKind headingKind = walk.items[headingPosition].kind;
                    const std::optional<QString> headingSection =
                        walk.items[headingPosition].section;
                    walk.make(line, ownKind.value_or(headingKind), status(line, roles),
                              ItemSource::sectionChild(),
                              isPlainBullet(line) ? ItemForm::plainBullet : ItemForm::checkbox,
                              headingSection);
                    walk.items[headingPosition].childLines.push_back(line.index);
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

    std::deque<Item>& items = walk.items;
    for (Item& item : items) {
        if (item.kind == ItemKind::triage && item.source != ItemSource::taggedHeading() &&
            TriageRecord::read(item.text))
            item.status = ItemStatus::done;
    }
    QHash<qsizetype, const Item*> byLine;
    for (const Item& item : items) byLine.insert(item.line, &item);
    for (Item& item : items) {
        if (item.source != ItemSource::taggedHeading() || item.childLines.empty()) continue;
        const bool allDone =
            std::all_of(item.childLines.begin(), item.childLines.end(), [&](qsizetype line) {
                const Item* child = byLine.value(line);
                return child && child->status == ItemStatus::done;
            });
        if (allDone) item.status = ItemStatus::done;
    }
    return ReaderSupport::gathered(std::move(items));
}

}  // namespace quorlen::TaggedLinesParser
