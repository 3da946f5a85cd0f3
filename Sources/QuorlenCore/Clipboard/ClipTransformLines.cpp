#include "Clipboard/ClipTransform.h"

#include "Clipboard/ClipText.h"
#include "Text/LineSplit.h"
#include "Text/Unicode.h"

namespace quorlen::ClipTransforms {

QStringList lines(QStringView text)
{
    return LineSplit::strings(text);
}

QString trimTrailing(QStringView text)
{
    return ClipText::withoutTrailingSpacing(text).toString();
}

QString droppingLoneNewline(QStringView text)
{
    return text.left(ClipText::lengthWithoutLoneNewline(text)).toString();
}

QString stripPrompts(QStringView text)
{
    const std::vector<QStringView> split = LineSplit::views(text);
    QString out;
    out.reserve(text.size());
    bool first = true;
    for (QStringView line : split) {
        if (!first) out += u'\n';
        first = false;
        // A prompt: optional white space, then "$", "%" or ">", then one space.
        qsizetype i = 0;
        while (i < line.size()) {
            const Unicode::Scalar s = Unicode::scalarAt(line, i);
            if (!Unicode::isWhiteSpace(s.value)) break;
            i += s.width;
        }
        if (i + 1 < line.size() && (line[i] == u'$' || line[i] == u'%' || line[i] == u'>') &&
            line[i + 1] == u' ') {
            out += line.mid(i + 2);
        } else {
            out += line;
        }
    }
    return out;
}

namespace {

bool isSpaceUnit(QChar c)
{
    return c.unicode() < 0x80 ? ((c.unicode() >= 0x09 && c.unicode() <= 0x0D) || c == u' ')
                              : Unicode::isWhiteSpace(c.unicode());
}

// A line whose first non-white-space character is "|", "+" or "^", followed by white space.
bool startsWithArtMark(QStringView text)
{
    qsizetype i = 0;
    bool lineStart = true;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\n') {
            lineStart = true;
            continue;
        }
        if (!lineStart || isSpaceUnit(c)) continue;
        lineStart = false;
        if ((c == u'|' || c == u'+' || c == u'^') && i + 1 < text.size() &&
            isSpaceUnit(text[i + 1]))
            return true;
    }
    return false;
}

// Three or more spaces between two characters that are not white space (aligned columns).
bool hasAlignedColumns(QStringView text)
{
    for (qsizetype i = text.indexOf(u"   "); i >= 0; i = text.indexOf(u"   ", i)) {
        qsizetype end = i;
        while (end < text.size() && text[end] == u' ') ++end;
        if (i > 0 && end < text.size() && !isSpaceUnit(text[i - 1]) && !isSpaceUnit(text[end]))
            return true;
        i = end;
    }
    return false;
}

}  // namespace

// The same test as "(?m)-{2,}[>+|]|[<+|]-{2,}|^\s*[|+^]\s|\S {3,}\S" over the whole text,
// written as plain scans so a long copy is read a few times at most.
bool looksLikeLineArt(QStringView text)
{
    if (!text.contains(u'\n') && !text.contains(u'\r')) return false;
    if (text.contains(u"--")) {
        for (QStringView arrow : {u"-->", u"--+", u"--|", u"<--", u"+--", u"|--"}) {
            if (text.contains(arrow)) return true;
        }
    }
    return startsWithArtMark(text) || hasAlignedColumns(text);
}

}  // namespace quorlen::ClipTransforms
