/*
 * Builds the Markdown line for a new task and finds where in a file's text it goes. `line` turns
 * typed text into a checkbox item, and each `appending` overload returns the whole new text, or
 * nothing when the requested heading or section is not there. Both split the text into lines and
 * build the document from those same lines, so an index found in one is valid in the other. The
 * position is either next to existing tasks, with no added spacing, or a fallback that is set
 * apart from surrounding prose by empty lines. No state is kept between calls.
 */
#include "Mutations/NewTask.h"

#include "Markdown/ItemText.h"
#include "Markdown/MarkdownDocument.h"
#include "Parsers/FileFocus.h"
#include "Tags/TagExtractor.h"
#include "Text/TextLines.h"
#include "Text/Unicode.h"

#include <vector>

namespace quorlen::NewTask {

namespace {

// Covers LF, vertical tab, form feed and CR, then next line and the Unicode line and paragraph
// separators. A CR LF pair counts as two breaks; `line` drops the empty piece between them.
bool isNewline(char32_t c)
{
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool startsWithWhitespace(QStringView text)
{
    return !text.isEmpty() && Unicode::isWhiteSpace(Unicode::scalarAt(text, 0).value);
}

bool holdsText(const MarkdownLine& line)
{
    return !line.isBlank();
}

// Only level-2 headings in the body count as sections, so a matching line in another region is
// ignored.
bool isSectionHeading(const MarkdownLine& line)
{
    return line.isBody() && line.heading && line.heading->level == 2;
}

// The range's upper bound is exclusive, so this is the first line after the front matter, or 0
// without any.
qsizetype frontMatterEnd(const MarkdownDocument& document)
{
    return document.frontMatterRange() ? document.frontMatterRange()->upper : 0;
}

// The first body heading after `after` whose level is `level` or a higher rank.
qsizetype sectionEnd(const MarkdownDocument& document, qsizetype after, int level)
{
    // A smaller level number is a higher rank: a level-2 section ends at the next # or ## heading,
    // while ### stays inside it. Without such a heading it runs to the end of the file.
    for (qsizetype i = after + 1; i < document.count(); ++i) {
        const MarkdownLine& l = document[i];
        if (l.isBody() && l.heading && l.heading->level <= level) return i;
    }
    return document.count();
}

// Below a level-1 title that stands first among the lines before `before`, or else at the
// front-matter end.
qsizetype afterTitle(const MarkdownDocument& document, qsizetype before)
{
    const qsizetype start = frontMatterEnd(document);
    for (qsizetype i = start; i < before; ++i) {
        const MarkdownLine& l = document[i];
        if (!holdsText(l)) continue;
        if (l.isBody() && l.heading && l.heading->level == 1) return i + 1;
        // Other text comes first, so a title further down does not count.
        return start;
    }
    return start;
}

// After the last top-level open task in [start, end) and the indented lines that follow it.
std::optional<qsizetype> afterLastOpenTask(const MarkdownDocument& document, qsizetype start,
                                           qsizetype end)
{
    // Walks backwards, so the first match is the last open task. Done tasks and nested items are
    // passed over.
    for (qsizetype i = end - 1; i >= start; --i) {
        const MarkdownLine& l = document[i];
        if (!l.isBody() || !l.listItem || l.listItem->indent != 0) continue;
        if (!l.listItem->checkbox || l.listItem->checkbox->isDone()) continue;
        qsizetype position = i + 1;
        for (qsizetype k = position; k < end; ++k) {
            const MarkdownLine& next = document[k];
            if (next.isBlank()) continue;
            if (!startsWithWhitespace(next.text)) break;
            position = k + 1;
        }
        return position;
    }
    return std::nullopt;
}

// The line with an empty line before it when it would touch a line of text that is no list
// item, and one after it likewise.
QStringList spaced(const QString& line, qsizetype position, const MarkdownDocument& document)
{
    // Positions outside the document separate nothing, so no empty line is added at the very start
    // or end of the file.
    auto separates = [&](qsizetype i) {
        if (i < 0 || i >= document.count()) return false;
        const MarkdownLine& l = document[i];
        return !l.isBlank() && !l.listItem;
    };
    QStringList lines;
    if (separates(position - 1)) lines << QString();
    lines << line;
    if (separates(position)) lines << QString();
    return lines;
}

QString inserting(TextLines lines, qsizetype position, const QStringList& with)
{
    // The range is empty, so nothing is replaced and the new lines are inserted before `position`.
    lines.replace(LineRange{position, position}, with);
    return lines.text();
}

MarkdownDocument documentOf(const TextLines& lines)
{
    return MarkdownDocument::fromLines(lines.contents());
}

}  // namespace

std::optional<QString> line(QStringView text, bool tagged)
{
    QStringList pieces;
    qsizetype start = 0;
    for (const Unicode::Scalar& s : Unicode::scalars(text)) {
        if (!isNewline(s.value)) continue;
        if (s.offset > start) pieces << text.mid(start, s.offset - start).toString();
        start = s.offset + s.width;
    }
    if (start < text.size()) pieces << text.mid(start).toString();

    const QString joined = trimmingWhitespace(pieces.join(u' '));
    if (joined.isEmpty()) return std::nullopt;

    QString result = QStringLiteral("- [ ] ") + joined;
    if (!tagged) return result;
    for (const Tag& tag : TagExtractor::tags(joined)) {
        switch (tag.role().kind()) {
            case TagRole::Kind::todo:
            case TagRole::Kind::todone:
            case TagRole::Kind::idea:
            case TagRole::Kind::principle:
                return result;
            default:
                break;
        }
    }
    return result + QStringLiteral(" #todo");
}

bool usesCheckboxes(QStringView text)
{
    const MarkdownDocument document(text);
    bool hasTodo = false;
    for (const MarkdownLine& l : document.lines()) {
        if (!l.isBody()) continue;
        const QString trimmed = trimmingWhitespace(l.text);
        if (trimmed.startsWith(u"- [ ] ") || trimmed.startsWith(u"- [x] ") ||
            trimmed.startsWith(u"- [X] "))
            return true;
        // One tag is enough to stop extracting them, but the scan goes on because a later checkbox
        // still decides the answer.
        if (!hasTodo) {
            for (const Tag& tag : TagExtractor::tags(trimmed)) {
                if (tag.role().kind() == TagRole::Kind::todo) {
                    hasTodo = true;
                    break;
                }
            }
        }
    }
    return !hasTodo;
}

QStringList sections(QStringView text)
{
    const MarkdownDocument document(text);
    QStringList names;
    for (const MarkdownLine& l : document.lines()) {
        if (isSectionHeading(l)) names << l.heading->text;
    }
    return names;
}

// Compares the phase with the heading's label but returns the full heading text, which is the form
// `appending` compares with a section name. The first match wins.
std::optional<QString> section(QStringView phase, QStringView text)
{
    for (const QString& name : sections(text)) {
        if (ItemText::label(name) == phase) return name;
    }
    return std::nullopt;
}

// Each placement sets a range to search and a fallback. The task goes after the last open
// top-level task in that range, or at the fallback when there is none.
std::optional<QString> appending(const QString& line, QStringView text, const Placement& placement)
{
    const TextLines lines(text);
    const MarkdownDocument document = documentOf(lines);

    std::vector<qsizetype> sectionLines;
    for (const MarkdownLine& l : document.lines()) {
        if (isSectionHeading(l)) sectionLines.push_back(l.index);
    }

    qsizetype start = 0;
    qsizetype end = document.count();
    qsizetype fallback = 0;

    if (placement.kind == Placement::Kind::heading) {
        std::optional<qsizetype> anchor;
        // The remembered line number is only a hint, trusted while the line still has the
        // remembered text. Otherwise the first body heading with that text is used, so a heading
        // that has moved is still found.
        if (placement.line >= 0 && placement.line < document.count()) {
            const MarkdownLine& l = document[placement.line];
            if (l.isBody() && l.text == placement.text) {
                if (!l.heading) return std::nullopt;
                anchor = l.index;
            }
        }
        if (!anchor) {
            for (const MarkdownLine& l : document.lines()) {
                if (l.isBody() && l.heading && l.text == placement.text) {
                    anchor = l.index;
                    break;
                }
            }
        }
        if (!anchor) return std::nullopt;
        start = *anchor + 1;
        // The end follows the heading's own level, so deeper subsections are searched for open
        // tasks too.
        end = sectionEnd(document, *anchor, document[*anchor].heading->level);
        fallback = start;
    } else if (sectionLines.empty()) {
        // Without any section a named section lands where the top does.
        fallback = 0;
        // The range is still the whole document here. The fallback follows the last line with
        // text, ahead of trailing blank lines, and stays 0 in a blank file.
        for (qsizetype i = document.count() - 1; i >= 0; --i) {
            if (holdsText(document[i])) {
                fallback = i + 1;
                break;
            }
        }
    } else if (placement.kind == Placement::Kind::section) {
        std::optional<qsizetype> anchor;
        for (const qsizetype i : sectionLines) {
            if (document[i].heading->text == placement.name) {
                anchor = i;
                break;
            }
        }
        if (!anchor) return std::nullopt;
        start = *anchor + 1;
        end = sectionEnd(document, *anchor, 2);
        fallback = start;
    } else {
        // The top ends at the first section, so open tasks inside sections do not attract the new
        // one.
        start = 0;
        end = sectionLines.front();
        fallback = afterTitle(document, end);
    }

    if (const auto position = afterLastOpenTask(document, start, end))
        return inserting(lines, *position, {line});
    return inserting(lines, fallback, spaced(line, fallback, document));
}

// In a section the task goes after the last line with text, whether or not that is a task.
// Otherwise it goes to the top of the post, below the leading material that must stay first.
std::optional<QString> appending(const QString& line, QStringView text,
                                 const PostPlacement& placement)
{
    const TextLines lines(text);
    const MarkdownDocument document = documentOf(lines);
    const qsizetype count = document.count();

    if (placement.kind == PostPlacement::Kind::section) {
        std::optional<qsizetype> heading;
        for (const MarkdownLine& l : document.lines()) {
            if (isSectionHeading(l) && l.heading->text == placement.name) {
                heading = l.index;
                break;
            }
        }
        if (!heading) return std::nullopt;
        const qsizetype end = sectionEnd(document, *heading, 2);
        // Used when the section holds no text. The position is always past the heading, so the
        // line before it exists.
        qsizetype position = *heading + 1;
        for (qsizetype i = end - 1; i > *heading; --i) {
            if (holdsText(document[i])) {
                position = i + 1;
                break;
            }
        }
        const MarkdownLine& before = document[position - 1];
        // The task continues a list here, so no empty lines are added around it.
        if (before.isBody() && before.listItem) return inserting(lines, position, {line});
        return inserting(lines, position, spaced(line, position, document));
    }

    auto skipBlanks = [&](qsizetype from) {
        for (qsizetype i = from; i < count; ++i) {
            if (holdsText(document[i])) return i;
        }
        // Returning the count means no text is left; the `first < count` tests below depend on it
        // to avoid indexing past the end.
        return count;
    };

    qsizetype insertion = frontMatterEnd(document);
    qsizetype first = skipBlanks(insertion);
    if (first < count && document[first].isBody() && FileFocus::isMarker(document[first].text)) {
        insertion = first + 1;
        first = skipBlanks(insertion);
    }
    if (first < count && document[first].isBody() &&
        trimmingWhitespace(document[first].text).startsWith(u"<!--")) {
        // The search starts on the opening line, so a one-line comment is closed at once. If no
        // end is found, the insertion point stays where it was, before the comment.
        for (qsizetype i = first; i < count; ++i) {
            if (document[i].text.contains(u"-->")) {
                insertion = i + 1;
                break;
            }
        }
        first = skipBlanks(insertion);
    }
    if (first < count && document[first].isBody() && document[first].listItem &&
        document[first].listItem->checkbox) {
        // A task list already stands at the top: the new task joins its end.
        qsizetype stop = first;
        while (stop < count) {
            const MarkdownLine& l = document[stop];
            if (l.isBlank()) break;
            if (!l.listItem && !startsWithWhitespace(l.text)) break;
            ++stop;
        }
        return inserting(lines, stop, {line});
    }
    return inserting(lines, insertion, spaced(line, insertion, document));
}

}  // namespace quorlen::NewTask
