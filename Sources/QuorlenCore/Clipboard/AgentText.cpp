/*
 * Cuts text into lines, trims it and tests its characters for the grammars built on top. The
 * functions share no state and work on UTF-16 units, turning to scalars or grapheme clusters only
 * where a character may span several units. trimmedView() and stripped() return views into the
 * caller's text, which must outlive them.
 */
#include "Clipboard/AgentText.h"

#include "Text/TextLines.h"
#include "Text/Unicode.h"

#include <unicode/uchar.h>

namespace quorlen::AgentText {

bool isNewline(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// There is one more line than there are breaks: empty text gives one empty line, and a final
// newline adds an empty last one.
QStringList lines(QStringView text)
{
    QStringList out;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isNewline(text[i])) continue;
        out.append(text.mid(start, i - start).toString());
        start = i + 1;
    }
    out.append(text.mid(start).toString());
    return out;
}

namespace {

bool isBlankUnit(QChar c)
{
    const char16_t u = c.unicode();
    if (u == u' ' || u == u'\t') return true;
    // Other ASCII units, control characters and line breaks included, are not blank and stop the
    // trimming.
    if (u < 0x80) return false;
    return Unicode::isSpaceSeparator(u);
}

}  // namespace

QStringView trimmedView(QStringView line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && isBlankUnit(line[begin])) ++begin;
    while (end > begin && isBlankUnit(line[end - 1])) --end;
    return line.mid(begin, end - begin);
}

QString trimmed(QStringView line)
{
    return trimmedView(line).toString();
}

bool isBlank(QStringView line)
{
    return trimmedView(line).isEmpty();
}

bool startsLowercase(QStringView text)
{
    if (text.isEmpty()) return false;
    const char16_t u = text.front().unicode();
    if (u < 0x80) return u >= u'a' && u <= u'z';
    return u_hasBinaryProperty(static_cast<UChar32>(Unicode::scalarAt(text, 0).value),
                               UCHAR_LOWERCASE);
}

// Only U+0020 separates, so "a  b" counts 2 but "a\tb" counts 1.
qsizetype wordCount(QStringView text)
{
    qsizetype count = 0;
    bool inWord = false;
    for (const QChar c : text) {
        if (c == u' ') {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            ++count;
        }
    }
    return count;
}

QStringView stripped(QStringView text, QStringView characters)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && characters.contains(text[begin])) ++begin;
    while (end > begin && characters.contains(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

QString capitalized(QStringView text)
{
    if (text.isEmpty()) return QString();
    qsizetype first = 1;
    // When the start is plain ASCII the first character is one unit; otherwise clusters are sought
    // in at most 32 units, so long text costs no more.
    if (!Unicode::isAscii(text.left(std::min<qsizetype>(text.size(), 8)))) {
        const auto clusters = Unicode::graphemes(text.left(std::min<qsizetype>(text.size(), 32)));
        if (!clusters.empty()) first = clusters.front().length;
    }
    return Unicode::uppercased(text.left(first)) + text.mid(first).toString();
}

QRegularExpression pattern(const QString& text)
{
    QRegularExpression re(text, QRegularExpression::UseUnicodePropertiesOption);
    // optimize() compiles at once instead of during the first matches.
    re.optimize();
    return re;
}

QRegularExpressionMatch firstMatch(const QRegularExpression& re, QStringView text)
{
    if (!re.isValid()) return QRegularExpressionMatch();
    // A match error (PCRE2's backtracking limit) leaves the match without a hit.
    return re.match(text);
}

}  // namespace quorlen::AgentText
