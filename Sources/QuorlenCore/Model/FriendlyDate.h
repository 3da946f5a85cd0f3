#pragma once

#include "Model/Calendar.h"
#include "Text/RawValue.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>

namespace quorlen {

// The short text rows, cards and detail pages show for a moment: a relative phrase ("today",
// "in 3 days", "2 weeks ago") when the moment lies within the window, otherwise the day in
// the chosen style. Every operation is a pure function of the value, the moment and "now".
class FriendlyDate {
public:
    // How absolute days are written; stored by its raw value, the case name.
    enum class Style { ordinal, dayMonthYear, iso, system };

    Style style = Style::ordinal;
    // The widest distance in calendar days, either way, still written relatively; none means
    // never relative.
    std::optional<int> relativeWithin;
    Calendar calendar;
    QLocale locale;

    FriendlyDate(Style style, std::optional<int> relativeWithin, Calendar calendar, QLocale locale);

    // The relative phrase when the moment is within the window, else the absolute form.
    QString string(const QDateTime& moment, const QDateTime& now, bool withYear) const;
    // The other reading: absolute when string() would be relative, relative otherwise.
    QString alternate(const QDateTime& moment, const QDateTime& now, bool withYear) const;
    bool isRelative(const QDateTime& moment, const QDateTime& now) const;
    // The relative phrase (always English), whatever the window.
    QString relative(const QDateTime& moment, const QDateTime& now) const;
    // The day in this value's style; empty when the moment has no calendar day.
    QString absolute(const QDateTime& moment, bool withYear) const;

    // Signed calendar days from one moment's day to another's, in this value's calendar.
    qint64 days(const QDateTime& from, const QDateTime& to) const;
    // Formats a moment with a fixed UTS #35 pattern, or with the locale's best pattern for a
    // template (skeleton) when `fixed` is false.
    QString formatted(const QDateTime& moment, QStringView patternOrTemplate, bool fixed) const;

    bool operator==(const FriendlyDate& other) const = default;
};

QString toRaw(FriendlyDate::Style style);
template <>
std::optional<FriendlyDate::Style> fromRaw<FriendlyDate::Style>(QStringView raw);
template <>
std::span<const FriendlyDate::Style> allCases<FriendlyDate::Style>();

}  // namespace quorlen
