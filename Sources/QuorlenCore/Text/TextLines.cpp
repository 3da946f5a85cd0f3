/*
 * Holds a text as lines with their terminators, edits it by line ranges and trims whitespace from
 * strings. The constructor cuts the text up and `text` joins the same pieces again. `replace` and
 * `move` note the dominant terminator and whether the last line lacked one before they touch
 * `lines`, then pass both to `normalizeEnding`, which leaves no line but the last without a
 * terminator. The trimming functions stand apart from `TextLines` and differ in what they count as
 * blank.
 */
#include "TextLines.h"

#include "Text/LineSplit.h"
#include "Unicode.h"

#include <algorithm>
#include <array>

namespace quorlen {

namespace {

const QString kLF = QStringLiteral("\n");
const QString kCR = QStringLiteral("\r");
const QString kCRLF = QStringLiteral("\r\n");

}  // namespace

TextLines::TextLines(QStringView text)
{
    if (!text.isEmpty() && text[0] == QChar(0xFEFF)) {
        hasBOM = true;
        text = text.mid(1);
    }
    // The terminators share three strings instead of allocating one per line.
    auto terminator = [](QStringView written) -> const QString& {
        // The lambda returns a reference, so the empty string has to outlive the call.
        static const QString none;
        if (written.isEmpty()) return none;
        return written.size() == 2 ? kCRLF : written[0] == u'\n' ? kLF : kCR;
    };
    LineSplit::forEachLine(
        text, {.empty = LineSplit::Empty::notLast}, [&](const LineSplit::Line& line) {
            lines.emplace_back(line.content.toString(), terminator(line.terminator));
        });
}

QString TextLines::text() const
{
    qsizetype size = hasBOM ? 1 : 0;
    for (const Line& line : lines) size += line.content.size() + line.terminator.size();
    QString out;
    out.reserve(size);
    if (hasBOM) out.append(QChar(0xFEFF));
    for (const Line& line : lines) {
        out.append(line.content);
        out.append(line.terminator);
    }
    return out;
}

QStringList TextLines::contents() const
{
    QStringList out;
    out.reserve(count());
    for (const Line& line : lines) out.append(line.content);
    return out;
}

QString TextLines::newline() const
{
    // Order of the array is the tie-break order: LF < CR < CRLF in code points.
    std::array<qsizetype, 3> counts{0, 0, 0};
    for (const Line& line : lines) {
        if (line.terminator == kLF)
            ++counts[0];
        else if (line.terminator == kCR)
            ++counts[1];
        else if (line.terminator == kCRLF)
            ++counts[2];
    }
    size_t best = 0;
    // The strict comparison keeps the earlier entry on a tie: counts of 2, 3 and 3 choose CR. A
    // last line without a terminator counts for none of them.
    for (size_t k = 1; k < counts.size(); ++k) {
        if (counts[k] > counts[best]) best = k;
    }
    if (counts[best] == 0) return kLF;
    return best == 0 ? kLF : best == 1 ? kCR : kCRLF;
}

bool TextLines::endsWithNewline() const
{
    return lines.empty() || !lines.back().terminator.isEmpty();
}

void TextLines::replace(LineRange range, const QStringList& with)
{
    Q_ASSERT(range.lower >= 0 && range.lower <= range.upper && range.upper <= count());
    // Both values must be read before the erase: replacing every line of a CRLF text would
    // otherwise leave nothing to tell its terminator from. A text without lines does not count as
    // unterminated, so lines put into it all end in `eol`.
    const bool unterminated = !lines.empty() && lines.back().terminator.isEmpty();
    const QString eol = newline();
    std::vector<Line> fresh;
    fresh.reserve(static_cast<size_t>(with.size()));
    for (const QString& s : with) fresh.emplace_back(s, eol);
    const auto first = lines.begin() + range.lower;
    // The erase invalidates `first` and the iterators after it; the one it returns marks where the
    // new lines go, also for an empty range or one that reaches the end.
    const auto position = lines.erase(first, lines.begin() + range.upper);
    lines.insert(position, std::make_move_iterator(fresh.begin()),
                 std::make_move_iterator(fresh.end()));
    // Adding "c" after "a\nb" leaves b bare in the middle and c terminated; this gives b its
    // terminator and takes the one from c, for "a\nb\nc".
    normalizeEnding(unterminated, eol);
}

void TextLines::move(LineRange range, qsizetype destination)
{
    Q_ASSERT(range.lower >= 0 && range.lower <= range.upper && range.upper <= count());
    Q_ASSERT(destination >= 0 && destination <= count());
    const bool unterminated = !lines.empty() && lines.back().terminator.isEmpty();
    const QString eol = newline();
    std::vector<Line> block(lines.begin() + range.lower, lines.begin() + range.upper);
    for (Line& line : block) {
        if (line.terminator.isEmpty()) line.terminator = eol;
    }
    // The last line stays put here, but the block may land after it, so it needs a terminator. If
    // it ends up last again, `normalizeEnding` takes it away.
    if (!lines.empty() && !range.contains(count() - 1) && lines.back().terminator.isEmpty()) {
        lines.back().terminator = eol;
    }
    lines.erase(lines.begin() + range.lower, lines.begin() + range.upper);
    // With five lines, range [1, 3) and destination 5, three lines remain after the erase, so the
    // block goes in at 5 - 2 = 3.
    if (destination > range.lower) destination -= range.size();
    lines.insert(lines.begin() + destination, std::make_move_iterator(block.begin()),
                 std::make_move_iterator(block.end()));
    normalizeEnding(unterminated, eol);
}

void TextLines::normalizeEnding(bool unterminated, const QString& eol)
{
    if (lines.empty()) return;
    // Only empty terminators are filled in, so a text with mixed line ends keeps its mixture.
    for (size_t k = 0; k + 1 < lines.size(); ++k) {
        if (lines[k].terminator.isEmpty()) lines[k].terminator = eol;
    }
    if (unterminated) {
        lines.back().terminator.clear();
    } else if (lines.back().terminator.isEmpty()) {
        lines.back().terminator = eol;
    }
}

QString trimming(QStringView text, QStringView characters)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && characters.contains(text[start])) ++start;
    while (end > start && characters.contains(text[end - 1])) --end;
    return text.mid(start, end - start).toString();
}

