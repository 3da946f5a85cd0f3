/*
 * Rewrites Markdown line by line into one of four styles. apply() marks the fenced lines first,
 * since both the heading scan and the label test depend on them, then sends the remaining lines
 * that hold markup to rewrite(). That settles the heading or bullet at the line's start and passes
 * the rest to inlineText(), which keeps code spans away from spans(), where emphasis and links
 * change. The style value is the only state, and the patterns are static, compiled once on first
 * use.
 */
#include "Clipboard/MarkdownStyle.h"

#include "Clipboard/ClipText.h"
#include "Clipboard/ClipTransform.h"
#include "Text/LineSplit.h"
#include "Text/TextLines.h"
#include "Text/Unicode.h"

#include <algorithm>

namespace quorlen {

namespace {

// Whether rewriting could change a line: only headings, bullets, emphasis and links do.
bool containsMarkup(QStringView line)
{
    for (QChar c : line) {
        switch (c.unicode()) {
            case u'#':
            case u'*':
            case u'_':
            case u'+':
            case u'-':
            case u'[':
            // spans() turns these two control characters into bold marks wherever they stand, so a
            // line holding one can change too.
            case 0x01:
            case 0x02:
                return true;
            default:
                break;
        }
    }
    return false;
}

}  // namespace

QString MarkdownStyle::toRaw() const
{
    switch (m_value) {
        case standard:
            return QStringLiteral("standard");
        case boldHeadings:
            return QStringLiteral("boldHeadings");
        case stars:
            return QStringLiteral("stars");
        case plainLinks:
            return QStringLiteral("plainLinks");
    }
    // Reached only by a value outside the four enumerators.
    return {};
}

// Compares against toRaw() of each case, so the two directions cannot disagree. The match is
// exact, letter case included, and a style missing from allCases() could not be read back.
// Renaming a string in toRaw() makes text written with the old one unreadable.
std::optional<MarkdownStyle> MarkdownStyle::fromRaw(QStringView raw)
{
    for (Value v : allCases()) {
        if (MarkdownStyle(v).toRaw() == raw) return MarkdownStyle(v);
    }
    return std::nullopt;
}

QString MarkdownStyle::title() const
{
    switch (m_value) {
        case standard:
            return QStringLiteral("Standard");
        case boldHeadings:
            return QStringLiteral("Bold headings");
        case stars:
            return QStringLiteral("Stars");
        case plainLinks:
            return QStringLiteral("Plain links");
    }
    return {};
}

QString MarkdownStyle::apply(QStringView text) const
{
    static const QRegularExpression headingLine =
        ClipText::wholeRegex(QStringLiteral("(#{1,6})\\s+.+"));
    const std::vector<QStringView> split = LineSplit::views(text);
    const std::vector<QStringView>& lines = split;
    const qsizetype count = static_cast<qsizetype>(lines.size());

    std::vector<bool> fenced(lines.size(), false);
    bool inFence = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool fence = ClipText::isFenceLine(lines[i]);
        // The opening and closing lines count as fenced as well as those between them. A fence
        // that is not closed runs to the end of the text.
        fenced[i] = fence || inFence;
        if (fence) inFence = !inFence;
    }

    // 7 is one past the deepest heading level and means that no heading was found.
    qsizetype shallowest = 7;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (fenced[i] || !lines[i].startsWith(u'#')) continue;
        const QRegularExpressionMatch m = headingLine.match(lines[i]);
        if (m.hasMatch()) shallowest = std::min(shallowest, m.capturedLength(1));
    }
    // A bold label becomes a heading one level below the shallowest real one: 2 gives 3, 6 stays
    // 6, and a text without headings gives 2.
    const qsizetype labelLevel = shallowest == 7 ? 2 : std::min<qsizetype>(shallowest + 1, 6);

    QString out;
    out.reserve(text.size() + text.size() / 32);
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0) out += u'\n';
        const QStringView line = lines[static_cast<size_t>(i)];
        if (fenced[static_cast<size_t>(i)]) {
            out += line;
        } else if (const auto label = boldLabel(lines, i, fenced)) {
            // The label is made a "#" heading and then goes through rewrite(), so the style still
            // decides its form: "### Setup" in standard, "**Setup**" again in boldHeadings, bare
            // "Setup" in plainLinks.
            out += rewrite(QString(labelLevel, u'#') + u' ' + *label);
        } else if (!containsMarkup(line)) {
            out += line;
        } else {
            out += rewrite(line);
        }
    }
    return out;
}

// Returns the label when a line is nothing but one bold run that serves as a heading: short,
// without closing punctuation, and alone between blank lines.
std::optional<QString> MarkdownStyle::boldLabel(const std::vector<QStringView>& lines,
                                                qsizetype index,
                                                const std::vector<bool>& fenced) const
{
    // The label may not hold its own mark character, so "**a** and **b**" is not taken for one
    // label.
    static const QRegularExpression boldOnly =
        ClipText::wholeRegex(QStringLiteral("\\*\\*([^*]+)\\*\\*|__([^_]+)__"));
    const QStringView line = lines[static_cast<size_t>(index)];
    const QStringView start = ClipText::leadingTrimmed(line);
    // A cheap look at the line's start that spares most lines the trimming and the pattern below.
    if (!start.startsWith(u"**") && !start.startsWith(u"__")) return std::nullopt;
    const QString trimmed = trimmingWhitespace(line);
    const QRegularExpressionMatch m = boldOnly.match(trimmed);
    if (!m.hasMatch()) return std::nullopt;
    const QString label =
        trimmingWhitespace(m.hasCaptured(1) ? m.capturedView(1) : m.capturedView(2));
    if (label.isEmpty() || Unicode::graphemeCount(label) > 60) return std::nullopt;
    // A label such as "**Note:**" leads into text or is a sentence, and stays bold.
    if (QStringView(u".,;:!?").contains(label.back())) return std::nullopt;
    auto blank = [&](qsizetype i) {
        // The edges of the text count as blank, but a fenced line does not even when it is empty,
        // so a label directly above a code block is left as it is.
        if (i < 0 || i >= static_cast<qsizetype>(lines.size())) return true;
        if (fenced[static_cast<size_t>(i)]) return false;
        return ClipText::isBlank(lines[static_cast<size_t>(i)]);
    };
    if (!blank(index - 1) || !blank(index + 1)) return std::nullopt;
    return label;
}

