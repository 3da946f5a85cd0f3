/*
 * Finds a phase's lines, gathers its finished items into blocks and rewrites them as one ticked
 * line. `preview` and `squash` both parse the text afresh and go through `range`, `doneBlocks` and
 * `hasOpenBox`, so they accept the same phases; `preview` answers none where `squash` gives a
 * refusal with its sentence. `preview` builds its proposal from `part` of each block, while
 * `squash` takes whatever line the caller passes. No state is kept between calls, so the text may
 * have changed between the two.
 */
#include "Mutations/PhaseSquash.h"

#include "Markdown/ItemText.h"
#include "Text/LineSplit.h"
#include "Text/Unicode.h"

#include <QRegularExpression>

#include <cstdlib>

namespace quorlen::PhaseSquash {

namespace {

bool isTodone(const MarkdownLine& line)
{
    for (const Tag& tag : line.tags) {
        if (tag.role().kind() == TagRole::Kind::todone) return true;
    }
    return false;
}

bool isPhaseHeading(const MarkdownLine& line)
{
    return line.isBody() && line.heading && (line.heading->level == 2 || line.heading->level == 3);
}

// The given line on one line: pieces between line breaks joined with one space, trimmed.
QString normalisedLine(QStringView text)
{
    QStringList pieces;
    qsizetype start = 0;
    // Runs one step past the last character so that the final piece, which has no break after it,
    // is also collected.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !LineSplit::isBreak(text[i], LineSplit::Breaks::withFeeds)) continue;
        // Empty pieces are dropped, so "a\n\nb" becomes "a b" with a single space.
        if (i > start) pieces << text.mid(start, i - start).toString();
        start = i + 1;
    }
    return trimmingWhitespace(pieces.join(u' '));
}

// Tells whether cutting the text at `at` leaves every user-perceived character whole. Both ends
// count as boundaries, and ASCII text skips the slower walk over graphemes.
bool isGraphemeBoundary(QStringView text, qsizetype at)
{
    if (at <= 0 || at >= text.size()) return true;
    if (Unicode::isAscii(text)) return true;
    for (const Unicode::Grapheme& g : Unicode::graphemes(text)) {
        if (g.start == at) return true;
        if (g.start > at) return false;
    }
    return false;
}

// The indentation and list marker of the first item, up to the "[" of its box.
QString markerPrefix(const MarkdownLine& line)
{
    if (line.listItem && line.listItem->checkboxOffset) {
        // The stored offset points at the character inside the box. In "  - [x] a" it is 5, the
        // bracket is at 4, and the prefix becomes "  - ".
        const qsizetype bracket = *line.listItem->checkboxOffset - 1;
        if (bracket >= 0 && bracket < line.text.size() && line.text[bracket] == u'[' &&
            isGraphemeBoundary(line.text, bracket))
            return line.text.left(bracket);
    }
    // Used when there is no bracket to cut at cleanly, so the squashed line is still a list item.
    return QStringLiteral("- ");
}

bool isBlankText(QStringView text)
{
    return trimmingWhitespace(text).isEmpty();
}

}  // namespace

QString missingPhaseSentence(QStringView phase)
{
    return QStringLiteral("The phase ") + phase.toString() +
           QStringLiteral(" isn't in the file any more.");
}

QString openTaskSentence(QStringView phase)
{
    return phase.toString() + QStringLiteral(" has an open task again.");
}

QString nothingLeftSentence(QStringView phase)
{
    return phase.toString() + QStringLiteral(" has nothing left to squash.");
}

int indent(const MarkdownLine& line)
{
    if (line.listItem) return line.listItem->indent;
    int width = 0;
    for (const QChar c : line.text) {
        if (c == u' ')
            width += 1;
        else if (c == u'\t')
            width += 4;
        else
            break;
    }
    return width;
}

std::optional<LineRange> range(QStringView phase, qsizetype near, const MarkdownDocument& document)
{
    bool levelTwoSeen = false;
    std::optional<qsizetype> chosen;
    for (const MarkdownLine& l : document.lines()) {
        if (!isPhaseHeading(l)) continue;
        // Once a level-2 heading has been seen, level-3 headings are parts of a phase and can no
        // longer be chosen.
        const bool counts = l.heading->level == 2 || !levelTwoSeen;
        if (l.heading->level == 2) levelTwoSeen = true;
        if (!counts || ItemText::label(l.heading->text) != phase) continue;
        // The strict comparison keeps the earlier heading on a tie: with near 10 and headings at 8
        // and 12, both are 2 away and 8 stays.
        if (!chosen || std::abs(l.index - near) < std::abs(*chosen - near)) chosen = l.index;
    }
    if (!chosen) return std::nullopt;
    const int level = document[*chosen].heading->level;
    qsizetype end = document.count();
    for (qsizetype i = *chosen + 1; i < document.count(); ++i) {
        const MarkdownLine& l = document[i];
        // Deeper headings stay inside the phase; a heading of the same or a higher rank ends it.
        // Without one, the phase runs to the end of the document.
        if (l.isBody() && l.heading && l.heading->level <= level) {
            end = i;
            break;
        }
    }
    // The heading itself is left out, and the upper bound is exclusive.
    return LineRange{*chosen + 1, end};
}

