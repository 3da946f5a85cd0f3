#pragma once

#include "Parsers/SectionFocusHeading.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace quorlen {

struct Calendar;
class Clock;
class MarkdownDocument;
struct Item;

// The focus of one section of a file: its heading line carries #focus. These edits find a
// heading again after the file changed, put the tag on and take it off, read the prose under a
// heading, and end the focus of sections that have no open task left. Only the heading line's
// content ever changes; every other byte of the file stays.
namespace SectionFocus {

// The heading with that title nearest at or above `near`; when all lie below it, the first.
std::optional<Heading> heading(QStringView title, qsizetype near, const MarkdownDocument& document);

// The text with " #focus" at the end of the heading's line; none when the heading is missing or
// already focused.
std::optional<QString> adding(QStringView text, QStringView title, qsizetype near);

// The text with the heading's first focus tag cut out; none when the heading is missing or not
// focused.
std::optional<QString> removing(QStringView text, QStringView title, qsizetype near);

// The prose right under the heading, trimmed lines joined with one space; empty when none.
QString prose(QStringView title, qsizetype near, QStringView text);

// The text with the focus ended on every focused section that has no open task left. The file
// is read by the built-in format of its path.
QString finishing(QStringView text, const QString& path);
// The same, judging snoozes at the clock's moment in the calendar.
QString finishing(QStringView text, const QString& path, const Clock& clock,
                  const Calendar& calendar);

// Whether the item is an open task: a todo or bug, not snoozed now, not a tagged heading, and
// open (for a test, not yet run).
bool isOpenTask(const Item& item, const Clock& clock, const Calendar& calendar);
// The same with the real clock and the user's current calendar.
bool isOpenTask(const Item& item);

}  // namespace SectionFocus
}  // namespace quorlen
