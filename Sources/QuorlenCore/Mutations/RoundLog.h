#pragma once

#include "Mutations/TestRoundSummary.h"
#include "Text/TextLines.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <utility>

namespace quorlen {

class MarkdownDocument;

// The dated lines under a test plan's title that sum up each round as it ends, newest first:
// "- 2026-03-04 · 1.2.0: 5 passed, 2 failed (T3, T7), 1 not run · new round for 1.3.0".
namespace RoundLog {

// The log line for the round that ends on `date` (as "yyyy-MM-dd"), followed by a round for
// `next`.
QString line(QStringView date, const TestRound::Summary& summary, QStringView next);

// Whether the line is a round log line: "- ", a date and " · " at its very start, and
// " · new round for " in it.
bool matches(QStringView line);

// The version a log line names after " · new round for " (one run without blanks at its end).
std::optional<QString> version(QStringView line);

// The lines with the log line put on top of the log block under the title, or (without a log
// block) under the title between empty lines.
QStringList inserting(const QString& logLine, const QStringList& lines,
                      const MarkdownDocument& document);
// The same insertion as one replacement: the lines to replace and the lines that take their
// place, so that a caller can leave every other line (and its terminator) as it is.
std::pair<LineRange, QStringList> insertion(const QString& logLine, const QStringList& lines,
                                            const MarkdownDocument& document);

}  // namespace RoundLog
}  // namespace quorlen
