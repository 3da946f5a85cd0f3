/*
 * Locates a file's focus mark and edits it in or out of the text. The lookups share template
 * bodies, so both document types follow the same rules. `adding` and `removing` split the text
 * into TextLines and classify those same lines, so a line number found in the document can be used
 * to edit the lines. Both leave early with no result when there is nothing to change.
 */
#include "Parsers/FileFocus.h"

#include "Markdown/LineEdit.h"
#include "Markdown/MarkdownDocument.h"
#include "Markdown/Utf8Document.h"
#include "Parsers/FrontMatter.h"
#include "Tags/TagExtractor.h"
#include "Text/TextLines.h"
#include "Text/Unicode.h"

#include <algorithm>
#include <vector>

namespace quorlen::FileFocus {

namespace {

// The tag's range counts from the start of `text`; a caller that passes part of a line must shift
// it.
std::optional<Tag> firstFocusTag(QStringView text)
{
    for (const Tag& tag : TagExtractor::tags(text)) {
        if (tag.role().kind() == TagRole::Kind::focus) return tag;
    }
    return std::nullopt;
}

// The range's upper end is exclusive, so this is the first line below the front matter, or 0
// without one.
qsizetype frontMatterEnd(const MarkdownDocument& document)
{
    return document.frontMatterRange() ? document.frontMatterRange()->upper : 0;
}

}  // namespace

bool isMarker(QStringView line)
{
    // The first test rules out indented lines, which trimming alone would let through; trailing
    // whitespace is accepted.
    return line.startsWith(u'#') && whitespaceTrimmed(line) == u"#focus";
}

std::optional<TitleTag> titleTag(const MarkdownDocument& document)
{
    return titleTag(document, FrontMatter::make(document));
}

namespace {

// Works on the raw line because the result must be positions in it, which the field's unquoted
// value cannot give. `start` follows the value's first character: for `title: "Plan #focus"` it
// goes from 6 to 7 past the space and to 8 past the quote. The tag lies at 5 to 11 in the value,
// hence 13 to 19 in the line.
template <typename Document>
std::optional<TitleTag> titleTagOf(const Document& document,
                                   const std::optional<FrontMatter>& frontMatter)
{
    if (!frontMatter) return std::nullopt;
    const FrontMatter::Field* title = frontMatter->field(u"title");
    if (!title || title->list || title->line < 0 || title->line >= document.count())
        return std::nullopt;

    const QString& line = document[title->line].text;
    const qsizetype separator =
        line.indexOf(frontMatter->format == FrontMatter::Format::toml ? u'=' : u':');
    if (separator < 0) return std::nullopt;

    qsizetype start = separator + 1;
    while (start < line.size() && (line.at(start) == u' ' || line.at(start) == u'\t')) ++start;
    QString value = trimmingTrailingWhitespace(QStringView(line).mid(start));
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front()) {
        value = value.mid(1, value.size() - 2);
        ++start;
    }

    const std::optional<Tag> tag = firstFocusTag(value);
    if (!tag) return std::nullopt;
    return TitleTag{title->line, Tag::Range{tag->range.lower + start, tag->range.upper + start}};
}

template <typename Document>
std::optional<qsizetype> lineOf(const Document& document, const std::optional<TitleTag>& titleTag)
{
    if (titleTag) return titleTag->line;
    for (const MarkdownLine& l : document.lines()) {
        if (l.isBody() && isMarker(l.text)) return l.index;
    }
    return std::nullopt;
}

}  // namespace

std::optional<TitleTag> titleTag(const MarkdownDocument& document,
                                 const std::optional<FrontMatter>& frontMatter)
{
    return titleTagOf(document, frontMatter);
}

std::optional<TitleTag> titleTag(const Utf8Document& document,
                                 const std::optional<FrontMatter>& frontMatter)
{
    return titleTagOf(document, frontMatter);
}

std::optional<qsizetype> line(const MarkdownDocument& document)
{
    return line(document, titleTag(document));
}

std::optional<qsizetype> line(const MarkdownDocument& document,
                              const std::optional<TitleTag>& titleTag)
{
    return lineOf(document, titleTag);
}

std::optional<qsizetype> line(const Utf8Document& document, const std::optional<TitleTag>& titleTag)
{
    return lineOf(document, titleTag);
}

QString displayTitle(QStringView title)
{
    // Tags are looked up afresh after each cut, since a cut shifts the positions of what follows.
    QString out = title.toString();
    while (const std::optional<Tag> tag = firstFocusTag(out)) out = cutting(tag->range, out);
    return out;
}

std::optional<QString> adding(QStringView text)
{
    TextLines lines(text);
    const MarkdownDocument document = MarkdownDocument::fromLines(lines.contents());
    if (line(document)) return std::nullopt;

    QStringList inserted{QStringLiteral("#focus")};
    qsizetype at = frontMatterEnd(document);
    if (document.frontMatterRange()) {
        if (at < document.count() && document[at].isBlank())
            ++at;
        else
            inserted.prepend(QString());
    }
    if (at < document.count() && !document[at].isBlank()) inserted.append(QString());

    // An empty range replaces nothing, so this purely inserts.
    lines.replace(LineRange{at, at}, inserted);
    return lines.text();
}

std::optional<QString> removing(QStringView text)
{
    TextLines lines(text);
    const MarkdownDocument document = MarkdownDocument::fromLines(lines.contents());

    std::vector<qsizetype> markers;
    for (const MarkdownLine& l : document.lines()) {
        if (l.isBody() && isMarker(l.text)) markers.push_back(l.index);
    }
    const std::optional<TitleTag> tag = titleTag(document);
    if (markers.empty() && !tag) return std::nullopt;

    // Last first, so earlier line numbers stay valid; blankness is judged on the file as read.
    const qsizetype end = frontMatterEnd(document);
    for (auto m = markers.rbegin(); m != markers.rend(); ++m) {
        const qsizetype at = *m;
        const bool opensParagraph = at == 0 || document[at - 1].isBlank() || at == end;
        const bool blankAfter = at + 1 < document.count() && document[at + 1].isBlank();
        lines.replace(LineRange{at, at + (opensParagraph && blankAfter ? 2 : 1)}, {});
    }

    // The title lies in the front matter, above every marker line removed.
    if (tag) lines[tag->line] = cutting(tag->range, lines[tag->line]);
    return lines.text();
}

QString cutting(Tag::Range range, QStringView text)
{
    qsizetype lower = std::clamp<qsizetype>(range.lower, 0, text.size());
    qsizetype upper = std::clamp<qsizetype>(range.upper, lower, text.size());
    // At most one space goes, so the words on either side stay apart: "Plan #focus now" gives
    // "Plan now", and "#focus Plan" gives "Plan".
    if (lower >= 1 && text.at(lower - 1) == u' ')
        --lower;
    else if (upper < text.size() && text.at(upper) == u' ')
        ++upper;
    QString out = text.left(lower).toString();
    out.append(text.mid(upper));
    return Unicode::repairingSurrogates(std::move(out));
}

}  // namespace quorlen::FileFocus
