/*
 * Judges a project's last activity, a document's review and the presence of setup files, and
 * carries each verdict as a value that can be coloured, hashed, written as JSON and read back. The
 * factories in Health compare times or names and fill one alternative of the variant; tone, toJson
 * and qHash then branch on which alternative is held. The verdict is fixed when the signal is
 * made: neither the threshold nor "now" is kept, so nothing later works it out again. Reading JSON
 * reports the first problem found as text.
 */
#include "HealthSignal.h"

#include "Text/Unicode.h"

#include <QSet>
#include <QStringTokenizer>

namespace quorlen {

namespace {

constexpr qint64 msecsPerDay = 86'400'000;

// Whether `msecs` is strictly more than `days` whole days of 86,400 seconds.
bool exceedsDays(qint64 msecs, qint64 days)
{
    qint64 limit = 0;
    // On overflow the limit lies outside 64 bits: a huge positive day count can't be exceeded
    // (false), and a hugely negative one is exceeded by every value (true).
    if (__builtin_mul_overflow(days, msecsPerDay, &limit)) return days < 0;
    // With 30 days the limit is 2,592,000,000 ms: exactly that much is not yet over, one
    // millisecond more is.
    return msecs > limit;
}

QString momentText(const QDateTime& moment)
{
    // Converting to UTC first puts a "Z" at the end of the text; readMoment needs such a zone mark
    // and would refuse local time written without one.
    return moment.toUTC().toString(Qt::ISODateWithMs);
}

std::expected<QDateTime, QString> readMoment(const JsonValue& object, const QString& key)
{
    if (!object.contains(key))
        return std::unexpected(QStringLiteral("Missing key \"%1\".").arg(key));
    const auto text = object[key].toString();
    if (text) {
        // Text ending in "Z" or an offset such as "+02:00" passes. Text that is no date-time gives
        // an invalid moment and falls through to the same error as a value that isn't a string.
        const QDateTime moment = QDateTime::fromString(*text, Qt::ISODateWithMs);
        // A date-time without a zone would be read in the machine's zone: refuse it.
        if (moment.isValid() && moment.timeSpec() != Qt::LocalTime) return moment;
    }
    return std::unexpected(QStringLiteral("\"%1\" must be an ISO 8601 date-time.").arg(key));
}

std::expected<QString, QString> readString(const JsonValue& object, const QString& key)
{
    if (!object.contains(key))
        return std::unexpected(QStringLiteral("Missing key \"%1\".").arg(key));
    if (auto text = object[key].toString()) return *text;
    return std::unexpected(QStringLiteral("\"%1\" must be a string.").arg(key));
}

// The upper-cased base name of a file name: its first non-empty piece between dots.
QString baseName(const QString& fileName)
{
    // Read in place: every project's folder markers are named again at each snapshot.
    for (const QStringView piece : QStringTokenizer(fileName, u'.', Qt::SkipEmptyParts))
        return Unicode::uppercased(piece);
    // Reached only when the name has no piece at all, being empty or made of dots alone. Otherwise
    // the loop returns on its first pass: "readme.de.md" gives "README" and ".gitignore" gives
    // "GITIGNORE".
    return Unicode::uppercased(fileName);
}

}  // namespace

HealthSignal::Tone HealthSignal::tone() const
{
    if (const auto* recency = std::get_if<Recency>(&value))
        return recency->stale ? Tone::attention : Tone::healthy;
    if (std::holds_alternative<DocDrift>(value)) return Tone::attention;
    return Tone::suggestion;
}

JsonValue HealthSignal::toJson() const
{
    if (const auto* recency = std::get_if<Recency>(&value)) {
        return JsonValue::Object{
            {QStringLiteral("recency"),
             JsonValue::Object{{QStringLiteral("lastActivity"), momentText(recency->lastActivity)},
                               {QStringLiteral("stale"), recency->stale}}}};
    }
    if (const auto* drift = std::get_if<DocDrift>(&value)) {
        return JsonValue::Object{
            {QStringLiteral("docDrift"),
             JsonValue::Object{{QStringLiteral("doc"), drift->doc},
                               {QStringLiteral("reviewed"), momentText(drift->reviewed)},
                               {QStringLiteral("lastActivity"), momentText(drift->lastActivity)}}}};
    }
    // The two cases above have returned, so this must be MissingSetup. A fourth alternative added
    // to Value would still compile here but make std::get throw; tone and qHash also treat the
    // last case as the remainder.
    const auto& missing = std::get<MissingSetup>(value);
    JsonValue::Array files;
    for (const QString& file : missing.files) files.emplace_back(file);
    return JsonValue::Object{{QStringLiteral("missingSetup"),
                              JsonValue::Object{{QStringLiteral("files"), std::move(files)}}}};
}

std::expected<HealthSignal, QString> HealthSignal::fromJson(const JsonValue& json)
{
    // The order matters: the branches below pick the case by index, and the names must match the
    // keys toJson writes.
    static const QString caseNames[] = {QStringLiteral("recency"), QStringLiteral("docDrift"),
                                        QStringLiteral("missingSetup")};
    if (!json.isObject())
        return std::unexpected(QStringLiteral("A health signal must be an object."));
    // Points into the static array, so it stays valid after the loop.
    const QString* found = nullptr;
    int count = 0;
    for (const QString& name : caseNames) {
        if (json.contains(name)) {
            found = &name;
            ++count;
        }
    }
    // Only the three known names are counted: an empty object gives 0 and one with both "recency"
    // and "docDrift" gives 2, and both are refused. Unknown keys beside a known one are ignored.
    if (count != 1)
        return std::unexpected(QStringLiteral("Invalid number of keys found, expected one."));

    const JsonValue& inner = json[*found];
    if (!inner.isObject())
        return std::unexpected(QStringLiteral("\"%1\" must be an object.").arg(*found));

    if (*found == caseNames[0]) {
        const auto lastActivity = readMoment(inner, QStringLiteral("lastActivity"));
        if (!lastActivity) return std::unexpected(lastActivity.error());
        const auto stale = inner[QStringLiteral("stale")].toBool();
        if (!stale) return std::unexpected(QStringLiteral("\"stale\" must be true or false."));
        // The stored flag is taken as it stands and not checked against lastActivity, since the
        // threshold it was judged by isn't in the JSON.
        return HealthSignal(Recency{*lastActivity, *stale});
    }
    if (*found == caseNames[1]) {
        const auto doc = readString(inner, QStringLiteral("doc"));
        if (!doc) return std::unexpected(doc.error());
        const auto reviewed = readMoment(inner, QStringLiteral("reviewed"));
        if (!reviewed) return std::unexpected(reviewed.error());
        const auto lastActivity = readMoment(inner, QStringLiteral("lastActivity"));
        if (!lastActivity) return std::unexpected(lastActivity.error());
        return HealthSignal(DocDrift{*doc, *reviewed, *lastActivity});
    }
    // Index 2 is the only case left. The names are not compared with conventionalFiles, and an
    // empty array is accepted, although Health::missingSetup returns no signal rather than an
    // empty list.
    const JsonValue::Array* files = inner[QStringLiteral("files")].array();
    if (!files) return std::unexpected(QStringLiteral("\"files\" must be an array."));
    MissingSetup missing;
    for (const JsonValue& file : *files) {
        const auto name = file.toString();
        if (!name) return std::unexpected(QStringLiteral("\"files\" must hold strings."));
        missing.files.append(*name);
    }
    return HealthSignal(std::move(missing));
}

// Must agree with operator==: whatever compares equal has to hash equal. Moments go in as
// milliseconds since the epoch because QDateTime compares instants, so the same instant in two
// zones gives one hash. A field added to a case can be left out here without breaking that, but
// not the other way round.
size_t qHash(const HealthSignal& signal, size_t seed)
{
    // The running hash is shifted and added in, so the order of the calls counts: the same files
    // in another order usually hash differently, just as they compare unequal.
    const auto combine = [](size_t h, const auto& v) {
        return h ^ (::qHash(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
    };
    seed = combine(seed, static_cast<int>(signal.value.index()));
    if (const auto* recency = std::get_if<HealthSignal::Recency>(&signal.value)) {
        seed = combine(seed, recency->lastActivity.toMSecsSinceEpoch());
        return combine(seed, recency->stale);
    }
    if (const auto* drift = std::get_if<HealthSignal::DocDrift>(&signal.value)) {
        seed = combine(seed, drift->doc);
        seed = combine(seed, drift->reviewed.toMSecsSinceEpoch());
        return combine(seed, drift->lastActivity.toMSecsSinceEpoch());
    }
    const auto& missing = std::get<HealthSignal::MissingSetup>(signal.value);
    seed = combine(seed, static_cast<qint64>(missing.files.size()));
    for (const QString& file : missing.files) seed = combine(seed, file);
    return seed;
}

namespace Health {

HealthSignal recency(const QDateTime& lastActivity, const QDateTime& now, qint64 thresholdDays)
{
    // A last activity later than now gives a negative span, and an invalid moment gives 0, so
    // neither is stale for a threshold of zero or more.
    const bool stale = exceedsDays(lastActivity.msecsTo(now), thresholdDays);
    return HealthSignal(HealthSignal::Recency{lastActivity, stale});
}

std::optional<HealthSignal> docDrift(const QString& doc, const QDateTime& reviewed,
                                     const QDateTime& lastActivity, qint64 thresholdDays)
{
    // The span runs from review to activity, so a document reviewed after the last activity gives
    // a negative number and no drift at the default threshold.
    if (!exceedsDays(reviewed.msecsTo(lastActivity), thresholdDays)) return std::nullopt;
    return HealthSignal(HealthSignal::DocDrift{doc, reviewed, lastActivity});
}

std::optional<HealthSignal> missingSetup(const QStringList& fileNames)
{
    QSet<QString> present;
    for (const QString& name : fileNames) present.insert(baseName(name));
    HealthSignal::MissingSetup missing;
    // Walking the table, not the input, fixes the order of the result. For "readme.md" and
    // "License.txt" the missing names are CHANGELOG and CLAUDE; for an empty list they are all
    // four. "README-old.md" doesn't count as README, since only dots split a name.
    for (QStringView file : conventionalFiles) {
        if (!present.contains(file.toString())) missing.files.append(file.toString());
    }
    if (missing.files.isEmpty()) return std::nullopt;
    return HealthSignal(std::move(missing));
}

}  // namespace Health

}  // namespace quorlen
