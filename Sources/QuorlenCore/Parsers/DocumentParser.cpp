/*
 * Runs the reader a format calls for over a classified document and fills a ParsedDocument. The
 * public overloads end in the `read` template, the one taking plain text after building its
 * document and format. Items reach a sink by two routes: streamed out of `readShape` through
 * `levelled`, or gathered in `parsed.items` and handed over by `read`. On either route the tag
 * levels are applied before the sink sees an item.
 */
#include "Parsers/DocumentParser.h"

#include "Parsers/CheckboxListParser.h"
#include "Parsers/FileFocus.h"
#include "Parsers/HeaderReportParser.h"
#include "Parsers/PatternParser.h"
#include "Parsers/PlanParser.h"
#include "Parsers/TagLevels.h"
#include "Parsers/TaggedLinesParser.h"

namespace quorlen::DocumentParser {

namespace {

// With a sink, the readers that can hand their items over one at a time do, each item given its
// inherited tags first; the rest gather them, and `parse` hands those over.
template <typename Document>
void readShape(ParsedDocument& parsed, const Document& document, const QString& path,
               const TaskFormat& format, TaskShape shape, const ItemSink* sink,
               const TagLevels& levels)
{
    // Settled before the shape is stored, so `parsed.shape` names the reader that really ran. Only
    // a checkbox list can turn into a header report, and the document is tested only when the
    // format asks for it.
    if (format.detectsHeaderReport && shape == TaskShape::checkboxList &&
        HeaderReportParser::matches(document))
        shape = TaskShape::headerReport;
    parsed.shape = shape;
    // Dereferences `sink`, so it may be passed on only in branches that have checked it.
    const auto levelled = [&](Item&& item) {
        levels.apply(item);
        (*sink)(std::move(item));
    };
    switch (shape) {
        case TaskShape::checkboxList:
            if (sink)
                CheckboxListParser::parse(document, path, format.kind, levelled);
            else
                parsed.items = CheckboxListParser::parse(document, path, format.kind);
            break;
        case TaskShape::headerReport:
            // Gathered even when there is a sink, since the guide test below needs the finished
            // list. A guide loses its items but keeps the header report shape.
            parsed.items = HeaderReportParser::parse(document, path, format.kind);
            // A numbered test guide is not a list of tests.
            if (isNamed(path, names(WellKnownFile::tests)) &&
                HeaderReportParser::isGuide(document, parsed.items))
                parsed.items.clear();
            break;
        case TaskShape::plan: {
            auto result = PlanParser::parse(document, path);
            parsed.plan = std::move(result.plan);
            parsed.items = std::move(result.items);
            break;
        }
        // A format holding a LinePattern never gets here, as `read` handles it first.
        case TaskShape::taggedLines:
        case TaskShape::pattern:
            if (sink)
                TaggedLinesParser::parse(document, path, levelled);
            else
                parsed.items = TaggedLinesParser::parse(document, path);
            break;
    }
}

template <typename Document>
ParsedDocument read(const Document& document, const QString& path, const TaskFormat& format,
                    const ItemSink* sink)
{
    ParsedDocument parsed;
    parsed.path = path;
    parsed.frontMatter = FrontMatter::make(document);
    // Built before any reader runs, because streamed items need their inherited tags while the
    // reading is still going on.
    const TagLevels levels(document);

    if (const auto* pattern = std::get_if<LinePattern>(&format.reader)) {
        parsed.shape = TaskShape::pattern;
        parsed.items = PatternParser::parse(document, path, *pattern, format.kind);
    } else {
        readShape(parsed, document, path, format, std::get<TaskShape>(format.reader), sink, levels);
    }

    // Streamed items are not in this list, so none gets its levels twice.
    parsed.items = levels.apply(std::move(parsed.items));
    if (sink) {
        for (Item& item : parsed.items) (*sink)(std::move(item));
        // The items were moved from just above; a new vector drops the husks and their storage, so
        // the result's list is empty.
        parsed.items = std::vector<Item>();
    }
    parsed.note = NoteFacts::make(document, parsed.frontMatter, levels.file);
    // Looked up once for both fields below: when `titleFocus` is true, `focusLine` is the title's
    // line.
    const std::optional<FileFocus::TitleTag> titleTag =
        FileFocus::titleTag(document, parsed.frontMatter);
    parsed.focusLine = FileFocus::line(document, titleTag);
    parsed.titleFocus = titleTag.has_value();
    parsed.headings = SectionFocus::headings(document);
    return parsed;
}

}  // namespace

ParsedDocument parse(const MarkdownDocument& document, const QString& path,
                     const TaskFormat& format)
{
    return read(document, path, format, nullptr);
}

ParsedDocument parse(const MarkdownDocument& document, const QString& path,
                     const TaskFormat& format, const ItemSink& sink)
{
    return read(document, path, format, &sink);
}

ParsedDocument parse(const Utf8Document& document, const QString& path, const TaskFormat& format)
{
    return read(document, path, format, nullptr);
}

ParsedDocument parse(const Utf8Document& document, const QString& path, const TaskFormat& format,
                     const ItemSink& sink)
{
    return read(document, path, format, &sink);
}

ParsedDocument parse(QStringView text, const QString& path, std::span<const TaskFormat> formats,
                     const QSet<WellKnownFile>& off)
{
    const MarkdownDocument document(text);
    return parse(document, path, TaskFormat::resolve(path, formats, off));
}

}  // namespace quorlen::DocumentParser
