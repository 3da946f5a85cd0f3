/*
 * Takes a task out of the HTML comment that hides it and returns a changed copy of the lines,
 * leaving the caller's own untouched. A comment that opens and closes on the task's line is tried
 * first, and only if none there holds a task tag is the line treated as part of a comment opened
 * further up. Both paths delete the comment itself once nothing but whitespace is left, then close
 * up the doubled blank line this can leave.
 */
#include "CommentTask.h"

#include <QRegularExpression>

namespace quorlen {

namespace {

const QString kOpen = QStringLiteral("<!--");
const QString kClose = QStringLiteral("-->");

bool holdsText(const QString& content)
{
    return !trimmingWhitespace(content).isEmpty();
}

void removeLine(TextLines& lines, qsizetype i)
{
    lines.replace(LineRange{i, i + 1}, {});
}

// Removes one of two blank lines that an edit left next to each other at `i`.
void dropDoubledBlank(qsizetype i, TextLines& lines)
{
    // Index 0 has no line above to compare with, and `i` equals the count when the removed lines
    // were the last in the file.
    if (i <= 0 || i >= lines.count()) return;
    if (!holdsText(lines[i - 1]) && !holdsText(lines[i])) removeLine(lines, i);
}

// The line that opens the multi-line comment `line` is inside, if it is inside one.
std::optional<qsizetype> openingLine(qsizetype line, const TextLines& lines)
{
    // A line with its own opener is left to removingOwnComment(), so removingFromBlock() can take
    // the first closer on its line as the end of the block.
    if (lines[line].contains(kOpen)) return std::nullopt;
    for (qsizetype i = line - 1; i >= 0; --i) {
        const QString& content = lines[i];
        // Going upwards, the nearest line with a marker decides, and on it the last marker wins:
        // "a --> b <!-- c" leaves a comment open below it, while "<!-- a --> b" does not.
        const qsizetype open = content.lastIndexOf(kOpen);
        const qsizetype close = content.lastIndexOf(kClose);
        if (open >= 0) {
            if (close < 0 || close < open) return i;
            return std::nullopt;
        }
        if (close >= 0) return std::nullopt;
    }
    return std::nullopt;
}

bool holdsTaskTag(qsizetype from, qsizetype to, std::span<const Tag> taskTags)
{
    for (const Tag& tag : taskTags) {
        // Tag ranges are compared as offsets into the same line as `from` and `to`, with the upper
        // end exclusive.
        if (tag.range.lower >= from && tag.range.upper <= to) return true;
    }
    return false;
}

// A comment on the task's own line that holds the task.
std::optional<TextLines> removingOwnComment(qsizetype line, const TextLines& lines,
                                            std::span<const Tag> taskTags)
{
    static const QRegularExpression trailingSpace(QStringLiteral("\\s+$"),
                                                  QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression leadingSpace(QStringLiteral("^\\s+"),
                                                 QRegularExpression::UseUnicodePropertiesOption);
    const QString& content = lines[line];
    qsizetype from = 0;
    while (true) {
        const qsizetype open = content.indexOf(kOpen, from);
        if (open < 0) return std::nullopt;
        // The search starts past the opener so that its dashes can't also count as part of the
        // closer.
        const qsizetype close = content.indexOf(kClose, open + kOpen.size());
        if (close < 0) return std::nullopt;
        const qsizetype end = close + kClose.size();
        if (!holdsTaskTag(open, end, taskTags)) {
            from = end;
            continue;
        }
        QString before = content.left(open);
        QString after = content.mid(end);
        TextLines result = lines;
        // The comment was all the line held, so the whole line goes instead of staying behind
        // blank.
        if (trimmingWhitespace(before + after).isEmpty()) {
            removeLine(result, line);
            dropDoubledBlank(line, result);
            return result;
        }
        before.remove(trailingSpace);
        after.remove(leadingSpace);
        const bool both = !before.isEmpty() && !after.isEmpty();
        result[line] = both ? before + u' ' + after : before + after;
        return result;
    }
}

// A task line inside a comment that spans several lines.
std::optional<TextLines> removingFromBlock(qsizetype line, const TextLines& lines)
{
    const auto opening = openingLine(line, lines);
    if (!opening) return std::nullopt;
    TextLines result = lines;
    const qsizetype close = result[line].indexOf(kClose);
    // The closer and any text after it must stay, or the comment would run on into the lines
    // below.
    if (close >= 0)
        result[line] = result[line].mid(close);
    else
        removeLine(result, line);

    for (qsizetype i = *opening; i < result.count(); ++i) {
        if (!result[i].contains(kClose)) continue;
        QStringList contents;
        for (qsizetype k = *opening; k <= i; ++k) contents.append(result[k]);
        QString joined = contents.join(u'\n');
        joined.remove(kOpen);
        joined.remove(kClose);
        if (trimmingWhitespace(joined).isEmpty()) {
            result.replace(LineRange{*opening, i + 1}, {});
            dropDoubledBlank(*opening, result);
        }
        break;
    }
    return result;
}

}  // namespace

std::vector<Tag> CommentTask::taskTags(std::span<const Tag> tags)
{
    std::vector<Tag> out;
    for (const Tag& tag : tags) {
        switch (tag.role().kind()) {
            case TagRole::Kind::todo:
            case TagRole::Kind::todone:
            case TagRole::Kind::idea:
            case TagRole::Kind::principle:
            case TagRole::Kind::bug:
            case TagRole::Kind::triage:
                out.push_back(tag);
                break;
            default:
                break;
        }
    }
    return out;
}

std::optional<TextLines> CommentTask::removing(qsizetype line, const TextLines& lines,
                                               std::span<const Tag> taskTags)
{
    if (line < 0 || line >= lines.count()) return std::nullopt;
    if (auto result = removingOwnComment(line, lines, taskTags)) return result;
    return removingFromBlock(line, lines);
}

}  // namespace quorlen
