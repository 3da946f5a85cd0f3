/*
 * Removes indentation from a copied block of text and tells callers whether doing so would change
 * anything. The work rests on one measure, the smallest indentation among the non-blank lines,
 * which both the rewriting and the yes/no questions use, so the answers agree with the result.
 * Rewriting first trims line ends and drops empty outer lines, then picks how much to cut for the
 * mode, then joins the lines. The templates let the same logic run over owned strings and over
 * views.
 */
#include "Clipboard/UnindentMode.h"

#include "Clipboard/ClipText.h"
#include "Clipboard/ClipTransform.h"
#include "Text/LineSplit.h"

#include <algorithm>
#include <limits>

namespace quorlen {

QString UnindentMode::toRaw() const
{
    switch (m_value) {
        case common:
            return QStringLiteral("common");
        case ignoringFirstLine:
            return QStringLiteral("ignoringFirstLine");
        case flush:
            return QStringLiteral("flush");
    }
    return {};
}

// Searches by comparing with toRaw(), so the two directions cannot disagree. The match is exact,
// and an unknown string gives nullopt rather than a default mode.
std::optional<UnindentMode> UnindentMode::fromRaw(QStringView raw)
{
    for (Value v : allCases()) {
        if (UnindentMode(v).toRaw() == raw) return UnindentMode(v);
    }
    return std::nullopt;
}

QString UnindentMode::title() const
{
    switch (m_value) {
        case common:
            return QStringLiteral("Unindent");
        case ignoringFirstLine:
            return QStringLiteral("Unindent \u21B3");
        case flush:
            return QStringLiteral("Flush");
    }
    return {};
}

UnindentMode UnindentMode::next() const
{
    switch (m_value) {
        case common:
            return ignoringFirstLine;
        case ignoringFirstLine:
            return flush;
        case flush:
            return common;
    }
    return common;
}

qsizetype UnindentMode::indent(QStringView line)
{
    return ClipText::indentation(line);
}

// Blank lines are skipped, since an empty line inside a block would otherwise force the result to
// 0. Indentations of 4, 6 and 4 give 4.
template <typename Lines>
qsizetype UnindentMode::shared(const Lines& lines, qsizetype from)
{
    qsizetype least = std::numeric_limits<qsizetype>::max();
    const qsizetype count = static_cast<qsizetype>(lines.size());
    for (qsizetype i = from; i < count; ++i) {
        const QStringView line = lines[static_cast<size_t>(i)];
        if (ClipText::isBlank(line)) continue;
        least = std::min(least, indent(line));
        if (least == 0) break;
    }
    // The maximum still standing means that no non-blank line was found from `from` on, so there
    // is nothing to cut.
    return least == std::numeric_limits<qsizetype>::max() ? 0 : least;
}

QStringList UnindentMode::tidied(const QStringList& lines)
{
    QStringList out;
    out.reserve(lines.size());
    for (const QString& line : lines) {
        const QStringView kept = ClipText::withoutTrailingSpacesAndTabs(line);
        // An untouched line is appended as the same QString, which shares its data instead of
        // copying it.
        out.append(kept.size() == line.size() ? line : kept.toString());
    }
    qsizetype first = 0;
    qsizetype last = out.size();
    while (first < last && out[first].isEmpty()) ++first;
    while (last > first && out[last - 1].isEmpty()) --last;
    // If every line is empty, `first` has reached `last` and the result is an empty list.
    return out.mid(first, last - first);
}

bool UnindentMode::isTidy(const std::vector<QStringView>& lines)
{
    for (QStringView line : lines) {
        if (ClipText::withoutTrailingSpacesAndTabs(line).size() != line.size()) return false;
    }
    return lines.empty() || (!lines.front().isEmpty() && !lines.back().isEmpty());
}

bool UnindentMode::untidy(QStringView text)
{
    const std::vector<QStringView> split =
        LineSplit::views(text.left(ClipText::lengthWithoutLoneNewline(text)));
    return !isTidy(split);
}

QString UnindentMode::apply(QStringView text) const
{
    const std::vector<QStringView> split = LineSplit::views(text);
    std::vector<QStringView> lines;
    lines.reserve(split.size());
    for (QStringView line : split) lines.push_back(ClipText::withoutTrailingSpacesAndTabs(line));
    size_t first = 0;
    size_t last = lines.size();
    while (first < last && lines[first].isEmpty()) ++first;
    while (last > first && lines[last - 1].isEmpty()) --last;
    // These are still views into the caller's text; characters are copied only when `out` is
    // built.
    lines = std::vector<QStringView>(lines.begin() + static_cast<std::ptrdiff_t>(first),
                                     lines.begin() + static_cast<std::ptrdiff_t>(last));

    qsizetype k = 0;
    size_t from = 0;
    switch (m_value) {
        case flush:
            // No real indentation reaches this limit, so the min() below cuts each line by its own
            // indentation.
            k = std::numeric_limits<qsizetype>::max();
            break;
        case common:
            k = shared(lines);
            break;
        case ignoringFirstLine:
            k = shared(lines, 1);
            from = 1;
            break;
    }
    QString out;
    out.reserve(text.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += u'\n';
        // The min() keeps a cut from going past a line's own indentation. With "f(", "    a", "
        // b", ignoringFirstLine has k = 4 and gives "f(", "a", "  b"; common has k = 0 and changes
        // nothing.
        out += i < from ? lines[i] : lines[i].mid(std::min(indent(lines[i]), k));
    }
    return out;
}

template <typename Lines>
bool UnindentMode::removesFrom(const Lines& lines) const
{
    switch (m_value) {
        case common:
            return shared(lines) > 0;
        case ignoringFirstLine:
            return lines.size() >= 2 && shared(lines, 1) > 0;
        case flush:
            // One indented non-blank line is enough here, while common needs all of them indented.
            return std::any_of(lines.begin(), lines.end(), [](QStringView line) {
                return !ClipText::isBlank(line) && indent(line) >= 1;
            });
    }
    return false;
}

bool UnindentMode::removes(const QStringList& lines) const
{
    return removesFrom(lines);
}

bool UnindentMode::removes(const std::vector<QStringView>& lines) const
{
    return removesFrom(lines);
}

template <typename Lines>
bool UnindentMode::atMargin(const Lines& lines)
{
    // A list item or heading naturally has indented lines under it, so such a first line is no
    // sign of lost indentation: "- a" followed by "  b" gives false.
    static const QRegularExpression listOrHeading =
        ClipText::prefixRegex(QStringLiteral("[-*+] |\\d+[.)] |#"));
    if (lines.size() < 2) return false;
    const QStringView first = lines[0];
    if (indent(first) != 0) return false;
    if (ClipText::matches(listOrHeading, first)) return false;
    return shared(lines, 1) > 0;
}

bool UnindentMode::firstLineAtMargin(const QStringList& lines)
{
    return atMargin(lines);
}

bool UnindentMode::firstLineAtMargin(const std::vector<QStringView>& lines)
{
    return atMargin(lines);
}

}  // namespace quorlen
