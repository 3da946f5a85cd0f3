/*
 * Finds and reads the marker line at the top of a copied text, removes it when it only files the
 * copy, and resolves the folder it names. Both parse and removingFilingLine locate the first
 * non-blank line with firstLine and give it to parseLine, so they agree on what counts as a
 * marker. Positions are UTF-16 offsets into the caller's view.
 */
#include "Clipboard/CopyMarker.h"

#include "Clipboard/ClipText.h"

#include <QStringList>

namespace quorlen {

namespace {

bool isLineEnd(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x0A || u == 0x0B || u == 0x0C || u == 0x0D || u == 0x85 || u == 0x2028 ||
           u == 0x2029;
}

// The end of the line starting at `start` (its first line-end unit, or the text's end).
qsizetype lineEnd(QStringView text, qsizetype start)
{
    qsizetype i = start;
    while (i < text.size() && !isLineEnd(text[i])) ++i;
    return i;
}

// The start of the next line after a line that ends at `end`.
qsizetype afterLineEnd(QStringView text, qsizetype end)
{
    if (end >= text.size()) return text.size();
    // CR LF counts as one line end; taken separately, the LF would look like an extra blank line.
    if (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') return end + 2;
    return end + 1;
}

QStringView trimSpacesAndTabs(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\t')) ++begin;
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t')) --end;
    return text.mid(begin, end - begin);
}

}  // namespace

std::optional<std::pair<qsizetype, qsizetype>> CopyMarker::firstLine(QStringView text)
{
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype end = lineEnd(text, start);
        if (!ClipText::isBlank(text.mid(start, end - start))) return std::pair{start, end};
        start = afterLineEnd(text, end);
    }
    return std::nullopt;
}

// "␣⌘ Copy · mail · in ~/notes" gives the kind "Copy", the sender "mail" and the scope "~/notes".
std::optional<CopyMarker> CopyMarker::parseLine(QStringView line)
{
    static const QRegularExpression day =
        ClipText::wholeRegex(QStringLiteral("\\d{4}-\\d{2}-\\d{2}"));
    const QStringView trimmed = trimSpacesAndTabs(line);
    // The line is already trimmed, so a prefix with nothing after it has lost its space and fails
    // here.
    if (!trimmed.startsWith(prefix + u' ')) return std::nullopt;

    QList<QStringView> parts = trimmed.mid(prefix.size() + 1).split(u" \u00B7 ");
    for (QStringView& part : parts) part = trimSpacesAndTabs(part);

    CopyMarker marker;
    marker.kind = parts.front().toString();
    // A kind must be a single word, which keeps "␣⌘ Copy this" from being read as a marker.
    if (marker.kind.isEmpty() || marker.kind.contains(u' ')) return std::nullopt;

    // Only the last field can be the scope. It is removed from the list so that the loop below
    // does not take it for a sender.
    if (parts.size() > 1 && parts.back().startsWith(u"in ")) {
        const QStringView scope = trimSpacesAndTabs(parts.back().mid(3));
        if (!scope.isEmpty()) {
            marker.scope = scope.toString();
            parts.removeLast();
        }
    }
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QStringView part = parts[i];
        if (part.isEmpty()) continue;
        // Date and sender may come in either order. The pattern checks digits and hyphens, not
        // whether the day exists. Once both are set, further fields are ignored.
        if (!marker.date && ClipText::matches(day, part)) {
            marker.date = part.toString();
        } else if (!marker.sender) {
            marker.sender = part.toString();
        }
    }
    return marker;
}

std::optional<CopyMarker> CopyMarker::parse(QStringView text)
{
    const auto line = firstLine(text);
    if (!line) return std::nullopt;
    return parseLine(text.mid(line->first, line->second - line->first));
}

// The result starts at the first non-blank line after the marker and keeps that line's
// indentation. Blank lines before the marker go too, and a text holding nothing but the marker
// becomes empty.
QString CopyMarker::removingFilingLine(QStringView text)
{
    const auto line = firstLine(text);
    if (!line) return text.toString();
    const auto marker = parseLine(text.mid(line->first, line->second - line->first));
    if (!marker || marker->kind != copy) return text.toString();

    qsizetype start = afterLineEnd(text, line->second);
    while (start < text.size()) {
        const qsizetype end = lineEnd(text, start);
        if (!ClipText::isBlank(text.mid(start, end - start))) return text.mid(start).toString();
        start = afterLineEnd(text, end);
    }
    return QString();
}

bool CopyMarker::isPath(QStringView scope)
{
    return scope.startsWith(u'/') || scope == u"~" || scope.startsWith(u"~/");
}

// With the home "/h", "~/a/" becomes "/h/a". A tilde followed by anything but a slash is left
// alone, and the length check keeps a lone "/" from being emptied.
QString CopyMarker::expand(QStringView path, QStringView home)
{
    QString out;
    if (path == u"~") {
        out = home.toString();
    } else if (path.startsWith(u"~/")) {
        out = home.toString() + path.mid(1).toString();
    } else {
        out = path.toString();
    }
    while (out.size() > 1 && out.endsWith(u'/')) out.chop(1);
    return out;
}

}  // namespace quorlen
