#pragma once

#include "Text/UnitScan.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace quorlen {

// The one way a text is cut into lines. The formats differ only in which characters break a line
// and in what becomes of empty pieces, so those are the options.
namespace LineSplit {

enum class Breaks {
    ascii,      // LF, CR, and CR LF as one break
    unicode,    // those, and NEL (U+0085), LS (U+2028) and PS (U+2029)
    withFeeds,  // those, and the vertical tab and form feed: every character that is a newline
};

// Whether the UTF-16 unit is a line break of the given kind.
bool isBreak(QChar c, Breaks breaks);

enum class Empty {
    kept,     // every piece: "a\n" is "a" and "", and an empty text is one empty line
    notLast,  // a final break ends the last line: "a\n" is "a", and an empty text has no line
    dropped,  // only the pieces that hold something
};

struct Options {
    Breaks breaks = Breaks::ascii;
    Empty empty = Empty::kept;
};

// A line as views into the text it came from: its content and the break that ends it (empty for
// an unterminated last line).
struct Line {
    QStringView content;
    QStringView terminator;
};

// The length of the line break that starts at `i` (2 for CR LF), or 0 when none does.
qsizetype breakLength(QStringView text, qsizetype i, Breaks breaks);

// Calls `each(const Line&)` for every line of the text, in order, without allocating.
template <typename Each>
void forEachLine(QStringView text, Options options, Each each)
{
    const QChar* data = text.data();
    const qsizetype n = text.size();
    qsizetype start = 0;
    if (options.breaks == Breaks::ascii) {
        // Line feeds alone, up to the first carriage return (most texts have none): found eight
        // units at a time. From a carriage return on, the loop below reads unit by unit.
        const char16_t* const units = text.utf16();
        const char16_t* const end = units + n;
        const char16_t* at = UnitScan::findEither(units, end, u'\n', u'\r');
        for (; at != end && *at == u'\n'; at = UnitScan::findEither(at + 1, end, u'\n', u'\r')) {
            const qsizetype i = at - units;
            if (options.empty != Empty::dropped || i > start)
                each(Line{text.mid(start, i - start), text.mid(i, 1)});
            start = i + 1;
        }
        if (at == end) {
            if (options.empty == Empty::kept || start < n)
                each(Line{text.mid(start), QStringView()});
            return;
        }
    }
    for (qsizetype i = start; i < n;) {
        // Every break of every kind is below U+000E, U+0085, U+2028 or U+2029: the common
        // character is settled by one comparison.
        const char16_t u = data[i].unicode();
        if (u > 0x0D && u != 0x85 && u != 0x2028 && u != 0x2029) {
            ++i;
            continue;
        }
        const qsizetype width = breakLength(text, i, options.breaks);
        if (width == 0) {
            ++i;
            continue;
        }
        if (options.empty != Empty::dropped || i > start)
            each(Line{text.mid(start, i - start), text.mid(i, width)});
        i += width;
        start = i;
    }
    const bool keepLast = options.empty == Empty::kept || start < n;
    if (keepLast) each(Line{text.mid(start), QStringView()});
}

// The lines' contents as views into the text.
std::vector<QStringView> views(QStringView text, Options options = {});
// The lines' contents as strings.
QStringList strings(QStringView text, Options options = {});

}  // namespace LineSplit
}  // namespace quorlen
