#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace quorlen {

// The text rules the copies agent sessions send (question lists, triage lists, agent maps)
// share: how they are cut into lines and trimmed, and the character tests their grammars use.
namespace AgentText {

// Whether the unit breaks a line: LF, VT, FF, CR, NEL, LS or PS.
bool isNewline(QChar c);
// The text split at every newline character; a CR LF pair is two breaks.
QStringList lines(QStringView text);
// Spaces, tabs and the other space separators removed from both ends.
QString trimmed(QStringView line);
QStringView trimmedView(QStringView line);
bool isBlank(QStringView line);
// Whether the line's dedented form starts with a space or a tab.
inline bool isIndented(QStringView line)
{
    return !line.isEmpty() && (line.front() == u' ' || line.front() == u'\t');
}
// Whether the first character has the Lowercase property.
bool startsLowercase(QStringView text);
// The pieces between spaces, empty pieces not counted.
qsizetype wordCount(QStringView text);
// The text without any of `characters` (single units) at either end.
QStringView stripped(QStringView text, QStringView characters);
// The first character (grapheme cluster) upper-cased, the rest unchanged.
QString capitalized(QStringView text);
// A fixed pattern compiled with Unicode properties.
QRegularExpression pattern(const QString& text);
// The first match, or an empty one on no match or a match error.
QRegularExpressionMatch firstMatch(const QRegularExpression& re, QStringView text);

}  // namespace AgentText
}  // namespace quorlen
