/*
 * Checks the text side of the post summary without any window: the one-line summary, the detail
 * rows, the bar's fraction, and the wording of word counts and front matter fields. Small builders
 * make a post and wrap it in the input value, and each case passes that value through the static
 * PostSummary functions. The present moment, time zone and locale are fixed, so the expected texts
 * do not depend on the machine's date or language settings. The last checks cover the spoken text
 * of a file link.
 */
#include "Cards/PathLink.h"
#include "Posts/PostSummary.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

using Given = PostSummary::Given;
using Row = PostSummary::Row;

const Calendar kCalendar{QTimeZone("Europe/Berlin")};
// Cases called "this year" mean 2024 because of this value; moving it to another year changes
// which summaries carry a year.
const QDateTime kNow(QDate(2024, 5, 6), QTime(12, 0), QTimeZone("Europe/Berlin"));

FriendlyDate dates()
{
    return FriendlyDate(FriendlyDate::Style::dayMonthYear, std::nullopt, kCalendar,
                        QLocale(u"en_US"_s));
}

Post post(bool draft, std::optional<QDateTime> date = std::nullopt)
{
    Post made;
    made.file = RootPath{u"r"_s, u"blog/content/posts/trip.md"_s};
    made.title = u"Trip"_s;
    made.isDraft = draft;
    made.date = date;
    return made;
}

// Whatever is not passed in keeps its default, so rows built from this show no note, outline, link
// or fields unless a test sets them afterwards.
Given given(Post shown, bool liveDraft = false, PostSummary::Counts counts = {})
{
    Given made;
    made.post = std::move(shown);
    made.liveDraft = liveDraft;
    made.counts = counts;
    return made;
}

// Gives the first row with that label, or null when there is none. The pointer leads into the
// vector passed in, so that vector must outlive it; don't pass a temporary and keep the result.
const Row* rowNamed(const std::vector<Row>& rows, const QString& label)
{
    for (const Row& row : rows)
        if (row.label == label) return &row;
    return nullptr;
}

TEST(PostSummaryTest, SummaryStateRowAndBar)
{
    const QDateTime thisYear(QDate(2024, 3, 10), QTime(9, 0), kCalendar.timeZone);
    // The last day of 2023 is the closest date that still counts as another year when the present
    // is May 2024.
    const QDateTime lastYear(QDate(2023, 12, 31), QTime(9, 0), kCalendar.timeZone);
    const FriendlyDate written = dates();
    struct Case {
        const char* name;
        Given given;
        QString summary;
        QString state;
        std::optional<double> fraction;
    };
    // The second argument of absolute() asks for the year. The 2024 date is expected without it in
    // the summary but with it in the State row, while the 2023 date has it in both.
    const Case cases[] = {
        {"published without date or tasks", given(post(false)), u"Published"_s, u"Published"_s,
         std::nullopt},
        {"built draft", given(post(true), true), u"Live draft"_s, u"Live draft"_s, std::nullopt},
        {"draft", given(post(true)), u"Draft"_s, u"Draft"_s, std::nullopt},
        {"a date this year", given(post(true, thisYear)),
         u"Draft · "_s + written.absolute(thisYear, false),
         u"Draft · "_s + written.absolute(thisYear, true), std::nullopt},
        {"a date last year", given(post(false, lastYear)),
         u"Published · "_s + written.absolute(lastYear, true),
         u"Published · "_s + written.absolute(lastYear, true), std::nullopt},
        {"one of three done", given(post(true), false, {1, 3}), u"Draft · 1 of 3 done"_s,
         u"Draft"_s, 1.0 / 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // summary() needs the present moment and the calendar to decide whether to name the year;
        // rows() gets neither, as its State row names the year either way.
        EXPECT_EQ(PostSummary::summary(c.given, written, kNow, kCalendar), c.summary);
        const auto rows = PostSummary::rows(c.given, written, QLocale(u"en_US"_s));
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front().label, u"State"_s);
        EXPECT_EQ(rows.front().value, c.state);
        // Counts of {1, 3} give 1.0 / 3.0, compared exactly. A total of zero gives no value
        // instead of a division by zero, and so no bar.
        EXPECT_EQ(PostSummary::fraction(c.given.counts), c.fraction);
        const Row* tasks = rowNamed(rows, u"Tasks"_s);
        // The Tasks row exists exactly when there is at least one task, even if none is done.
        EXPECT_EQ(tasks != nullptr, c.given.counts.total > 0);
        if (tasks) {
            EXPECT_EQ(tasks->value, PostSummary::done(c.given.counts));
        }
    }
    // The year shows in the summary only outside the present year.
    EXPECT_FALSE(PostSummary::summary(given(post(true, thisYear)), written, kNow, kCalendar)
                     .contains(u"2024"_s));
    // Index 0 is the State row, which the loop above checks to be first. The default locale is
    // enough here because only the digits of the year are looked for.
    EXPECT_TRUE(
        PostSummary::rows(given(post(true, thisYear)), written, QLocale())[0].value.contains(
            u"2024"_s));
}

