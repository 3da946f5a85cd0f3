/*
 * Moves an item's block of lines between the open and the closed section of a Markdown file and
 * returns the whole new text with the line where the block now starts. move copies the block out,
 * erases it, parses the remaining lines again and then inserts the copy under the first level-2
 * heading with the wanted status. If there is no such heading it creates one, "## Fixed" at the
 * end or "## Open" near the top. Blank lines and terminators are adjusted along the way so that
 * neighbouring blocks stay separated.
 */
#include "BlockMover.h"

#include "Markdown/MarkdownDocument.h"
#include "Mutations/RefusalSentence.h"
#include "Parsers/SectionStatus.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <vector>

namespace quorlen {

namespace {

using Line = TextLines::Line;

bool isBlank(const Line& line)
{
    return trimmingWhitespace(line.content).isEmpty();
}

bool isStatusHeading(const MarkdownLine& line, bool closed)
{
    if (!line.isBody() || !line.heading || line.heading->level != 2) return false;
    // The comparison is between optionals, so a heading without any status matches neither true
    // nor false.
    return SectionStatus::sectionStatus(line.heading->text) == std::optional<bool>(closed);
}

bool isSectionBreak(const MarkdownLine& line)
{
    // Deeper headings do not end a section, so level-3 blocks stay inside it.
    return line.isBody() && line.heading && line.heading->level <= 2;
}

// Where a new "## Open" section goes when the file has none: at the top, but below a level-1
// title and its blank lines, and never above front matter, which must stay first to remain
// front matter.
qsizetype openSectionPlace(const MarkdownDocument& document, const std::vector<Line>& lines)
{
    const qsizetype count = static_cast<qsizetype>(lines.size());
    const auto firstNonBlankFrom = [&](qsizetype i) {
        while (i < count && isBlank(lines[static_cast<size_t>(i)])) ++i;
        return i;
    };
    qsizetype title = 0;
    if (const auto& frontMatter = document.frontMatterRange()) {
        title = firstNonBlankFrom(frontMatter->upper);
        // With nothing but blank lines after the front matter, the section goes at the very end.
        if (title >= count) return count;
        const MarkdownLine& line = document[title];
        const bool isTitle = line.isBody() && line.heading && line.heading->level == 1;
        return isTitle ? firstNonBlankFrom(title + 1) : title;
    }
    if (count == 0) return 0;
    const MarkdownLine& first = document[0];
    if (first.isBody() && first.heading && first.heading->level == 1) return firstNonBlankFrom(1);
    return 0;
}

void insertLines(std::vector<Line>& lines, qsizetype at, const std::vector<Line>& inserted)
{
    lines.insert(lines.begin() + at, inserted.begin(), inserted.end());
}

}  // namespace

bool BlockMover::isPlaceholder(QStringView content)
{
    // Matches text wrapped in one pair of the same marker, such as "_None yet_". The inner text
    // may hold neither marker, so "**bold**" and "_a_ and _b_" do not match.
    static const QRegularExpression placeholder(
        QRegularExpression::anchoredPattern(QStringLiteral("([_*])[^_*]+\\1")),
        QRegularExpression::UseUnicodePropertiesOption);
    return placeholder.match(trimmingWhitespace(content)).hasMatch();
}

std::expected<Edit, Refusal> BlockMover::move(const Item& item, bool toClosed,
                                              const TextLines& text)
{
    // These refusals come before any line is copied: the item needs a block, and its state must
    // differ from the requested one.
    if (!item.block)
        return std::unexpected(Refusal::notApplicable(RefusalSentence::notBlock.toString()));
    if (toClosed && item.isDone())
        return std::unexpected(Refusal::notApplicable(RefusalSentence::alreadyDone.toString()));
    if (!toClosed && !item.isDone())
        return std::unexpected(Refusal::notApplicable(RefusalSentence::alreadyOpen.toString()));

    const QString newline = text.newline();
    const bool endedWithNewline = text.endsWithNewline();
    std::vector<Line> lines = text.lines;
    const qsizetype count = text.count();
    // Clamping keeps the iterators and indexes below inside the text even if the item's range
    // reaches past it. The lower limit for blockEnd is first, so a reversed range becomes empty
    // and is refused.
    const qsizetype first = std::clamp<qsizetype>(item.block->lower, 0, count);
    const qsizetype blockEnd = std::clamp<qsizetype>(item.block->upper, first, count);
    if (first >= blockEnd)
        return std::unexpected(Refusal::notApplicable(RefusalSentence::notBlock.toString()));

    // The moved lines: the block without its trailing blank lines (the heading always goes).
    qsizetype movedEnd = blockEnd;
    while (movedEnd > first + 1 && isBlank(lines[static_cast<size_t>(movedEnd - 1)])) --movedEnd;
    std::vector<Line> moved(lines.begin() + first, lines.begin() + movedEnd);
    // The block may have ended the file without a terminator; inserted elsewhere, its last line
    // would run into the next one.
    for (Line& line : moved) {
        if (line.terminator.isEmpty()) line.terminator = newline;
    }

    // The removed range: the trailing blank lines go too when a blank line above the block
    // already separates it; a block at the end of the file takes the blank lines above it.
    const bool blankAbove = first > 0 && isBlank(lines[static_cast<size_t>(first - 1)]);
    const qsizetype removedEnd = blankAbove ? blockEnd : movedEnd;
    qsizetype removedStart = first;
    if (blockEnd == count) {
        while (removedStart > 0 && isBlank(lines[static_cast<size_t>(removedStart - 1)]))
            --removedStart;
    }
    lines.erase(lines.begin() + removedStart, lines.begin() + removedEnd);

    QStringList contents;
    contents.reserve(static_cast<qsizetype>(lines.size()));
    for (const Line& line : lines) contents.append(line.content);
    // The parse happens after the erase because headings below the block have shifted. There is
    // one content entry per line, and the indexes found in document are used directly on lines.
    const MarkdownDocument document = MarkdownDocument::fromLines(contents);
    const qsizetype remaining = document.count();

    std::optional<qsizetype> heading;
    for (qsizetype i = 0; i < remaining; ++i) {
        if (isStatusHeading(document[i], toClosed)) {
            heading = i;
            break;
        }
    }

    const Line blank(QString(), newline);
    qsizetype editLine = 0;
    if (heading) {
        qsizetype sectionEnd = *heading + 1;
        while (sectionEnd < remaining && !isSectionBreak(document[sectionEnd])) ++sectionEnd;
        std::vector<qsizetype> nonBlank;
        for (qsizetype i = *heading + 1; i < sectionEnd; ++i) {
            if (!isBlank(lines[static_cast<size_t>(i)])) nonBlank.push_back(i);
        }
        // A section whose sole non-blank line is a placeholder gets the block in its place, and
        // the blank lines around it remain.
        if (nonBlank.size() == 1 &&
            isPlaceholder(lines[static_cast<size_t>(nonBlank.front())].content)) {
            const qsizetype at = nonBlank.front();
            lines.erase(lines.begin() + at);
            insertLines(lines, at, moved);
            editLine = at;
        } else {
            // The block goes right after the section's last non-blank line, so blank lines already
            // there end up below it and separate it from the next heading. A blank is added after
            // the block only when a non-blank line follows directly.
            const qsizetype at = nonBlank.empty() ? *heading + 1 : nonBlank.back() + 1;
            const bool separateNext = at < static_cast<qsizetype>(lines.size()) &&
                                      !isBlank(lines[static_cast<size_t>(at)]);
            std::vector<Line> inserted{blank};
            inserted.insert(inserted.end(), moved.begin(), moved.end());
            if (separateNext) inserted.push_back(blank);
            insertLines(lines, at, inserted);
            // The inserted lines begin with a blank, so the block itself starts one line further
            // down.
            editLine = at + 1;
        }
    } else if (toClosed) {
        while (!lines.empty() && isBlank(lines.back())) lines.pop_back();
        if (!lines.empty() && lines.back().terminator.isEmpty()) lines.back().terminator = newline;
        const bool hadLines = !lines.empty();
        if (hadLines) lines.push_back(blank);
        lines.emplace_back(QStringLiteral("## Fixed"), newline);
        lines.push_back(blank);
        // Taken before the block is appended, the size is the index its first line will get.
        editLine = static_cast<qsizetype>(lines.size());
        lines.insert(lines.end(), moved.begin(), moved.end());
    } else {
        const qsizetype at = openSectionPlace(document, lines);
        std::vector<Line> inserted{Line(QStringLiteral("## Open"), newline), blank};
        inserted.insert(inserted.end(), moved.begin(), moved.end());
        inserted.push_back(blank);
        insertLines(lines, at, inserted);
        // Skips the new heading and the blank line under it.
        editLine = at + 2;
    }

    // Every line but the last is terminated; the last one is exactly when the file's was.
    for (size_t k = 0; k + 1 < lines.size(); ++k) {
        if (lines[k].terminator.isEmpty()) lines[k].terminator = newline;
    }
    if (!lines.empty()) {
        if (!endedWithNewline)
            lines.back().terminator.clear();
        else if (lines.back().terminator.isEmpty())
            lines.back().terminator = newline;
    }

    TextLines result;
    // The byte order mark flag is not part of the lines, so it has to be carried over separately.
    result.hasBOM = text.hasBOM;
    result.lines = std::move(lines);
    return Edit{result.text(), editLine};
}

}  // namespace quorlen
