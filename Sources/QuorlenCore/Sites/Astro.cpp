/*
 * Reads an Astro site's settings and posts as plain text, without running its JavaScript, and
 * writes front matter for new and published posts. Config picks quoted settings out of a config
 * file and joins them into the site's address. Written dates go through dayOf, which turns the
 * accepted spellings into year-month-day text, and day chooses between a post's date fields.
 * dateKey picks a field name of the kind publish and newPost take, so a new date can land under a
 * key the posts already use.
 */
#include "Sites/Astro.h"

#include "Markdown/MarkdownDocument.h"
#include "Mutations/FrontMatterEditor.h"
#include "Parsers/FrontMatter.h"
#include "Sites/Eleventy.h"
#include "Sites/SiteText.h"
#include "Text/IcuText.h"
#include "Text/QuotedText.h"
#include "Text/TextLines.h"
#include "Text/Unicode.h"

#include <QRegularExpression>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <array>
#include <memory>

namespace quorlen {

namespace {

// The order matters: dateKey prefers earlier names and falls back to the first, while publish
// accepts any of them as an existing date.
constexpr std::array<QStringView, 3> dateKeys{u"pubDate", u"date", u"publishDate"};

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

// The formats tried for a date written in English words, in order, made once per thread:
// building an ICU format loads locale data, and formats must not be shared between threads.
const std::vector<std::unique_ptr<icu::SimpleDateFormat>>& wordedFormats()
{
    static constexpr std::array<const char16_t*, 5> patterns{
        u"MMM dd yyyy", u"MMM d yyyy", u"MMMM d, yyyy", u"MMM d, yyyy", u"MMMM d yyyy"};
    thread_local const auto formats = [] {
        std::vector<std::unique_ptr<icu::SimpleDateFormat>> made;
        for (const char16_t* pattern : patterns) {
            UErrorCode status = U_ZERO_ERROR;
            auto format = std::make_unique<icu::SimpleDateFormat>(
                icu::UnicodeString(pattern), icu::Locale("en_US_POSIX"), status);
            // A pattern ICU cannot build is left out, so the list may be shorter than the
            // patterns.
            if (U_FAILURE(status)) continue;
            // Strict parsing refuses impossible days such as "Feb 30 2024" instead of rolling them
            // over into March.
            format->setLenient(false);
            // The format takes ownership of the zone. It has to be the same zone as the calendar
            // in wordedDay, or a parsed midnight could come out as the day before or after.
            format->adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
            made.push_back(std::move(format));
        }
        return made;
    }();
    return formats;
}

// A date written in English words, read the way the formats say and no other way.
std::optional<QString> wordedDay(QStringView text)
{
    const icu::UnicodeString input = IcuText::toIcu(text);
    for (const auto& format : wordedFormats()) {
        icu::ParsePosition position(0);
        const UDate moment = format->parse(input, position);
        // The whole input has to be used up: "Jan 5 2024 or so" parses at its start but is still
        // turned down.
        if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) continue;
        UErrorCode status = U_ZERO_ERROR;
        icu::GregorianCalendar calendar(icu::TimeZone::createTimeZone("UTC"), status);
        calendar.setTime(moment, status);
        const int year = calendar.get(UCAL_YEAR, status);
        // ICU counts months from 0, so January arrives as 0 and is written as 01.
        const int month = calendar.get(UCAL_MONTH, status) + 1;
        const int dayOfMonth = calendar.get(UCAL_DATE, status);
        // ICU calls pass an earlier failure along in status, so one check after the last call
        // covers them all.
        if (U_FAILURE(status)) continue;
        return QString::number(year).rightJustified(4, u'0') + u'-' + twoDigits(month) + u'-' +
               twoDigits(dayOfMonth);
    }
    return std::nullopt;
}

// A missing key and a date that cannot be read both give nothing, which lets day move on to its
// next source.
std::optional<QString> fieldDay(const std::map<QString, QString>& fields, const QString& key)
{
    const auto it = fields.find(key);
    if (it == fields.end()) return std::nullopt;
    return Astro::dayOf(it->second);
}

bool readsBoolean(QStringView value)
{
    const QString word = Unicode::lowercased(value);
    return word == u"true" || word == u"false";
}

}  // namespace

