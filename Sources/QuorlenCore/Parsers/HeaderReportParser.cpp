/*
 * Turns the headings of a report file into items. One pass carries the current status section
 * along: a level-2 status heading sets it, any other level-2 heading clears it and becomes an item
 * itself, and a level-3 heading becomes an item only while a section is set. An item's tags come
 * from its whole block, so the block range is worked out before the item is built. The work sits
 * in templates over the document type, and the public overloads only forward to them.
 */
#include "Parsers/HeaderReportParser.h"

#include "Markdown/ItemText.h"
#include "Parsers/AnchorMaker.h"
#include "Parsers/CheckboxListParser.h"
#include "Parsers/ReaderSupport.h"
#include "Parsers/SectionStatus.h"

#include <QRegularExpression>

namespace quorlen::HeaderReportParser {

namespace {

// Numbered and indented list items do not count, so they have no say in matchesIn, boxes included.
bool isTopLevelBullet(const MarkdownLine& line)
{
    return line.listItem && !line.listItem->ordered && line.listItem->indent == 0;
}

// What a status heading hands down to the level-3 items after it: their section label and whether
// they start as done.
struct StatusSection {
    std::optional<QString> label;
    bool done = false;
};

template <typename Document>
Item headingItem(const Document& document, AnchorMaker<Document>& anchors, const MarkdownLine& line,
                 const QString& path, ItemKind formatKind, LineRange block, bool headingDone,
                 ItemForm form, const std::optional<QString>& section)
{
    std::vector<Tag> tags;
    // The range starts at the heading itself, so its own tags come before those of the lines
    // below.
    for (qsizetype i = block.lower; i < block.upper; ++i) {
        const auto& lineTags = document[i].tags;
        tags.insert(tags.end(), lineTags.begin(), lineTags.end());
    }
    const auto roles = ReaderSupport::roles(tags);
    // Either source is enough: a tag can close an item under an open heading, but no tag reopens
    // one under a done heading.
    const bool done = headingDone || ReaderSupport::hasRole(roles, TagRole::Kind::todone);

    Item item;
    item.path = path;
    item.line = line.index;
    item.text = MarkdownDocument::ownCopy(line.text);
    item.kind = CheckboxListParser::explicitKind(roles).value_or(formatKind);
    item.status = done ? ItemStatus::done : ItemStatus::open;
    item.source = ItemSource::taskFile(TaskShape::headerReport);
    item.form = form;
    item.tags = std::move(tags);
    item.section = section;
    item.block = block;
    item.anchor = anchors.anchor(line.index, section);
    return item;
}

}  // namespace

// A top-level box settles the answer at once; otherwise the whole document is read, since a status
// heading may follow the bullets. "### A" with "- step" below it fails alone but passes when "##
// Open" is also present.
template <typename Document>
bool matchesIn(const Document& document)
{
    bool hasLevel3 = false, hasStatusSection = false, hasPlainBullet = false;
    for (const MarkdownLine& line : document.lines()) {
        if (!line.isBody()) continue;
        if (isTopLevelBullet(line)) {
            if (line.listItem->checkbox) return false;
            hasPlainBullet = true;
        } else if (line.heading) {
            if (line.heading->level == 3) hasLevel3 = true;
            if (line.heading->level == 2 && SectionStatus::sectionStatus(line.heading->text))
                hasStatusSection = true;
        }
    }
    if (!hasLevel3) return false;
    return hasStatusSection || !hasPlainBullet;
}

// Headings outside the level limits stay in the block. With "### A" at 5, "#### B" at 8 and "###
// C" at 10, limits 1 to 3 give {5, 10}.
template <typename Document>
LineRange blockRangeIn(const Document& document, qsizetype start, int minLevel, int maxLevel)
{
    for (qsizetype i = start + 1; i < document.count(); ++i) {
        const auto& heading = document[i].heading;
        if (heading && heading->level >= minLevel && heading->level <= maxLevel) return {start, i};
    }
    return {start, document.count()};
}

template <typename Document>
std::vector<Item> parseIn(const Document& document, const QString& path, ItemKind kind)
{
    std::vector<Item> items;
    std::optional<StatusSection> status;
    AnchorMaker anchors(document, path);
    for (const MarkdownLine& line : document.lines()) {
        if (!line.isBody() || !line.heading) continue;
        const int level = line.heading->level;
        const QString& text = line.heading->text;
        if (level == 2) {
            if (const auto strict = SectionStatus::sectionStatus(text)) {
                status = StatusSection{ReaderSupport::sectionLabel(line), *strict};
                continue;
            }
            // Level-3 headings below this one now make no items; they belong to its block, which
            // runs to the next level 1 or 2 heading.
            status.reset();
            const bool headingDone = SectionStatus::classify(text).value_or(false);
            items.push_back(headingItem(document, anchors, line, path, kind,
                                        blockRangeIn(document, line.index, 1, 2), headingDone,
                                        ItemForm::headerStandalone, std::nullopt));
        } else if (level == 3 && status) {
            items.push_back(headingItem(document, anchors, line, path, kind,
                                        blockRangeIn(document, line.index, 1, 3), status->done,
                                        ItemForm::headerNested, status->label));
        }
    }
    return items;
}

// Each item's label must start with a capital T, digits and a word boundary: "T12 Login" passes,
// "T12a" does not. An empty item list passes this test, leaving the answer to the box check, which
// counts boxes at any indent.
template <typename Document>
bool isGuideIn(const Document& document, const std::vector<Item>& items)
{
    static const QRegularExpression numbered(QStringLiteral("\\AT\\d+\\b"),
                                             QRegularExpression::UseUnicodePropertiesOption);
    for (const Item& item : items) {
        if (!numbered.match(ItemText::label(item.displayText())).hasMatch()) return false;
    }
    for (const MarkdownLine& line : document.lines()) {
        if (line.isBody() && line.listItem && line.listItem->checkbox) return false;
    }
    return true;
}

bool matches(const MarkdownDocument& document)
{
    return matchesIn(document);
}

bool matches(const Utf8Document& document)
{
    return matchesIn(document);
}

std::vector<Item> parse(const MarkdownDocument& document, const QString& path, ItemKind kind)
{
    return parseIn(document, path, kind);
}

std::vector<Item> parse(const Utf8Document& document, const QString& path, ItemKind kind)
{
    return parseIn(document, path, kind);
}

LineRange blockRange(const MarkdownDocument& document, qsizetype start, int minLevel, int maxLevel)
{
    return blockRangeIn(document, start, minLevel, maxLevel);
}

bool isGuide(const MarkdownDocument& document, const std::vector<Item>& items)
{
    return isGuideIn(document, items);
}

bool isGuide(const Utf8Document& document, const std::vector<Item>& items)
{
    return isGuideIn(document, items);
}

}  // namespace quorlen::HeaderReportParser