std::vector<LineRange> doneBlocks(LineRange range, const MarkdownDocument& document)
{
    std::vector<LineRange> blocks;
    qsizetype i = range.lower;
    while (i < range.upper) {
        const MarkdownLine& l = document[i];
        const bool starts = l.isBody() && l.listItem && l.listItem->checkbox &&
                            (l.listItem->checkbox->isDone() || isTodone(l));
        if (!starts) {
            ++i;
            continue;
        }
        qsizetype last = i;
        for (qsizetype j = i + 1; j < range.upper; ++j) {
            const MarkdownLine& next = document[j];
            // A blank line neither ends the block nor extends it. It is included only if a deeper
            // line follows, so blanks after the block stay in the file.
            if (next.isBlank()) continue;
            if (indent(next) <= l.listItem->indent) break;
            last = j;
        }
        blocks.push_back(LineRange{i, last + 1});
        // Continues after the whole block, so a finished item nested in another finished item is
        // not counted again.
        i = last + 1;
    }
    return blocks;
}

// Looks at every line of the range, including those nested under finished items, because squashing
// removes them too and would otherwise lose an open task.
bool hasOpenBox(LineRange range, const MarkdownDocument& document)
{
    for (qsizetype i = range.lower; i < range.upper; ++i) {
        const MarkdownLine& l = document[i];
        if (!l.isBody() || !l.listItem || !l.listItem->checkbox) continue;
        if (l.listItem->checkbox->isDone() || isTodone(l)) continue;
        // A box with no words after it is no task and does not hold up the squash.
        if (!ItemText::normalized(l.content()).isEmpty()) return true;
    }
    return false;
}

QString part(const MarkdownLine& line)
{
    static const QRegularExpression squashed(
        QStringLiteral("\\bdone \\(squashed[^)]*\\)\\s*:?\\s*"),
        QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::CaseInsensitiveOption);
    const QString display = ItemText::display(line);
    const QRegularExpressionMatch match = squashed.match(display);
    // An item that is itself a squashed line gives only its names: "Done (squashed): Parser; Docs"
    // yields "Parser; Docs", so squashing again keeps one flat list. When nothing follows the
    // prefix, the whole text is used instead.
    if (match.hasMatch()) {
        const QString rest = trimmingWhitespace(QStringView(display).mid(match.capturedEnd()));
        return rest.isEmpty() ? trimmingWhitespace(display) : rest;
    }
    QString label = ItemText::label(display);
    // Keeps only what stands before the first colon, so the label "Parser: tabs" is shortened to
    // "Parser". A single closing full stop is dropped afterwards.
    if (const qsizetype colon = label.indexOf(u':'); colon >= 0) label.truncate(colon);
    if (label.endsWith(u'.')) label.chop(1);
    return trimmingWhitespace(label);
}

std::optional<Preview> preview(QStringView text, QStringView phase, qsizetype near)
{
    const MarkdownDocument document = MarkdownDocument::fromLines(TextLines(text).contents());
    const std::optional<LineRange> lines = range(phase, near, document);
    if (!lines) return std::nullopt;
    const std::vector<LineRange> blocks = doneBlocks(*lines, document);
    // One finished item is already as short as a squashed line, so at least two are needed.
    if (blocks.size() < 2 || hasOpenBox(*lines, document)) return std::nullopt;
    QStringList parts;
    for (const LineRange& block : blocks) parts << part(document[block.lower]);
    return Preview{QStringLiteral("Done (squashed): ") + parts.join(QStringLiteral("; ")),
                   static_cast<qsizetype>(blocks.size())};
}

std::expected<QString, Refusal> squash(QStringView text, QStringView phase, qsizetype near,
                                       QStringView line)
{
    auto refusing = [](QString sentence) {
        return std::unexpected(Refusal::notApplicable(std::move(sentence)));
    };
    const QString normalised = normalisedLine(line);
    // Checked after normalising, so a line of nothing but spaces and breaks is refused as well.
    if (normalised.isEmpty()) return refusing(kEmptyLine.toString());

    TextLines lines(text);
    // Stays a picture of the text before any edit. The blocks and the marker prefix are taken from
    // it, while the edits go to `lines`.
    const MarkdownDocument document = MarkdownDocument::fromLines(lines.contents());
    const std::optional<LineRange> phaseLines = range(phase, near, document);
    if (!phaseLines) return refusing(missingPhaseSentence(phase));
    if (hasOpenBox(*phaseLines, document)) return refusing(openTaskSentence(phase));
    const std::vector<LineRange> blocks = doneBlocks(*phaseLines, document);
    if (blocks.size() < 2) return refusing(nothingLeftSentence(phase));

    const QString squashedLine =
        markerPrefix(document[blocks.front().lower]) + QStringLiteral("[x] ") + normalised;

    for (size_t k = blocks.size() - 1; k >= 1; --k) {
        const LineRange block = blocks[k];
        lines.replace(block, {});
        // Never leave two blank lines in a row where the block stood between them.
        if (block.lower > 0 && block.lower < lines.count() && isBlankText(lines[block.lower - 1]) &&
            isBlankText(lines[block.lower]))
            lines.replace(LineRange{block.lower, block.lower + 1}, {});
    }
    // The whole first block goes, its deeper lines included, and the squashed line takes its
    // position.
    lines.replace(blocks.front(), {squashedLine});
    return lines.text();
}

}  // namespace quorlen::PhaseSquash