TEST(PostSummaryTest, DetailRowsWordsFieldsLinksAndTheirOrder)
{
    struct Words {
        qsizetype words;
        int level2;
        QString text;
    };
    // Covers the thousands separator in 1,234, the singular for exactly one section, and the
    // plural for zero.
    const Words words[] = {{1234, 1, u"1,234 · 1 section"_s},
                           {7, 0, u"7 · 0 sections"_s},
                           {0, 3, u"0 · 3 sections"_s}};
    for (const Words& w : words) {
        HugoContent::Outline outline;
        outline.words = w.words;
        // This level 1 heading is in each outline but must not be counted: with level2 at 0 the
        // text still says "0 sections".
        outline.headings.push_back({u"Intro"_s, 1, 0});
        for (int at = 0; at < w.level2; ++at) outline.headings.push_back({u"Part"_s, 2, at + 1});
        EXPECT_EQ(PostSummary::words(outline, QLocale(u"en_US"_s)), w.text);
    }

    struct FieldCase {
        QString key;
        QStringList values;
        std::optional<PostSummary::Field> field;
    };
    // Values are joined with a comma, and a key becomes a label by turning underscores into spaces
    // and raising the first letter, as in "Cover image alt". A lone "[]" or a list without values
    // yields no field at all.
    const FieldCase fields[] = {
        {u"tags"_s, {u"travel"_s, u"food"_s}, PostSummary::Field{u"Tags"_s, u"travel, food"_s}},
        {u"cover_image_alt"_s,
         {u"A lake"_s},
         PostSummary::Field{u"Cover image alt"_s, u"A lake"_s}},
        {u"series"_s, {u"[]"_s}, std::nullopt},
        {u"summary"_s, {u""_s}, std::nullopt},
        {u"aliases"_s, {}, std::nullopt},
    };
    for (const FieldCase& f : fields) {
        SCOPED_TRACE(f.key.toStdString());
        EXPECT_EQ(PostSummary::field(f.key, f.values), f.field);
    }

    // Fills in every optional part, so the label list below fixes the full order of the rows.
    Given full = given(post(true, kNow));
    full.post.note = u"the ending"_s;
    full.post.section = u"posts"_s;
    full.counts = {2, 5};
    full.outline = HugoContent::Outline{40, {}};
    full.live = QUrl(u"https://example.org/posts/trip/"_s);
    // Only Tags may reach the rows: rows() itself has to leave out a field whose value is "[]" or
    // empty, even when it is handed one.
    full.fields = {{u"Tags"_s, u"travel, food"_s}, {u"Series"_s, u"[]"_s}, {u"Empty"_s, {}}};
    const auto rows = PostSummary::rows(full, dates(), QLocale(u"en_US"_s));
    QStringList labels;
    for (const Row& row : rows) labels << row.label;
    EXPECT_EQ(labels, (QStringList{u"State"_s, u"Working on"_s, u"Tasks"_s, u"Words"_s, u"Tags"_s,
                                   u"Site"_s, u"File"_s}));
    // The section follows the date in the State row. rowNamed() is dereferenced directly here and
    // below, so the labels asked for must be among the rows.
    EXPECT_EQ(rowNamed(rows, u"State"_s)->value,
              u"Draft · "_s + dates().absolute(kNow, true) + u" · posts"_s);
    EXPECT_EQ(rowNamed(rows, u"Working on"_s)->kind, Row::Kind::note);
    EXPECT_EQ(rowNamed(rows, u"Words"_s)->value, u"40 · 0 sections"_s);
    const Row* site = rowNamed(rows, u"Site"_s);
    EXPECT_EQ(site->value, u"View on site"_s);
    EXPECT_EQ(site->help, u"Open https://example.org/posts/trip/"_s);
    const Row* file = rowNamed(rows, u"File"_s);
    EXPECT_EQ(file->value, u"blog/content/posts/trip.md"_s);
    EXPECT_EQ(file->help, u"Show in Finder"_s);

    // A file link whose help runs over several lines is spoken with the first one.
    EXPECT_EQ(PathLink::spoken(u"a.md"_s, u"Show in Finder\nthe second line"_s),
              u"a.md. Show in Finder"_s);
    // Help without a line break is kept whole, so both calls give the same text.
    EXPECT_EQ(PathLink::spoken(u"a.md"_s, u"Show in Finder"_s), u"a.md. Show in Finder"_s);
}

}  // namespace
}  // namespace quorlen
