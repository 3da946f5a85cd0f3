/*
 * Writes a moment as date or time text in a locale's own patterns, using ICU formatters. Both
 * public functions end in one formatter store shared by the whole process, where a mutex covers
 * lookup, creation and formatting. Inside the store an empty skeleton means the short time style,
 * so the two kinds of request share one key scheme. An invalid moment or a formatter that ICU
 * could not make gives an empty string.
 */
#include "StampFormats.h"

#include "Text/IcuLocale.h"
#include "Text/IcuText.h"

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <map>
#include <memory>
#include <mutex>

namespace quorlen::StampFormats {

namespace {

using IcuText::fromIcu;
using IcuText::toIcu;

// The zone as ICU knows it; a zone without an ICU id (a fixed offset) by its offset.
icu::TimeZone* icuZone(const QTimeZone& zone, const QDateTime& moment)
{
    const QByteArray id = zone.id();
    std::unique_ptr<icu::TimeZone> tz(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id.constData())));
    // For an id it does not know, ICU hands back its "unknown" zone rather than null, so both are
    // tested. The caller owns the returned pointer.
    if (tz && *tz != icu::TimeZone::getUnknown()) return tz.release();
    // Qt gives the offset in seconds and ICU wants milliseconds: two hours east is 7200 s, passed
    // as 7,200,000.
    return new icu::SimpleTimeZone(zone.offsetFromUtc(moment) * 1000,
                                   icu::UnicodeString::fromUTF8(id.constData()));
}

// The kept formatters. Stamps may be worked out on any thread, and ICU does not promise that
// one formatter formats from several threads at once, so calls take turns.
class Formatters {
public:
    QString format(const QDateTime& moment, const QString& skeletonOrTime, const Calendar& calendar,
                   const QLocale& locale)
    {
        if (!moment.isValid()) return {};
        std::lock_guard lock(m_mutex);
        // For example "MMMd|de_DE|Europe/Berlin"; a short time has nothing before the first bar.
        const QString key = skeletonOrTime + u'|' + locale.name() + u'|' +
                            QString::fromLatin1(calendar.timeZone.id());
        auto found = m_formats.find(key);
        // A failed make() is stored as null too, so the same failing request is not tried again on
        // each redraw.
        if (found == m_formats.end())
            found = m_formats.emplace(key, make(moment, skeletonOrTime, calendar, locale)).first;
        if (!found->second) return {};
        icu::UnicodeString out;
        found->second->format(static_cast<UDate>(moment.toMSecsSinceEpoch()), out);
        return fromIcu(out);
    }

private:
    static std::unique_ptr<icu::DateFormat> make(const QDateTime& moment,
                                                 const QString& skeletonOrTime,
                                                 const Calendar& calendar, const QLocale& locale)
    {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale loc = IcuLocale::of(locale);
        std::unique_ptr<icu::DateFormat> format;
        if (skeletonOrTime.isEmpty()) {
            format.reset(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, loc));
        } else {
            std::unique_ptr<icu::DateTimePatternGenerator> generator(
                icu::DateTimePatternGenerator::createInstance(loc, status));
            if (U_FAILURE(status) || !generator) return nullptr;
            // The generator orders the fields as the locale does: "MMMd" becomes "MMM d" in US
            // English but "d. MMM" in German.
            const icu::UnicodeString pattern =
                generator->getBestPattern(toIcu(skeletonOrTime), status);
            if (U_FAILURE(status)) return nullptr;
            format = std::make_unique<icu::SimpleDateFormat>(pattern, loc, status);
        }
        if (U_FAILURE(status) || !format) return nullptr;
        // The formatter takes ownership of the raw zone pointer.
        format->adoptTimeZone(icuZone(calendar.timeZone, moment));
        return format;
    }

    std::mutex m_mutex;
    std::map<QString, std::unique_ptr<icu::DateFormat>> m_formats;
};

Formatters& formatters()
{
    static Formatters kept;
    return kept;
}

}  // namespace

QString skeleton(const QDateTime& moment, QStringView skeleton, const Calendar& calendar,
                 const QLocale& locale)
{
    // An empty skeleton must stop here, or the store would take it for a short time request.
    if (skeleton.isEmpty()) return {};
    return formatters().format(moment, skeleton.toString(), calendar, locale);
}

QString shortTime(const QDateTime& moment, const Calendar& calendar, const QLocale& locale)
{
    return formatters().format(moment, QString(), calendar, locale);
}

}  // namespace quorlen::StampFormats