Astro::Config::Config(QStringView text)
{
    site = SiteText::quotedSetting(text, u"site", u":");
    base =
        SiteText::trimmed(SiteText::quotedSetting(text, u"base", u":").value_or(QString()), u"/ ");
    // The default is applied twice: here for a missing setting, and below for one that cleaning
    // reduces to nothing.
    outDir = Eleventy::Dirs::clean(
        SiteText::quotedSetting(text, u"outDir", u":").value_or(QStringLiteral("dist")));
    if (outDir.isEmpty()) outDir = QStringLiteral("dist");
}

std::optional<QUrl> Astro::Config::address() const
{
    // Without a site setting that starts with "http" there is no address, even when base is set.
    if (!site || !site->startsWith(u"http")) return std::nullopt;
    QString text = SiteText::trimmed(*site, u"/");
    if (!base.isEmpty()) text += u'/' + base;
    return SiteText::folderUrl(text);
}

const QStringList& Astro::configs()
{
    static const QStringList names{
        QStringLiteral("astro.config.mjs"), QStringLiteral("astro.config.ts"),
        QStringLiteral("astro.config.js"), QStringLiteral("astro.config.mts")};
    return names;
}

const QStringList& Astro::collectionConfigs()
{
    static const QStringList paths{
        QStringLiteral("src/content.config.ts"),  QStringLiteral("src/content.config.js"),
        QStringLiteral("src/content.config.mjs"), QStringLiteral("src/content.config.mts"),
        QStringLiteral("src/content/config.ts"),  QStringLiteral("src/content/config.js"),
        QStringLiteral("src/content/config.mjs"), QStringLiteral("src/content/config.mts")};
    return paths;
}

