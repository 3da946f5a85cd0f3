/*
 * Turns a post and the facts gathered about it into the strings and rows its summary card shows,
 * without widgets or state. The one-line summary and the details grid start from the same state
 * word, date and task counts, and both leave out a part whose value is absent. Front-matter fields
 * are tested for blankness both when made from a key and again when listed.
 */
#include "Posts/PostSummary.h"

#include "Posts/PostRowHeader.h"

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

const QString kJoin = u" · "_s;

// An empty list written out counts as blank too: " [] " is blank after trimming, while "[ ]" is
// not.
bool blank(const QString& value)
{
    const QString trimmed = value.trimmed();
    return trimmed.isEmpty() || trimmed == u"[]"_s;
}

}  // namespace

QString PostSummary::stateWord(const Post& post, bool liveDraft)
{
    // The flag is tested first, so it wins over whatever post.isDraft says.
    if (liveDraft) return u"Live draft"_s;
    return PostRowHeader::stateWord(post.isDraft, false);
}

bool PostSummary::withYear(const QDateTime& date, const QDateTime& now, const Calendar& calendar)
{
    // Both moments become days of the given calendar first, so the years compared are the
    // calendar's.
    return calendar.day(date).year() != calendar.day(now).year();
}

QString PostSummary::summary(const Given& given, const FriendlyDate& dates, const QDateTime& now,
                             const Calendar& calendar)
{
    QStringList parts{stateWord(given.post, given.liveDraft)};
    if (given.post.date)
        parts << dates.absolute(*given.post.date, withYear(*given.post.date, now, calendar));
    if (given.counts.total >= 1) parts << done(given.counts);
    return parts.join(kJoin);
}

std::optional<double> PostSummary::fraction(const Counts& counts)
{
    // Also keeps the division from a zero total; 3 done of 4 gives 0.75.
    if (counts.total < 1) return std::nullopt;
    return double(counts.done) / double(counts.total);
}

QString PostSummary::done(const Counts& counts)
{
    return QString::number(counts.done) + u" of "_s + QString::number(counts.total) + u" done"_s;
}

QString PostSummary::sections(qsizetype count)
{
    return QString::number(count) + (count == 1 ? u" section"_s : u" sections"_s);
}

QString PostSummary::words(const HugoContent::Outline& outline, const QLocale& locale)
{
    return locale.toString(outline.words) + kJoin + sections(outline.sections());
}

QString PostSummary::label(const QString& key)
{
    QString made = key;
    made.replace(u'_', u' ');
    // Indexing needs a first character, hence the test. "reading_time" becomes "Reading time".
    if (!made.isEmpty()) made[0] = made[0].toUpper();
    return made;
}

std::optional<PostSummary::Field> PostSummary::field(const QString& key, const QStringList& values)
{
    const QString value = values.join(u", "_s);
    if (blank(value)) return std::nullopt;
    return Field{label(key), value};
}

std::vector<PostSummary::Row> PostSummary::rows(const Given& given, const FriendlyDate& dates,
                                                const QLocale& locale)
{
    using Kind = Row::Kind;
    std::vector<Row> rows;
    QStringList state{stateWord(given.post, given.liveDraft)};
    // The grid writes the year always, unlike the summary.
    if (given.post.date) state << dates.absolute(*given.post.date, true);
    if (given.post.section) state << *given.post.section;
    rows.push_back(Row{u"State"_s, state.join(kJoin), Kind::text, {}});
    if (given.post.note) rows.push_back(Row{u"Working on"_s, *given.post.note, Kind::note, {}});
    if (given.counts.total >= 1)
        rows.push_back(Row{u"Tasks"_s, done(given.counts), Kind::counts, {}});
    if (given.outline)
        rows.push_back(Row{u"Words"_s, words(*given.outline, locale), Kind::counts, {}});
    // Fields can reach this list without passing through field(), so blank ones are dropped here.
    for (const Field& field : given.fields)
        if (!blank(field.value)) rows.push_back(Row{field.label, field.value, Kind::field, {}});
    if (given.live)
        rows.push_back(
            Row{u"Site"_s, u"View on site"_s, Kind::site, u"Open "_s + given.live->toString()});
    rows.push_back(Row{u"File"_s, given.post.file.path, Kind::file, u"Show in Finder"_s});
    return rows;
}

}  // namespace quorlen
