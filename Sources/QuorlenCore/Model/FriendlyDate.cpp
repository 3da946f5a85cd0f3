#include "FriendlyDate.h"

#include "Text/IcuLocale.h"
#include "Text/IcuText.h"

#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/rbnf.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <array>
#include <memory>
#include <mutex>

namespace quorlen {

namespace {

using IcuText::fromIcu;
using IcuText::toIcu;

// The month names of the ordinal style: it applies to English only, whatever the region.
constexpr std::array<const char*, 12> shortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The calendar's zone as ICU knows it; a zone ICU has no id for (a fixed offset, say) is
// replaced by its offset at the moment being formatted, which gives the same fields.
std::unique_ptr<icu::TimeZone> icuZone(const QTimeZone& zone, const QDateTime& moment)
{
    const QByteArray id = zone.id();
    std::unique_ptr<icu::TimeZone> tz(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id.constData())));
    if (tz && *tz != icu::TimeZone::getUnknown()) return tz;
    const int offsetMs = zone.offsetFromUtc(moment) * 1000;
    return std::make_unique<icu::SimpleTimeZone>(offsetMs,
                                                 icu::UnicodeString::fromUTF8(id.constData()));
}

// The English ordinal formatter, made once on first use and shared by every later call.
// ICU does not promise that one formatter may format from several threads at once, so
// calls take turns.
struct OrdinalFormatter {
    std::mutex mutex;
    std::unique_ptr<icu::RuleBasedNumberFormat> format;

    OrdinalFormatter()
    {
        UErrorCode status = U_ZERO_ERROR;
        format = std::make_unique<icu::RuleBasedNumberFormat>(icu::URBNF_ORDINAL, icu::Locale("en"),
                                                              status);
        if (U_FAILURE(status)) format.reset();
    }

    QString ordinal(int n)
    {
        if (!format) return {};
        std::lock_guard lock(mutex);
        icu::UnicodeString out;
        format->format(static_cast<int32_t>(n), out);
        return fromIcu(out);
    }
};

OrdinalFormatter& ordinalFormatter()
{
    static OrdinalFormatter formatter;  // initialised once, even with concurrent callers
    return formatter;
}

// n / d taken to the nearest whole number, halves away from zero (n is never negative here).
qint64 roundedQuotient(qint64 n, qint64 d)
{
    return (2 * n + d) / (2 * d);
}

}  // namespace

QString toRaw(FriendlyDate::Style style)
{
    using Style = FriendlyDate::Style;
    switch (style) {
        case Style::ordinal:
            return QStringLiteral("ordinal");
        case Style::dayMonthYear:
            return QStringLiteral("dayMonthYear");
        case Style::iso:
            return QStringLiteral("iso");
        case Style::system:
            return QStringLiteral("system");
    }
    return {};
}

template <>
std::span<const FriendlyDate::Style> allCases<FriendlyDate::Style>()
{
    using Style = FriendlyDate::Style;
    static constexpr Style cases[] = {Style::ordinal, Style::dayMonthYear, Style::iso,
                                      Style::system};
    return cases;
}

template <>
std::optional<FriendlyDate::Style> fromRaw<FriendlyDate::Style>(QStringView raw)
{
    for (FriendlyDate::Style style : allCases<FriendlyDate::Style>()) {
        if (raw == toRaw(style)) return style;
    }
    return std::nullopt;
}

FriendlyDate::FriendlyDate(Style style, std::optional<int> relativeWithin, Calendar calendar,
                           QLocale locale)
    : style(style),
      relativeWithin(relativeWithin),
      calendar(std::move(calendar)),
      locale(std::move(locale))
{
}

qint64 FriendlyDate::days(const QDateTime& from, const QDateTime& to) const
{
    // An invalid moment has no day; QDate::daysTo answers 0 then, as the rule wants.
    return calendar.daysBetween(from, to);
}

bool FriendlyDate::isRelative(const QDateTime& moment, const QDateTime& now) const
{
    if (!relativeWithin) return false;
    const qint64 d = days(now, moment);
    const qint64 n = d < 0 ? -d : d;
    return n <= *relativeWithin;
}

