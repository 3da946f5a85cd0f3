#include "Clipboard/ClipText.h"

#include "Text/TextLines.h"
#include "Text/Unicode.h"

namespace quorlen::ClipText {

QRegularExpression regex(const QString& pattern)
{
    QRegularExpression re(pattern, QRegularExpression::UseUnicodePropertiesOption);
    re.optimize();
    return re;
}

QRegularExpression wholeRegex(const QString& pattern)
{
    return regex(QRegularExpression::anchoredPattern(pattern));
}

QRegularExpression prefixRegex(const QString& pattern)
{
    return regex(QStringLiteral("\\A(?:") + pattern + QStringLiteral(")"));
}

bool matches(const QRegularExpression& re, QStringView text)
{
    return re.match(text).hasMatch();
}

QString replaceAll(QStringView text, const QRegularExpression& re,
                   const std::function<QString(const QRegularExpressionMatch&)>& with)
{
    QString out;
    qsizetype copied = 0;
    QRegularExpressionMatchIterator it = re.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (copied == 0 && out.isEmpty()) out.reserve(text.size());
        out.append(text.mid(copied, m.capturedStart() - copied));
        out.append(with(m));
        copied = m.capturedEnd();
    }
    if (copied == 0 && out.isEmpty()) return text.toString();
    out.append(text.mid(copied));
    return out;
}

qsizetype indentation(QStringView line)
{
    qsizetype n = 0;
    while (n < line.size() && (line[n] == u' ' || line[n] == u'\t')) ++n;
    // A tab is a control character and never joins what follows; a space followed by a
    // combining mark (or another extending character) forms one character that is no space.
    if (n > 0 && n < line.size() && line[n].unicode() >= 0x80 && line[n - 1] == u' ') {
        const auto chars = Unicode::graphemes(line.mid(n - 1, std::min<qsizetype>(64, line.size() - n + 1)));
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
    pieces.append(line.mid(start).toString());
    return pieces;
}

bool endsWithCharacter(QStringView text, QChar c)
{
    if (text.isEmpty() || text.back() != c) return false;
    if (text.size() == 1) return true;
    const QChar before = text[text.size() - 2];
    if (c == u'\n') return before != u'\r';
    // Only a prepended character can join a following space or tab into one cluster
    // (controls never join); ASCII has none.
    if (before.unicode() < 0x80 || c != u' ') return true;
    const std::vector<Unicode::Grapheme> chars = Unicode::graphemes(text);
    return chars.back().length == 1;
}

}  // namespace quorlen::ClipText