// Gives the bases in the order they are written, repeats included. The pattern refuses "$" inside
// the quotes, so a template string with a placeholder is passed over rather than taken as a
// folder.
QStringList Astro::globBases(QStringView contentConfig)
{
    // "base" need not start a word: loaders are often built by helpers named after it.
    static const QRegularExpression pattern(QStringLiteral("base\\s*:\\s*[\"'`]([^\"'`$]+)[\"'`]"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    QStringList bases;
    for (auto it = pattern.globalMatch(contentConfig); it.hasNext();) {
        const QString base = Eleventy::Dirs::clean(it.next().capturedView(1));
        if (!base.isEmpty()) bases << base;
    }
    return bases;
}

bool Astro::isPost(QStringView path)
{
    const QString extension = Unicode::lowercased(SiteText::extension(path));
    return extension == u"md" || extension == u"mdx" || extension == u"markdown";
}

// Tries pubDate, then the date passed in, then publishDate. A pubDate that cannot be read counts
// as absent, so the later sources still get their turn.
std::optional<QString> Astro::day(const std::optional<std::map<QString, QString>>& fields,
                                  const std::optional<QString>& date)
{
    if (fields)
        if (auto published = fieldDay(*fields, QStringLiteral("pubDate"))) return published;
    if (date) return date;
    if (fields) return fieldDay(*fields, QStringLiteral("publishDate"));
    return std::nullopt;
}

std::optional<QString> Astro::dayOf(QStringView written)
{
    static const QRegularExpression dashed(QStringLiteral("\\A([0-9]{4})-([0-9]{2})-([0-9]{2})"));
    // Only the start has to match, so a time after the day is dropped: "2024-03-05T10:00" gives
    // "2024-03-05".
    if (const auto match = dashed.match(written); match.hasMatch())
        return match.captured(1) + u'-' + match.captured(2) + u'-' + match.captured(3);
    return wordedDay(trimmingWhitespace(written));
}

QString Astro::dateKey(const std::vector<QSet<QString>>& keySets)
{
    // Keys form the outer loop, so a better key in a later set wins: with "date" in the first set
    // and "pubDate" in the second, the answer is "pubDate".
    for (const QStringView key : dateKeys)
        for (const QSet<QString>& keys : keySets)
            if (keys.contains(key.toString())) return key.toString();
    return dateKeys.front().toString();
}

// Builds the path from the collection's last folder and either the slug or the file's place inside
// the collection. For collection "src/content/blog", "Trips/Rome.md" gives "blog/trips/rome/" and
// "trips/index.md" gives "blog/trips/". A slug replaces the whole inner path, folders included.
QString Astro::pagePath(QStringView collection, QStringView inside,
                        const std::optional<QString>& slug)
{
    const QStringList folders = SiteText::components(collection);
    const QString name = folders.isEmpty() ? QString() : folders.back();
    QString rest;
    if (slug) {
        rest = *slug;
    } else {
        QStringList parts = SiteText::components(inside);
        if (!parts.isEmpty()) {
            parts.back() = SiteText::stem(parts.back());
            // An index file stands for its folder. The test runs before lowercasing, so "Index"
            // stays as a path part.
            if (parts.back() == u"index") parts.removeLast();
        }
        rest = parts.join(u'/');
    }
    rest = Unicode::lowercased(SiteText::trimmed(rest, u"/"));
    return name + (rest.isEmpty() ? QString() : u'/' + rest) + u'/';
}

std::expected<QString, Refusal> Astro::publish(QStringView text, QStringView day,
                                               QStringView dateKey)
{
    // A refusal goes back to the caller unchanged. The date keys are then looked up in the edited
    // text, not in the original.
    auto published = FrontMatterEditor::publish(text);
    if (!published) return published;
    if (const auto matter = FrontMatter::make(MarkdownDocument(*published))) {
        for (const QStringView key : dateKeys)
            if (matter->field(key)) return published;
    }
    // If the date cannot be set, the published text is returned without it rather than failing the
    // whole step.
    return FrontMatterEditor::set(dateKey, day, *published).value_or(*published);
}

// Takes the keys and their order from the newest post but not its contents: lists become [],
// booleans false and other values empty strings, while title, date and draft get fresh values.
// Front matter in a format other than YAML is not copied, which leaves just the lines added at the
// end.
QString Astro::newPost(QStringView title, const std::optional<QString>& newest, QStringView day,
                       QStringView dateKey, bool usesDraft)
{
    const QString quoted = QuotedText::quoted(title);
    const QString draftValue = usesDraft ? QStringLiteral("true") : QStringLiteral("false");
    QStringList lines;
    QSet<QString> copied;
    if (newest) {
        const auto matter = FrontMatter::make(MarkdownDocument(*newest));
        if (matter && matter->format == FrontMatter::Format::yaml) {
            for (const FrontMatter::Field& field : matter->fields) {
                // A repeated key is written once, at its first position, since YAML mappings need
                // unique keys.
                if (copied.contains(field.key)) continue;
                copied.insert(field.key);
                QString value;
                if (field.key == u"title")
                    value = quoted;
                else if (field.key == dateKey)
                    value = day.toString();
                else if (field.key == u"draft")
                    value = draftValue;
                else if (field.list || field.value.startsWith(u'['))
                    value = QStringLiteral("[]");
                else if (readsBoolean(field.value))
                    value = QStringLiteral("false");
                else
                    value = QStringLiteral("\"\"");
                lines << field.key + QStringLiteral(": ") + value;
            }
        }
    }
    // A missing title goes first, while a missing date or draft goes after the copied keys.
    // Without a newest post the result is title, date and, if used, draft.
    if (!copied.contains(QStringLiteral("title")))
        lines.prepend(QStringLiteral("title: ") + quoted);
    if (!copied.contains(dateKey.toString()))
        lines << dateKey.toString() + QStringLiteral(": ") + day.toString();
    if (usesDraft && !copied.contains(QStringLiteral("draft")))
        lines << QStringLiteral("draft: true");
    return QStringLiteral("---\n") + lines.join(u'\n') + QStringLiteral("\n---\n\n");
}

std::optional<QUrl> Astro::address(QStringView output)
{
    if (!output.contains(u"Local")) return std::nullopt;
    const qsizetype at = output.indexOf(u"http://");
    if (at < 0) return std::nullopt;
    return SiteText::localAddress(output, at);
}

}  // namespace quorlen
