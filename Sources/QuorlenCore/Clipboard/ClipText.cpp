/*
 * Compiles the clipboard's patterns and measures or trims text without changing it. The scans
 * compare UTF-16 code units first, which is enough for ASCII, and split the text into grapheme
 * clusters only where a neighbouring character might join a space. The trimming functions return
 * views into the caller's text, which must outlive them.
 */
#include "Clipboard/ClipText.h"

#include "Text/LineSplit.h"
#include "Text/TextLines.h"
#include "Text/Unicode.h"

namespace quorlen::ClipText {

QRegularExpression regex(const QString& pattern)
{
    QRegularExpression re(pattern, QRegularExpression::UseUnicodePropertiesOption);
    // Compiles the pattern now instead of at a later match, which pays off for patterns kept in a
    // static and matched line by line.
    re.optimize();
    return re;
}

QRegularExpression wholeRegex(const QString& pattern)
{
    return regex(QRegularExpression::anchoredPattern(pattern));
}

QRegularExpression prefixRegex(const QString& pattern)
{
    // The group keeps alternatives behind the anchor: without it, "a|b" would match a "b" anywhere
    // in the text.
    return regex(QStringLiteral("\\A(?:") + pattern + QStringLiteral(")"));
}

bool matches(const QRegularExpression& re, QStringView text)
{
    return re.match(text).hasMatch();
}

qsizetype indentation(QStringView line)
{
    qsizetype n = 0;
    while (n < line.size() && (line[n] == u' ' || line[n] == u'\t')) ++n;
    // A tab is a control character and never joins what follows; a space followed by a
    // combining mark (or another extending character) forms one character that is no space.
    if (n > 0 && n < line.size() && line[n].unicode() >= 0x80 && line[n - 1] == u' ') {
        // Reads from the last counted space and at most 64 units, as only the first cluster
        // matters. For two spaces and U+0301, n is 2, that cluster has length 2 and the result is
        // 1.
        const auto chars =
            Unicode::graphemes(line.mid(n - 1, std::min<qsizetype>(64, line.size() - n + 1)));
        if (!chars.empty() && chars.front().length > 1) --n;
    }
    return n;
}

namespace {

bool isAsciiSpace(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x09 && u <= 0x0D) || u == 0x20;
}

}  // namespace

QStringView leadingTrimmed(QStringView line)
{
    qsizetype i = 0;
    while (i < line.size() && isAsciiSpace(line[i])) ++i;
    if (i == line.size() || line[i].unicode() < 0x80) return line.mid(i);
    // Non-ASCII after the spaces: fall back to whole characters.
    const std::vector<Unicode::Grapheme> chars = Unicode::graphemes(line);
    // Clusters are taken from the start of the line, because the last space skipped above may
    // itself carry a combining mark.
    for (const Unicode::Grapheme& g : chars) {
        if (!Unicode::isWhiteSpaceCharacter(line, g)) return line.mid(g.start);
    }
    return line.mid(line.size());
}

bool isBlank(QStringView line)
{
    return leadingTrimmed(line).isEmpty();
}

bool isFenceLine(QStringView line)
{
    const QStringView t = leadingTrimmed(line);
    return t.startsWith(u"```") || t.startsWith(u"~~~");
}

QStringList splitAtBackticks(QStringView line)
{
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'`') {
            pieces.append(line.mid(start, i - start).toString());
            start = i + 1;
        }
    }
    // The rest is added even when empty, so n backticks give n + 1 pieces and joining them with
    // backticks restores the line. "a`b`c" gives "a", "b" and "c".
    pieces.append(line.mid(start).toString());
    return pieces;
}

bool endsWithCharacter(QStringView text, QChar c)
{
    if (text.isEmpty() || text.back() != c) return false;
    if (text.size() == 1) return true;
    const QChar before = text[text.size() - 2];
    // CR LF is one cluster, so a line feed after a carriage return does not count as a character
    // of its own.
    if (c == u'\n') return before != u'\r';
    // Only a prepended character can join a following space or tab into one cluster
    // (controls never join); ASCII has none.
    if (before.unicode() < 0x80 || c != u' ') return true;
    const std::vector<Unicode::Grapheme> chars = Unicode::graphemes(text);
    return chars.back().length == 1;
}

QStringView trimmedView(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isAsciiSpace(text[begin])) ++begin;
    while (end > begin && isAsciiSpace(text[end - 1])) --end;
    const QStringView rest = text.mid(begin, end - begin);
    // ASCII at both kept edges: every trimmed unit was a whole white-space character.
    if (rest.isEmpty() || (rest.front().unicode() < 0x80 && rest.back().unicode() < 0x80))
        return rest;
    // Works on the whole text and not on rest, since a space cut off above may belong to a cluster
    // that has to stay.
    const std::vector<Unicode::Grapheme> chars = Unicode::graphemes(text);
    size_t first = 0;
    size_t last = chars.size();
    while (first < last && Unicode::isWhiteSpaceCharacter(text, chars[first])) ++first;
    while (last > first && Unicode::isWhiteSpaceCharacter(text, chars[last - 1])) --last;
    // When everything is white space, first has reached the end and chars[first] below would be
    // out of range.
    if (first == last) return text.mid(text.size());
    return text.mid(chars[first].start, chars[last - 1].end() - chars[first].start);
}

QStringView withoutTrailingSpacesAndTabs(QStringView text)
{
    qsizetype end = text.size();
    // The unit at the end is passed as the character to look for, so the call only decides whether
    // it stands alone as a cluster. It is asked again for each shorter text.
    while (end > 0 && (text[end - 1] == u' ' || text[end - 1] == u'\t') &&
           endsWithCharacter(text.left(end), text[end - 1])) {
        --end;
    }
    return text.left(end);
}

QStringView withoutTrailingSpacing(QStringView text)
{
    qsizetype end = text.size();
    // The trimming stops at a CR LF, whose line feed is no character of its own: "a\n\n" becomes
    // "a", but "a\r\n" stays whole.
    while (end > 0 && (text[end - 1] == u' ' || text[end - 1] == u'\t' || text[end - 1] == u'\n') &&
           endsWithCharacter(text.left(end), text[end - 1])) {
        --end;
    }
    return text.left(end);
}

namespace {

// The UTF-16 length of the line break that ends the text, or 0; CR LF is one character.
qsizetype trailingLineBreak(QStringView text)
{
    if (text.isEmpty() || !LineSplit::isBreak(text.back(), LineSplit::Breaks::withFeeds)) return 0;
    if (text.back() == u'\n' && text.size() >= 2 && text[text.size() - 2] == u'\r') return 2;
    return 1;
}

}  // namespace

qsizetype lengthWithoutLoneNewline(QStringView text)
{
    const qsizetype last = trailingLineBreak(text);
    if (last == 0) return text.size();
    const QStringView rest = text.left(text.size() - last);
    // A second break before the last one means the ending is not a lone newline, and the full
    // length is returned. "a\n" and "a\r\n" give 1, "a\n\n" gives 3 and "\n" gives 0.
    if (!rest.isEmpty() && trailingLineBreak(rest) > 0) return text.size();
    return rest.size();
}

}  // namespace quorlen::ClipText
