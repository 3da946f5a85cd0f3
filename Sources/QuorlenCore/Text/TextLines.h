#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

#include <vector>

namespace quorlen {

// Half-open range of line indices [lower, upper).
struct LineRange {
    qsizetype lower = 0;
    qsizetype upper = 0;
    qsizetype size() const { return upper - lower; }
    bool isEmpty() const { return upper <= lower; }
    bool contains(qsizetype i) const { return i >= lower && i < upper; }
    bool operator==(const LineRange&) const = default;
};

// A text as lines that each keep their own terminator, plus the byte-order mark, so an edit
// puts back every byte it did not touch.
struct TextLines {
    struct Line {
        QString content;
        QString terminator;  // exactly "\n", "\r\n", "\r" or empty

        Line() = default;
        Line(QString content, QString terminator)
            : content(std::move(content)), terminator(std::move(terminator))
        {
        }
        bool operator==(const Line&) const = default;
    };

    std::vector<Line> lines;
    bool hasBOM = false;

    TextLines() = default;
    explicit TextLines(QStringView text);

    QString text() const;
    QStringList contents() const;
    qsizetype count() const { return static_cast<qsizetype>(lines.size()); }
    // The dominant terminator: most frequent; ties go LF, then CR, then CRLF; LF when none.
    QString newline() const;
    bool endsWithNewline() const;

    // `i` must be a line of the text.
    const QString& operator[](qsizetype i) const
    {
        Q_ASSERT(i >= 0 && i < count());
        return lines[static_cast<size_t>(i)].content;
    }
    QString& operator[](qsizetype i)
    {
        Q_ASSERT(i >= 0 && i < count());
        return lines[static_cast<size_t>(i)].content;
    }

    // Replaces the lines of `range` by one new line per string; an empty range inserts. The
    // range must lie within the text (0 <= lower <= upper <= count()).
    void replace(LineRange range, const QStringList& with);
    // Moves the lines of `range` as a block before `destination` (numbered before the move).
    // The range must lie within the text, and `destination` in [0, count()].
    void move(LineRange range, qsizetype destination);

    bool operator==(const TextLines&) const = default;

private:
    void normalizeEnding(bool unterminated, const QString& eol);
};

// Trims leading and trailing whitespace characters (grapheme clusters whose first scalar is
// White_Space). U+200B and U+FEFF are not whitespace.
QString trimmingWhitespace(QStringView text);
// The same as a view into `text`, for a caller that only looks at the result: no copy is made.
// Its `toString()` is `trimmingWhitespace(text)`.
QStringView whitespaceTrimmed(QStringView text);

// Trims the given characters (UTF-16 units) from both ends.
QString trimming(QStringView text, QStringView characters);

// Trims spaces and tabs: the space separators (Zs) and U+0009, never line breaks.
QString trimmingBlanks(QStringView text);

}  // namespace quorlen