QString trimmingBlanks(QStringView text)
{
    // Testing single units is enough, since no space separator lies beyond U+FFFF. The no-break
    // space U+00A0 counts as blank here.
    auto blank = [](QChar c) { return c == u'\t' || Unicode::isSpaceSeparator(c.unicode()); };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && blank(text[start])) ++start;
    while (end > start && blank(text[end - 1])) --end;
    return text.mid(start, end - start).toString();
}

QStringView whitespaceTrimmed(QStringView text)
{
    // A visible ASCII character at each end (most texts): nothing to trim. It is a character of
    // its own or ends one whose first scalar is no white space.
    const auto visible = [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; };
    if (!text.isEmpty() && visible(text.front()) && visible(text.back())) return text;
    if (Unicode::spacesStandAlone(text)) {
        // Every whitespace cluster is one whitespace character (or CR LF).
        qsizetype begin = 0;
        qsizetype end = text.size();
        // `spacesStandAlone` has ruled out white space beyond ASCII, so these six values are the
        // whole set.
        auto space = [](QChar c) {
            return (c.unicode() >= 0x09 && c.unicode() <= 0x0D) || c.unicode() == 0x20;
        };
        while (begin < end && space(text[begin])) ++begin;
        while (end > begin && space(text[end - 1])) --end;
        return text.mid(begin, end - begin);
    }
    // Here a space may carry a combining mark. A space with U+0301 before "a" is one cluster and
    // goes as a whole; trimming by units would leave the accent behind.
    const std::vector<Unicode::Grapheme> chars = Unicode::graphemes(text);
    size_t first = 0;
    size_t last = chars.size();
    while (first < last && Unicode::isWhiteSpaceCharacter(text, chars[first])) ++first;
    while (last > first && Unicode::isWhiteSpaceCharacter(text, chars[last - 1])) --last;
    // All of it was white space. The result is a null view, not an empty one inside `text`, and
    // `chars[last - 1]` below is not reached with `last` at 0.
    if (first == last) return QStringView();
    const qsizetype begin = chars[first].start;
    return text.mid(begin, chars[last - 1].end() - begin);
}

QString trimmingWhitespace(QStringView text)
{
    return whitespaceTrimmed(text).toString();
}

}  // namespace quorlen
