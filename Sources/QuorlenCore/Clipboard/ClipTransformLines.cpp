#include "Clipboard/ClipTransform.h"

#include "Clipboard/ClipText.h"
#include "Text/Unicode.h"

namespace quorlen::ClipTransforms {

namespace {

bool isLineBreakUnit(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x0A || u == 0x0B || u == 0x0C || u == 0x0D || u == 0x85 || u == 0x2028
        || u == 0x2029;
}

// The UTF-16 length of the line break that ends the text, or 0 when it ends in none. CR LF is
// one character.
qsizetype trailingLineBreak(QStringView text)
{
    if (text.isEmpty() || !isLineBreakUnit(text.back())) return 0;
    if (text.back() == u'\n' && text.size() >= 2 && text[text.size() - 2] == u'\r') return 2;
    return 1;
}

}  // namespace

QStringList lines(QStringView text)
{
    QStringList out;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\n' || c == u'\r') {
            out.append(text.mid(start, i - start).toString());
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
            start = i + 1;
        }
    }
    out.append(text.mid(start).toString());
    return out;
}

QString trimTrailing(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0) {
        const QStringView rest = text.left(end);
        const QChar last = rest.back();
        if ((last == u' ' || last == u'\t' || last == u'\n') && ClipText::endsWithCharacter(rest, last)) {
            --end;
        } else {
            break;
        }
    }
    return text.left(end).toString();
}

QString droppingLoneNewline(QStringView text)
{
    const qsizetype last = trailingLineBreak(text);
    if (last == 0) return text.toString();
    const QStringView rest = text.left(text.size() - last);
    if (!rest.isEmpty() && trailingLineBreak(rest) > 0) return text.toString();
    return rest.toString();
}

QString stripPrompts(QStringView text)
{
    QStringList out = lines(text);
    for (QString& line : out) {
        // A prompt: optional white space, then "$", "%" or ">", then one space.
        qsizetype i = 0;
        while (i < line.size()) {
            const Unicode::Scalar s = Unicode::scalarAt(line, i);
            if (!Unicode::isWhiteSpace(s.value)) break;
            i += s.width;
        }
        if (i + 1 < line.size() && (line[i] == u'$' || line[i] == u'%' || line[i] == u'>')
            && line[i + 1] == u' ') {
            line.remove(0, i + 2);
        }
    }
    return out.join(u'\n');
}

bool looksLikeLineArt(QStringView text)
{
    static const QRegularExpression art = ClipText::regex(
        QStringLiteral("(?m)-{2,}[>+|]|[<+|]-{2,}|^\\s*[|+^]\\s|\\S {3,}\\S"));
    if (!text.contains(u'\n') && !text.contains(u'\r')) return false;
    return ClipText::matches(art, text);
}

}  // namespace quorlen::ClipTransforms
