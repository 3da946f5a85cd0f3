#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace quorlen {

// How Hugo's output lines are cleaned and recognised, shared by the output readers.
namespace HugoServerText {

// The line without terminal colour and cursor codes, trimmed.
QString plain(QStringView line);
// The output's non-empty lines, each made plain.
QStringList cleanedLines(QStringView output);
// Whether a cleaned line ends with Hugo's closing count ("logged 2 error(s)").
bool isCountLine(QStringView line);
// Whether a cleaned line is an error line: "ERROR " or "Error: " and no closing count.
bool isErrorLine(QStringView line);
// The text with "/private<folder>/" and then "<folder>/" removed everywhere, so paths inside
// the site read relative to it; unchanged for an empty folder.
QString relative(QStringView text, QStringView folder);

}  // namespace HugoServerText
}  // namespace quorlen
