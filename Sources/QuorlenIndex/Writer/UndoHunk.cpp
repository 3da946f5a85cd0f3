/*
 * Compares the two versions line by line from both ends to isolate one span of difference, then
 * looks for the written side of that span in the current text. Several separate edits therefore
 * count as one span, including the unchanged lines between them. Neighbouring lines serve as
 * context, and the replacement happens only if the match is unique.
 */
#include "UndoHunk.h"

#include "Text/TextLines.h"

#include <algorithm>

namespace quorlen::UndoHunk {

std::optional<QString> reverse(const QString& original, const QString& written,
                               const QString& current)
{
    const TextLines before(original);
    const TextLines after(written);
    TextLines now(current);
    const qsizetype beforeCount = before.count();
    const qsizetype afterCount = after.count();

    qsizetype head = 0;
    while (head < beforeCount && head < afterCount && before[head] == after[head]) ++head;
    // The tail stops where the head ended, so no line is counted twice. For lines a, a against a,
    // the head takes one line and the tail none, leaving one removed line.
    qsizetype tail = 0;
    while (tail < beforeCount - head && tail < afterCount - head &&
           before[beforeCount - 1 - tail] == after[afterCount - 1 - tail])
        ++tail;

    QStringList originalLines;
    for (qsizetype i = head; i < beforeCount - tail; ++i) originalLines.append(before[i]);
    std::vector<QStringView> writtenLines;
    for (qsizetype i = head; i < afterCount - tail; ++i) writtenLines.emplace_back(after[i]);
    if (originalLines.isEmpty() && writtenLines.empty()) return std::nullopt;

    // The pattern: the line before the hunk, the written lines, the line after.
    const bool hasBefore = head > 0;
    const bool hasAfter = tail > 0;
    std::vector<QStringView> pattern;
    if (hasBefore) pattern.emplace_back(after[head - 1]);
    pattern.insert(pattern.end(), writtenLines.begin(), writtenLines.end());
    if (hasAfter) pattern.emplace_back(after[afterCount - tail]);

    const qsizetype size = static_cast<qsizetype>(pattern.size());
    const qsizetype count = now.count();
    const auto matchesAt = [&](qsizetype start) {
        for (qsizetype i = 0; i < size; ++i)
            if (now[start + i] != pattern[static_cast<size_t>(i)]) return false;
        return true;
    };
    std::optional<qsizetype> found;
    for (qsizetype start = 0; start + size <= count; ++start) {
        if (!hasBefore && start != 0) break;
        if (!hasAfter && start + size != count) continue;
        if (!matchesAt(start)) continue;
        if (found) return std::nullopt;
        found = start;
    }
    if (!found) return std::nullopt;

    const qsizetype first = *found + (hasBefore ? 1 : 0);
    now.replace(LineRange{first, first + static_cast<qsizetype>(writtenLines.size())},
                originalLines);
    return now.text();
}

}  // namespace quorlen::UndoHunk
