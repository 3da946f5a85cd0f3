/*
 * Reads a line's text into a heading or a list item, plus its tags. The constructor tries the
 * heading first and the list item only when that fails, so a line never gets both from it. The two
 * parsers depend on the text alone and don't check the region, which is left to their caller.
 * Offsets they store index that same text, so they hold only while it stays unchanged.
 */
#include "MarkdownLine.h"

#include "Tags/TagExtractor.h"
#include "Text/TextLines.h"

#include <algorithm>

namespace quorlen {

namespace {

bool isBlankUnit(QChar c)
{
    return c == u' ' || c == u'\t';
}

// One or more "#" and nothing else.
bool onlyHashes(QStringView text)
{
    if (text.isEmpty()) return false;
    for (QChar c : text) {
        if (c != u'#') return false;
    }
    return true;
}

}  // namespace

MarkdownLine::Checkbox::Checkbox(QStringView mark)
{
    if (mark == u" ") {
        kind = Kind::open;
    } else if (mark == u"x" || mark == u"X" || mark == u"-") {
        kind = Kind::done;
    } else {
        kind = Kind::other;
        this->mark = mark.toString();
    }
}

MarkdownLine::MarkdownLine(qsizetype index, QString text, Region region)
    : index(index), text(std::move(text)), region(region)
{
    // MarkdownDocument and Utf8Document rely on this return: they build lines as code to hold a
    // text without parsing it.
    if (region != Region::body) return;
    heading = parseHeading(this->text);
    if (!heading) listItem = parseListItem(this->text);
    tags = TagExtractor::tags(this->text);
}

std::optional<MarkdownLine::Heading> MarkdownLine::parseHeading(QStringView text)
{
    // "#" and space are single UTF-16 units, so scanning units is scanning scalars here.
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    if (i > 3) return std::nullopt;
    const qsizetype hashesStart = i;
    while (i < text.size() && text[i] == u'#') ++i;
    const qsizetype level = i - hashesStart;
    if (level < 1 || level > 6) return std::nullopt;
    // "#tag" is therefore no heading, while a bare "#" is one with empty text.
    if (i < text.size() && !isBlankUnit(text[i])) return std::nullopt;

    const QStringView rest = whitespaceTrimmed(text.mid(i));
    QString headingText;
    const qsizetype lastBlank = std::max(rest.lastIndexOf(u' '), rest.lastIndexOf(u'\t'));
    // "Plan ##" becomes "Plan", but "Plan C#" stays whole because its last word is not hashes
    // alone. A rest of only hashes, as in "## ##", leaves the text empty.
    if (lastBlank >= 0 && onlyHashes(QStringView(rest).mid(lastBlank + 1))) {
        headingText = trimmingWhitespace(rest.left(lastBlank));
    } else if (!onlyHashes(rest)) {
        headingText = rest.toString();
    }
    return Heading{static_cast<int>(level), headingText};
}

std::optional<MarkdownLine::ListItem> MarkdownLine::parseListItem(QStringView text)
{
    const qsizetype n = text.size();
    ListItem item;
    qsizetype i = 0;
    for (; i < n && isBlankUnit(text[i]); ++i) item.indent += text[i] == u'\t' ? 4 : 1;
    if (i == n) return std::nullopt;

    const QChar marker = text[i];
    if (marker == u'-' || marker == u'*' || marker == u'+') {
        ++i;
    } else if (marker >= u'0' && marker <= u'9') {
        const qsizetype digitsStart = i;
        while (i < n && text[i] >= u'0' && text[i] <= u'9') ++i;
        // At most nine digits are accepted, and a "." or ")" must follow them.
        if (i - digitsStart > 9 || i == n || (text[i] != u'.' && text[i] != u')'))
            return std::nullopt;
        ++i;
        item.ordered = true;
    } else {
        return std::nullopt;
    }
    // This keeps "-5" and "**bold**" from being items; a marker that ends the line still counts.
    if (i < n && !isBlankUnit(text[i])) return std::nullopt;

    qsizetype p = i;
    while (p < n && isBlankUnit(text[p])) ++p;
    item.contentOffset = p;

    // In "- [x] Milk" the bracket is at 2, so the mark's offset is 3 and the content starts at 6.
    // The blank required after "]" keeps "[x](y)" as plain content.
    if (n - p >= 3 && text[p] == u'[' && text[p + 2] == u']' &&
        (p + 3 == n || isBlankUnit(text[p + 3])) && !text[p + 1].isSurrogate()) {
        item.checkbox = Checkbox(text.mid(p + 1, 1));
        item.checkboxOffset = p + 1;
        qsizetype content = p + 3;
        while (content < n && isBlankUnit(text[content])) ++content;
        item.contentOffset = content;
    }
    return item;
}

QString MarkdownLine::content() const
{
    if (heading) return heading->text;
    if (listItem) return text.mid(listItem->contentOffset);
    return trimmingWhitespace(text);
}

bool MarkdownLine::isBlank() const
{
    for (QChar c : text) {
        // Spaces and tabs are passed cheaply; the first other character hands the whole text to
        // the full white-space test, which settles the answer.
        if (c != u' ' && c != u'\t') return whitespaceTrimmed(text).isEmpty();
    }
    return true;
}

}  // namespace quorlen