QString MarkdownStyle::rewrite(QStringView line) const
{
    // The lazy second group leaves trailing white space to the final "\s*": "## Plan  " captures
    // "Plan". A "#tag" without a space does not match and falls through to the inline rewriting.
    static const QRegularExpression heading =
        ClipText::wholeRegex(QStringLiteral("(#{1,6})\\s+(.+?)\\s*"));
    static const QRegularExpression bullet =
        ClipText::prefixRegex(QStringLiteral("(\\s*)[-*+](\\s+)"));

    if (line.startsWith(u'#')) {
        const QRegularExpressionMatch m = heading.match(line);
        if (m.hasMatch()) {
            const QString text = inlineText(m.capturedView(2));
            switch (m_value) {
                case standard:
                case stars:
                    return m.captured(1) + u' ' + text;
                case boldHeadings:
                    return QStringLiteral("**") + text + QStringLiteral("**");
                case plainLinks:
                    return text;
            }
        }
    }
    const QStringView start = ClipText::leadingTrimmed(line);
    if (!start.isEmpty() && (start[0] == u'-' || start[0] == u'*' || start[0] == u'+')) {
        const QRegularExpressionMatch m = bullet.match(line);
        if (m.hasMatch()) {
            // Indentation and the gap after the mark are kept, so nesting survives: "  * item"
            // becomes "  - item", or keeps its star in the stars style. The pattern needs white
            // space after the mark, which keeps "*word*" out of here.
            return m.captured(1) + (m_value == stars ? u'*' : u'-') + m.captured(2) +
                   inlineText(line.mid(m.capturedEnd()));
        }
    }
    return inlineText(line);
}

QString MarkdownStyle::inlineText(QStringView text) const
{
    if (!text.contains(u'`')) return spans(text);
    QStringList pieces = ClipText::splitAtBackticks(text);
    // Pieces at even indexes lie outside the backticks: "a `b` c" splits into "a ", "b" and " c",
    // and "b" is skipped. Joining puts the backticks back.
    for (qsizetype i = 0; i < pieces.size(); i += 2) pieces[i] = spans(pieces[i]);
    return pieces.join(u'`');
}

QString MarkdownStyle::spans(QStringView text) const
{
    static const QRegularExpression bold =
        ClipText::regex(QStringLiteral("\\*\\*(.+?)\\*\\*|__(.+?)__"));
    // Each alternative also consumes the character before the opening mark, which the replacement
    // has to put back. Marks inside words are no emphasis, so "2*3*4" and "snake_case_name" stay
    // as they are. The excluded control characters keep an italic run from crossing a bold mark.
    static const QRegularExpression italic =
        ClipText::regex(QStringLiteral("(^|[^\\w*\\\\])\\*(?!\\s)([^*\\x{1}\\x{2}]+?)\\*(?![\\w*])|"
                                       "(^|\\W)_(?!\\s)([^_\\x{1}\\x{2}]+?)_(?!\\w)"));
    static const QRegularExpression link =
        ClipText::regex(QStringLiteral("\\[([^\\]]+)\\]\\(([^)\\s]+)\\)"));

    const bool plainLinksStyle = m_value == plainLinks;
    QString out = text.toString();
    if (out.contains(u'*') || out.contains(u'_')) {
        if (out.contains(u"**") || out.contains(u"__")) {
            // Bold goes first and is parked as 0x01 and 0x02, so the italic pattern does not read
            // its marks as single ones. "**a** and _b_" ends as "**a** and *b*", or as "__a__ and
            // _b_" in plainLinks.
            ClipText::replaceAll(out, bold, [](const QRegularExpressionMatch& m) {
                return QChar(0x01) + (m.hasCaptured(1) ? m.captured(1) : m.captured(2)) +
                       QChar(0x02);
            });
        }
        const QChar mark = plainLinksStyle ? u'_' : u'*';
        ClipText::replaceAll(out, italic, [mark](const QRegularExpressionMatch& m) {
            // Group 2 tells which alternative matched; group 1 would not do, as it is empty at the
            // start of the text.
            const bool star = m.hasCaptured(2);
            return (star ? m.captured(1) : m.captured(3)) + mark +
                   (star ? m.captured(2) : m.captured(4)) + mark;
        });
    }
    if (out.contains(QChar(0x01)) || out.contains(QChar(0x02))) {
        const QString boldMark = plainLinksStyle ? QStringLiteral("__") : QStringLiteral("**");
        out.replace(QChar(0x01), boldMark);
        out.replace(QChar(0x02), boldMark);
    }
    if (plainLinksStyle && out.contains(u"](")) {
        ClipText::replaceAll(out, link, [](const QRegularExpressionMatch& m) {
            if (m.capturedView(1) == m.capturedView(2)) return m.captured(1);
            return m.captured(1) + QStringLiteral(" (") + m.captured(2) + u')';
        });
    }
    return out;
}

}  // namespace quorlen
