/*
 * Computes a line's edited text and leaves the given line as it was. Striking and unstriking both
 * take their bounds from textSpan, so the pair agrees on where the "~~" goes; the other edits work
 * from tag ranges or from the end of the text. Edited results go through
 * Unicode::repairingSurrogates last, because a cut at a UTF-16 offset can split a pair.
 */
#include "Markdown/LineEdit.h"

#include "Text/Unicode.h"

#include <algorithm>
#include <vector>

namespace quorlen {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The upper bound is exclusive, so it may equal the length. Tags come separately from the text
// being edited, hence the test before a range is used as an offset.
bool liesIn(const Tag::Range& range, qsizetype length)
{
    return range.lower >= 0 && range.lower <= range.upper && range.upper <= length;
}

}  // namespace

namespace LineEdit {

Span textSpan(const MarkdownLine& line)
{
    const QString& text = line.text;
    qsizetype start = 0;
    if (line.listItem) {
        start = std::clamp<qsizetype>(line.listItem->contentOffset, 0, text.size());
    } else {
        while (start < text.size() && isBlank(text.at(start))) ++start;
    }

    std::vector<Tag::Range> trailing;
    // The loop below pops from the back, so it relies on the line's tags being in line order.
    for (const Tag& tag : line.tags) {
        if (tag.range.lower >= start && liesIn(tag.range, text.size()))
            trailing.push_back(tag.range);
    }

    qsizetype end = text.size();
    // For "- [ ] Buy milk #a #b" the end moves from 20 to 18, 17, 15 and then 14, giving the span
    // 6 to 14. A tag followed by more text stops the loop and stays inside the span.
    for (;;) {
        while (end > start && isBlank(text.at(end - 1))) --end;
        if (trailing.empty() || trailing.back().upper != end) break;
        end = trailing.back().lower;
        trailing.pop_back();
    }
    return Span{start, std::max(start, end)};
}

QString strikingThrough(const MarkdownLine& line)
{
    const Span span = textSpan(line);
    QString out = line.text;
    // The end goes first: inserting at the start would shift it by two.
    out.insert(span.end, QStringLiteral("~~"));
    out.insert(span.start, QStringLiteral("~~"));
    return Unicode::repairingSurrogates(std::move(out));
}

std::optional<QString> unstriking(const MarkdownLine& line)
{
    const Span span = textSpan(line);
    const QString& text = line.text;
    // With fewer than four units the two pairs would share a tilde, as in "~~~".
    if (span.size() < 4) return std::nullopt;
    if (text.at(span.start) != u'~' || text.at(span.start + 1) != u'~' ||
        text.at(span.end - 2) != u'~' || text.at(span.end - 1) != u'~') {
        return std::nullopt;
    }
    QString out = text;
    out.remove(span.end - 2, 2);
    out.remove(span.start, 2);
    return Unicode::repairingSurrogates(std::move(out));
}

QString appending(QStringView line, QStringView text)
{
    // The trimmed text is a prefix of the line, so its size is also the insertion offset.
    const qsizetype point = trimmingTrailingWhitespace(line).size();
    QString out;
    out.reserve(line.size() + text.size() + 1);
    out.append(line.left(point));
    if (point > 0) out.append(u' ');
    out.append(text);
    out.append(line.mid(point));
    return Unicode::repairingSurrogates(std::move(out));
}

QString renaming(QStringView line, const Tag& tag, QStringView newName)
{
    if (!liesIn(tag.range, line.size())) return line.toString();
    // The second test keeps a tag without cased letters, equal to both its forms, from counting as
    // capitals.
    const bool capitals =
        tag.raw == Unicode::uppercased(tag.raw) && tag.raw != Unicode::lowercased(tag.raw);
    const QString name = capitals ? Unicode::uppercased(newName) : newName.toString();
    QString out = line.toString();
    out.replace(tag.range.lower, tag.range.size(), u'#' + name);
    return Unicode::repairingSurrogates(std::move(out));
}

QString removing(QStringView line, std::span<const Tag> tags)
{
    std::vector<Tag::Range> ranges;
    for (const Tag& tag : tags) {
        if (liesIn(tag.range, line.size())) ranges.push_back(tag.range);
    }
    // Last first, so each removal leaves the positions of the ones still to come alone.
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const Tag::Range& a, const Tag::Range& b) { return a.lower > b.lower; });

    QString out = line.toString();
    qsizetype limit = out.size();  // nothing at or after here is the original text any more
    for (const Tag::Range& range : ranges) {
        // A tag given twice, or overlapping one already removed, would cut the wrong text.
        if (range.upper > limit) continue;
        // "a #x b" becomes "a b" by taking the space before the tag; "#x b" becomes "b" by taking
        // the one after.
        qsizetype from = range.lower;
        qsizetype to = range.upper;
        if (from >= 1 && out.at(from - 1) == u' ')
            --from;
        else if (to < out.size() && out.at(to) == u' ')
            ++to;
        out.remove(from, to - from);
        limit = from;
    }
    return Unicode::repairingSurrogates(std::move(out));
}

}  // namespace LineEdit

QString trimmingTrailingWhitespace(QStringView text)
{
    if (Unicode::isAscii(text)) {
        qsizetype end = text.size();
        while (end > 0 && Unicode::isWhiteSpace(text.at(end - 1).unicode())) --end;
        return text.left(end).toString();
    }
    // Going by whole graphemes keeps the cut from falling inside one; ASCII text needs no such
    // segmentation.
    const std::vector<Unicode::Grapheme> graphemes = Unicode::graphemes(text);
    qsizetype end = text.size();
    for (auto g = graphemes.rbegin(); g != graphemes.rend(); ++g) {
        if (!Unicode::isWhiteSpaceCharacter(text, *g)) break;
        end = g->start;
    }
    return text.left(end).toString();
}

}  // namespace quorlen
