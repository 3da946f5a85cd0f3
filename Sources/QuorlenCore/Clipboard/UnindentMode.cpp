#include "Clipboard/UnindentMode.h"

#include "Clipboard/ClipText.h"
#include "Clipboard/ClipTransform.h"

#include <algorithm>
#include <limits>

namespace quorlen {

QString UnindentMode::toRaw() const
{
    switch (value_) {
    case common: return QStringLiteral("common");
    case ignoringFirstLine: return QStringLiteral("ignoringFirstLine");
    case flush: return QStringLiteral("flush");
    }
    return {};
}

std::optional<UnindentMode> UnindentMode::fromRaw(QStringView raw)
{
    for (Value v : allCases()) {
        if (UnindentMode(v).toRaw() == raw) return UnindentMode(v);
    }
    return std::nullopt;
}

QString UnindentMode::title() const
{
    switch (value_) {
    case common: return QStringLiteral("Unindent");
    case ignoringFirstLine: return QStringLiteral("Unindent \u21B3");
    case flush: return QStringLiteral("Flush");
    }
    return {};
}

UnindentMode UnindentMode::next() const
{
    switch (value_) {
    case common: return ignoringFirstLine;
    case ignoringFirstLine: return flush;
    case flush: return common;
    }
    return common;
}

qsizetype UnindentMode::indent(QStringView line)
{
    return ClipText::indentation(line);
}

qsizetype UnindentMode::shared(const QStringList& lines, qsizetype from)
{
    qsizetype least = std::numeric_limits<qsizetype>::max();
    for (qsizetype i = from; i < lines.size(); ++i) {
        if (ClipText::isBlank(lines[i])) continue;
        least = std::min(least, indent(lines[i]));
        if (least == 0) break;
    }
    return least == std::numeric_limits<qsizetype>::max() ? 0 : least;
}

QStringList UnindentMode::tidied(const QStringList& lines)
{
    QStringList out;
    out.reserve(lines.size());
    for (const QString& line : lines) {
        qsizetype end = line.size();
        while (end > 0 && (line[end - 1] == u' ' || line[end - 1] == u'\t')
               && (ClipText::endsWithCharacter(QStringView(line).left(end), line[end - 1]))) {
            --end;
        }
        out.append(end == line.size() ? line : line.left(end));
    }
    qsizetype first = 0;
    qsizetype last = out.size();
    while (first < last && out[first].isEmpty()) ++first;
    while (last > first && out[last - 1].isEmpty()) --last;
    return out.mid(first, last - first);
}

bool UnindentMode::untidy(QStringView text)
{
    const QStringList lines = ClipTransforms::lines(ClipTransforms::droppingLoneNewline(text));
    return tidied(lines) != lines;
}

QString UnindentMode::apply(QStringView text) const
{
    QStringList lines = tidied(ClipTransforms::lines(text));
    switch (value_) {
    case flush:
        for (QString& line : lines) line.remove(0, indent(line));
        break;
    case common: {
        const qsizetype k = shared(lines);
        if (k > 0) {
            for (QString& line : lines) line.remove(0, std::min(indent(line), k));
        }
        break;
    }
    case ignoringFirstLine: {
        const qsizetype k = shared(lines, 1);
        if (k > 0) {
            for (qsizetype i = 1; i < lines.size(); ++i) {
                lines[i].remove(0, std::min(indent(lines[i]), k));
            }
        }
        break;
    }
    }
    return lines.join(u'\n');
}

bool UnindentMode::removes(const QStringList& lines) const
{
    switch (value_) {
    case common: return shared(lines) > 0;
    case ignoringFirstLine: return lines.size() >= 2 && shared(lines, 1) > 0;
    case flush:
        return std::any_of(lines.begin(), lines.end(), [](const QString& line) {
            return !ClipText::isBlank(line) && indent(line) >= 1;
        });
    }
    return false;
}

bool UnindentMode::firstLineAtMargin(const QStringList& lines)
{
    static const QRegularExpression listOrHeading =
        ClipText::prefixRegex(QStringLiteral("[-*+] |\\d+[.)] |#"));
    if (lines.size() < 2) return false;
    if (indent(lines[0]) != 0) return false;
    if (ClipText::matches(listOrHeading, lines[0])) return false;
    return shared(lines, 1) > 0;
}

}  // namespace quorlen
