#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <utility>
#include <vector>

namespace quorlen {

// Small text tools shared by the clipboard transforms and conversions: regular expressions
// compiled the one way every clipboard rule wants them, and the per-line tests (indentation,
// blank lines, fence lines) that several transforms apply.
namespace ClipText {

// A fixed pattern compiled with Unicode classes (\s, \w, \d in their Unicode sense).
QRegularExpression regex(const QString& pattern);
// The same pattern anchored to cover a whole string (a "whole match").
QRegularExpression wholeRegex(const QString& pattern);
// The same pattern anchored at the start of the string tested (a "prefix match").
QRegularExpression prefixRegex(const QString& pattern);

bool matches(const QRegularExpression& re, QStringView text);

// Replaces every match in `text`, left to right over non-overlapping matches, by what `with`
// makes of it; a text without a match is left untouched. A match error ends the replacing:
// the rest of the text is kept as it is.
template <typename With>
void replaceAll(QString& text, const QRegularExpression& re, With with)
{
    QRegularExpressionMatchIterator it = re.globalMatch(text);
    if (!it.hasNext()) return;
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out.append(QStringView(text).mid(copied, m.capturedStart() - copied));
        out.append(with(m));
        copied = m.capturedEnd();
    }
    out.append(QStringView(text).mid(copied));
    text = std::move(out);
}

// The number of leading characters of a line that are a space or a tab (a tab counts one and
// is not expanded); a space that carries a combining mark is another character and ends it.
qsizetype indentation(QStringView line);

// A line whose trimmingWhitespace() is empty.
bool isBlank(QStringView line);

// The line without its leading white-space characters (grapheme clusters).
QStringView leadingTrimmed(QStringView line);

// A line whose trimmed text begins with three backticks or with "~~~".
bool isFenceLine(QStringView line);

// The line split at every backtick, empty pieces kept; odd pieces lie inside code spans.
QStringList splitAtBackticks(QStringView line);

// Whether the last character (grapheme cluster) of a non-empty text is exactly `c`: `c` is
// its last code unit and no earlier code unit belongs to the same cluster.
bool endsWithCharacter(QStringView text, QChar c);

// The view equivalent of trimmingWhitespace().
QStringView trimmedView(QStringView text);
// The text without trailing spaces and tabs (whole characters).
QStringView withoutTrailingSpacesAndTabs(QStringView text);
// The text without trailing spaces, tabs and line feeds (whole characters).
QStringView withoutTrailingSpacing(QStringView text);
// The length of the text once one lone final line break is dropped.
qsizetype lengthWithoutLoneNewline(QStringView text);

}  // namespace ClipText
}  // namespace quorlen