QString FriendlyDate::relative(const QDateTime& moment, const QDateTime& now) const
{
    const qint64 d = days(now, moment);
    if (d == 0) return QStringLiteral("today");
    if (d == 1) return QStringLiteral("tomorrow");
    if (d == -1) return QStringLiteral("yesterday");
    const qint64 n = d < 0 ? -d : d;
    QString unit;
    qint64 count = 0;
    if (n <= 6) {
        unit = QStringLiteral("day");
        count = n;
    } else if (n <= 29) {
        unit = QStringLiteral("week");
        count = roundedQuotient(n, 7);
    } else if (n <= 364) {
        unit = QStringLiteral("month");
        count = std::max<qint64>(1, roundedQuotient(n, 30));
    } else {
        unit = QStringLiteral("year");
        count = roundedQuotient(n, 365);
    }
    QString phrase = QString::number(count) + u' ' + unit;
    if (count != 1) phrase += u's';
    return d > 0 ? QStringLiteral("in ") + phrase : phrase + QStringLiteral(" ago");
}

QString FriendlyDate::string(const QDateTime& moment, const QDateTime& now, bool withYear) const
{
    return isRelative(moment, now) ? relative(moment, now) : absolute(moment, withYear);
}

QString FriendlyDate::alternate(const QDateTime& moment, const QDateTime& now, bool withYear) const
{
    return isRelative(moment, now) ? absolute(moment, withYear) : relative(moment, now);
}

QString FriendlyDate::absolute(const QDateTime& moment, bool withYear) const
{
    const QDate day = calendar.day(moment);
    if (!day.isValid()) return {};
    switch (style) {
        case Style::iso:
            return QStringLiteral("%1-%2-%3")
                .arg(day.year(), 4, 10, QChar(u'0'))
                .arg(day.month(), 2, 10, QChar(u'0'))
                .arg(day.day(), 2, 10, QChar(u'0'));
        case Style::dayMonthYear:
            return formatted(moment, withYear ? u"d MMMM y" : u"d MMMM", true);
        case Style::system:
            return formatted(moment, withYear ? u"yMMMd" : u"MMMd", false);
        case Style::ordinal:
            if (locale.language() != QLocale::English)
                return formatted(moment, withYear ? u"yMMMd" : u"MMMd", false);
            {
                QString dayText = ordinalFormatter().ordinal(day.day());
                if (dayText.isEmpty()) dayText = QString::number(day.day());
                // The Gregorian calendar has twelve months; the guard keeps a bad index out.
                const int month = day.month();
                QString text = month >= 1 && month <= 12
                                   ? QString::fromLatin1(shortMonthNames[month - 1])
                                   : QString::number(month);
                text += u' ' + dayText;
                if (withYear) text += QStringLiteral(", ") + QString::number(day.year());
                return text;
            }
    }
    return {};
}

QString FriendlyDate::formatted(const QDateTime& moment, QStringView patternOrTemplate,
                                bool fixed) const
{
    if (!moment.isValid()) return {};
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale loc = IcuLocale::of(locale);

    icu::UnicodeString pattern = toIcu(patternOrTemplate);
    if (!fixed) {
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(loc, status));
        if (U_FAILURE(status) || !generator) return {};
        pattern = generator->getBestPattern(pattern, status);
        if (U_FAILURE(status)) return {};
    }

    auto gregorian = std::make_unique<icu::GregorianCalendar>(
        icuZone(calendar.timeZone, moment).release(), loc, status);
    if (U_FAILURE(status)) return {};
    // Days are counted in the proleptic Gregorian calendar, as QDate does, with no Julian
    // cut-over.
    gregorian->setGregorianChange(U_DATE_MIN, status);
    icu::SimpleDateFormat format(pattern, loc, status);
    if (U_FAILURE(status)) return {};
    format.adoptCalendar(gregorian.release());

    icu::UnicodeString out;
    format.format(static_cast<UDate>(moment.toMSecsSinceEpoch()), out);
    return fromIcu(out);
}

}  // namespace quorlen
