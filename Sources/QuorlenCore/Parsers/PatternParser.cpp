/*
 * Walks the document once from top to bottom and builds an item from each body line the pattern
 * matches with some text left after trimming. The section label is carried from one heading to the
 * lines below it, so lines must be read in order. Both public overloads run the same template,
 * which keeps the two document types in step.
 */
#include "Parsers/PatternParser.h"

#include "Markdown/ItemText.h"
#include "Parsers/AnchorMaker.h"
#include "Parsers/CheckboxListParser.h"
#include "Parsers/ReaderSupport.h"
#include "Text/TextLines.h"

namespace quorlen::PatternParser {

template <typename Document>
std::vector<Item> parseIn(const Document& document, const QString& path, const LinePattern& pattern,
                          ItemKind kind)
{
    std::deque<Item> items;
    const LinePattern::Expression expression = pattern.compiled();
    std::optional<QString> section;
    AnchorMaker anchors(document, path);

    for (const MarkdownLine& line : document.lines()) {
        if (!line.isBody()) continue;
        // Set before the match, so a heading that is itself a task lies in its own section. A
        // heading with an empty label clears the section instead of leaving the earlier one in
        // force.
        if (line.heading) section = ReaderSupport::sectionLabel(line);
        auto m = LinePattern::match(line.text, expression);
        if (!m || whitespaceTrimmed(m->text).isEmpty()) continue;

        const auto roles = ReaderSupport::roles(line.tags);
        const bool done = m->isDone() || ReaderSupport::hasRole(roles, TagRole::Kind::todone);

        Item item;
        item.path = path;
        item.line = line.index;
        item.text = MarkdownDocument::ownCopy(line.text);
        item.kind = CheckboxListParser::explicitKind(roles).value_or(kind);
        item.status = done ? ItemStatus::done : ItemStatus::open;
        item.source = ItemSource::taskFile(TaskShape::pattern);
        item.form = ItemForm::pattern;
        item.tags = line.tags;
        // The captured priority is not one of the line's tags, hence the empty range 0 to 0.
        if (m->priority && !Item::priority(line.tags))
            item.inheritedTags.push_back(Tag{m->priority->tag(), Tag::Range{0, 0}});
        item.section = section;
        item.anchor = anchors.anchor(line.index, section);
        item.patternText = MarkdownDocument::ownCopy(m->text);
        items.push_back(std::move(item));
    }
    return ReaderSupport::gathered(std::move(items));
}

std::vector<Item> parse(const MarkdownDocument& document, const QString& path,
                        const LinePattern& pattern, ItemKind kind)
{
    return parseIn(document, path, pattern, kind);
}

std::vector<Item> parse(const Utf8Document& document, const QString& path,
                        const LinePattern& pattern, ItemKind kind)
{
    return parseIn(document, path, pattern, kind);
}

}  // namespace quorlen::PatternParser
