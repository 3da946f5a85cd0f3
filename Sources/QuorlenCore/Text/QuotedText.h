#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace quorlen {

// The escapes of double-quoted values in front matter and configuration files. YAML's
// double-quoted scalars and TOML's basic strings share the backslash escapes, so one reader
// and one writer serve both.
namespace QuotedText {

// How a carriage return is written inside quotes: both formats read "\r" and "\u000D" alike;
// the settings file has always been written with the second.
enum class CarriageReturn { named, unicode };

// The text written for the inside of a double-quoted value: backslashes and double quotes
// escaped, and line breaks, tabs and other control characters written as escapes so that the
// value stays on its one line.
QString escaped(QStringView text, CarriageReturn carriageReturn = CarriageReturn::named);

// The text as a whole double-quoted value: `escaped()` between double quotes, so a value (a
// title, a glob) can never end its line and add a key.
QString quoted(QStringView text, CarriageReturn carriageReturn = CarriageReturn::named);

// The inside of a double-quoted value with its escapes read. An escape that names nothing
// (an unknown letter, bad hex digits, a surrogate) is kept as written, so nothing is lost.
QString unescaped(QStringView inside);

// The Unicode scalar named by the first `digits` hex digits of `text`; none for too few digits,
// a surrogate or a value beyond U+10FFFF.
std::optional<char32_t> hexScalar(QStringView text, qsizetype digits);

}  // namespace QuotedText
}  // namespace quorlen
