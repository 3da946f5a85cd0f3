/*
 * Builds the short English phrases for health signals and plans, with dates worded by the caller's
 * FriendlyDate. text() chooses by the signal's type and hands recency to recency() and missing
 * files to eitherOf(). Lists are joined by ICU, with a plain English join when ICU fails.
 */
#include "Projects/HealthPhrase.h"

#include "Text/IcuText.h"

#include <unicode/listformatter.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace quorlen::HealthPhrase {

namespace {

QString listed(const QStringList& names, const QLocale& locale)
{
    // Qt's C locale is named "C", which is no language, so English list rules are asked for
    // instead.
    const QByteArray name =
        locale.language() == QLocale::C ? QByteArray("en") : locale.name().toUtf8();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::ListFormatter> formatter(
        icu::ListFormatter::createInstance(icu::Locale(name.constData()), status));
    if (formatter && U_SUCCESS(status)) {
        std::vector<icu::UnicodeString> parts;
        parts.reserve(size_t(names.size()));
        for (const QString& part : names) parts.push_back(IcuText::toIcu(part));
        icu::UnicodeString result;
        formatter->format(parts.data(), int32_t(parts.size()), result, status);
        // Checked again because format() can fail even after the formatter was created.
        if (U_SUCCESS(status)) return IcuText::fromIcu(result);
    }
    // Handles no names or one, so last() below never meets an empty list. Three names give "A, B
    // and C".
    if (names.size() <= 1) return names.join(QString());
    return names.mid(0, names.size() - 1).join(u", "_s) + u" and "_s + names.last();
}

}  // namespace

QString eitherOf(const QStringList& names, const QLocale& locale)
{
    // ICU's American English gives "README, LICENSE, and CHANGELOG", which becomes "README,
    // LICENSE, or CHANGELOG".
    return listed(names, locale).replace(u" and "_s, u" or "_s);
}

QString recency(const QDateTime& lastActivity, bool stale, const FriendlyDate& dates,
                const QDateTime& now)
{
    if (stale) {
        const bool otherYear =
            dates.calendar.day(lastActivity).year() != dates.calendar.day(now).year();
        return u"Quiet since "_s + dates.absolute(lastActivity, otherYear);
    }
    if (dates.isRelative(lastActivity, now))
        return u"Active "_s + dates.relative(lastActivity, now);
    return u"Active on "_s + dates.absolute(lastActivity, true);
}

QString text(const HealthSignal& signal, const FriendlyDate& dates, const QDateTime& now)
{
    if (const auto* recent = std::get_if<HealthSignal::Recency>(&signal.value))
        return recency(recent->lastActivity, recent->stale, dates, now);
    if (const auto* drift = std::get_if<HealthSignal::DocDrift>(&signal.value))
        return drift->doc + u" may be out of date"_s;
    // std::get throws on any other type, so a new kind of signal must be handled before this line.
    const auto& missing = std::get<HealthSignal::MissingSetup>(signal.value);
    return u"No "_s + eitherOf(missing.files, dates.locale);
}

QString plan(const Plan& plan)
{
    const auto phase = plan.currentPhase();
    if (!phase) return u"Plan complete"_s;
    return phase->name + u" · "_s + QString::number(phase->done) + u" of "_s +
           QString::number(phase->total);
}

}  // namespace quorlen::HealthPhrase
