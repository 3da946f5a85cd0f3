/*
 * Checks how shelves of notes and docs are split, grouped and worded, and how sites nested in a
 * project are offered. The shelf and row tests build documents in memory and pass them to static
 * functions of ShelfCard and DocRow, which return plain values, so no files or waits are needed.
 * Time zone, date style and current time are passed in, which keeps the expected texts the same on
 * every machine. The last test goes through the controller instead, because scope names depend on
 * its sites and on the named task scopes together.
 */
#include "PostsFixture.h"

#include "Posts/DocRow.h"
#include "Posts/ShelfCard.h"

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

using support::PostsTest;

class PostsShelves : public PostsTest {};

// The title also becomes the file name, under notes/. The change time is noon UTC on 1 June, far
// enough from New Year that no time zone moves a document into another year.
WrittenDoc doc(const QString& title, bool draft, int year, std::optional<QString> note = {})
{
    WrittenDoc made;
    made.file = RootPath{u"r"_s, u"notes/"_s + title + u".md"_s};
    made.title = title;
    made.isDraft = draft;
    made.note = std::move(note);
    made.modified = QDateTime(QDate(year, 6, 1), QTime(12, 0), QTimeZone::utc());
    return made;
}

// The shelf holds one draft and two other documents. split() applies the view choice and the
// search, while years() groups whatever list it is given, drafts included.
TEST_F(PostsShelves, SplitByTheViewChoiceAndGroupedByYear)
{
    const PostsController::Shelf shelf{RootPath{u"r"_s, u"notes"_s},
                                       u"Notes"_s,
                                       {doc(u"Plans"_s, true, 2024, u"for the trip"_s),
                                        doc(u"Trip"_s, false, 2024), doc(u"Old"_s, false, 2023)}};
    using Show = PanelState::PostsShow;
    struct Case {
        Show show;
        QString query;
        qsizetype drafts, others;
    };
    // The live and published views leave a shelf empty. A search of blanks filters nothing. For
    // "plans TRIP" every word has to match, in any case: the draft has one word in its title and
    // the other in its note, while the document titled Trip lacks "plans".
    const Case cases[] = {
        {Show::both, {}, 1, 2},
        {Show::drafts, {}, 1, 0},
        {Show::docs, {}, 0, 2},
        {Show::live, {}, 0, 0},
        {Show::published, {}, 0, 0},
        {Show::both, u"  "_s, 1, 2},
        {Show::both, u"plans TRIP"_s, 1, 0},
    };
    for (const Case& c : cases) {
        const ShelfCard::Split split = ShelfCard::split(shelf, c.show, c.query);
        EXPECT_EQ(qsizetype(split.drafts.size()), c.drafts) << int(c.show);
        EXPECT_EQ(qsizetype(split.others.size()), c.others) << int(c.show);
    }
    // Plans and Trip make up 2024 and Old makes up 2023, with the later year first. The calendar
    // is in UTC like the dates from doc().
    const auto years = ShelfCard::years(shelf.docs, Calendar(QTimeZone::utc()));
    ASSERT_EQ(years.size(), 2u);
    EXPECT_EQ(years[0].title, u"2024"_s);
    EXPECT_EQ(years[0].docs.size(), 2u);
    EXPECT_EQ(years[1].title, u"2023"_s);
    EXPECT_TRUE(ShelfCard::years({}).empty());
}

// doc() would put the path under notes/ and add a second .md, so the path is set again here. The
// title stays the whole path, which is why a search for "md" matches every document built this
// way.
WrittenDoc dated(const QString& path, bool draft, int year, WrittenDoc::Kind kind)
{
    WrittenDoc made = doc(path, draft, year);
    made.file.path = path;
    made.kind = kind;
    return made;
}

// What a shelf's card shows, in the list and as its project's page, by view choice and search.
TEST_F(PostsShelves, TheCardShowsThreeWithMoreInTheListAndEveryOneByYearOnItsPage)
{
    using Kind = WrittenDoc::Kind;
    using Show = PanelState::PostsShow;
    // Documents are named a.md, b.md and so on. The first two are from 2024 and the rest from
    // 2023, so four of them split two and two. The optional draft comes on top of that count.
    const auto shelfOf = [](Kind kind, int others, bool draft) {
        PostsController::Shelf shelf{RootPath{u"r"_s, u"app"_s}, u"App"_s, {}};
        if (draft) shelf.docs.push_back(dated(u"app/plan.md"_s, true, 2024, kind));
        for (int at = 0; at < others; ++at)
            shelf.docs.push_back(
                dated(u"app/"_s + QChar(u'a' + at) + u".md"_s, false, at < 2 ? 2024 : 2023, kind));
        return shelf;
    };
    // Holds the number of documents in place of the documents themselves, so expected sections are
    // short to write and can be compared as whole lists.
    struct Section {
        QString title;
        qsizetype docs;
        QString anchor;
        bool withYear;
        bool operator==(const Section&) const = default;
    };
    struct Case {
        const char* name;
        PostsController::Shelf shelf;
        Show show;
        QString query;
        // False is the card in the list, true the project's own page.
        bool everything;
        std::vector<Section> sections;
        bool more;
        // Set just when there are no sections; the text then takes its word from the view choice,
        // the search or the kind of document.
        std::optional<QString> empty;
    };
    // The limit of three applies to the section after the drafts: four notes and a draft give
    // sections of one and three, and More. Exactly three need no More, and a search lifts the
    // limit. On the page without a search, each year gets its own section with an anchor; its rows
    // leave out the year, since the heading gives it.
    const Case cases[] = {
        {"four in the list show three and More",
         shelfOf(Kind::note, 4, true),
         Show::both,
         {},
         false,
         {{u"Drafts"_s, 1, {}, true}, {u"Notes"_s, 3, {}, true}},
         true,
         {}},
        {"three show all and no More",
         shelfOf(Kind::doc, 3, false),
         Show::both,
         {},
         false,
         {{u"Docs"_s, 3, {}, true}},
         false,
         {}},
        {"a search in the list shows every match",
         shelfOf(Kind::note, 5, false),
         Show::both,
         u"md"_s,
         false,
         {{u"Notes"_s, 5, {}, true}},
         false,
         {}},
        {"the page groups by year without More",
         shelfOf(Kind::note, 4, true),
         Show::both,
         {},
         true,
         {{u"Drafts"_s, 1, {}, true},
          {u"2024"_s, 2, u"year-2024"_s, false},
          {u"2023"_s, 2, u"year-2023"_s, false}},
         false,
         {}},
        {"a search on the page is one flat section",
         shelfOf(Kind::note, 4, false),
         Show::both,
         u"md"_s,
         true,
         {{u"Notes"_s, 4, {}, true}},
         false,
         {}},
        {"drafts only without drafts",
         shelfOf(Kind::note, 2, false),
         Show::drafts,
         {},
         true,
         {},
         false,
         u"No drafts."_s},
        {"docs only without docs takes the first document's word",
         shelfOf(Kind::doc, 0, true),
         Show::docs,
         {},
         true,
         {},
         false,
         u"No docs."_s},
        {"a search that matches nothing",
         shelfOf(Kind::note, 2, true),
         Show::both,
         u"zebra"_s,
         false,
         {},
         false,
         u"No matching notes."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShelfCard::Plan plan =
            ShelfCard::plan(c.shelf, c.show, c.query, c.everything, Calendar(QTimeZone::utc()));
        std::vector<Section> sections;
        for (const ShelfCard::Section& section : plan.sections)
            sections.push_back(Section{section.title, qsizetype(section.docs.size()),
                                       section.anchor, section.withYear});
        EXPECT_EQ(sections, c.sections);
        EXPECT_EQ(plan.more, c.more);
        EXPECT_EQ(plan.empty, c.empty);
    }
}

// A row's spoken name, its review line and the blog its menu offers.
TEST_F(PostsShelves, ADocRowNamesItsKindAndADraftAndOffersTheBlogAboveAYearFolder)
{
    using Kind = WrittenDoc::Kind;
    // Setting the behind date is what marks a document as possibly out of date. It is the day of
    // the last review, here 1 February, before the change in June.
    WrittenDoc behind = dated(u"app/docs/setup.md"_s, false, 2024, Kind::doc);
    behind.title = u"Setup"_s;
    behind.behind = QDateTime(QDate(2024, 2, 1), QTime(12, 0), QTimeZone::utc());
    WrittenDoc draftDoc = dated(u"app/docs/api.md"_s, true, 2024, Kind::doc);
    draftDoc.title = u"API"_s;
    WrittenDoc note = dated(u"app/journal/2024/trip.md"_s, false, 2024, Kind::note);
    note.title = u"Trip"_s;
    WrittenDoc readme = dated(u"app/journal/README.md"_s, false, 2024, Kind::note);
    readme.title = u"Readme"_s;

    EXPECT_EQ(DocRow::spoken(draftDoc), u"Draft: API"_s);
    EXPECT_EQ(DocRow::spoken(behind), u"Doc: Setup, may be out of date"_s);
    EXPECT_EQ(DocRow::spoken(note), u"Note: Trip"_s);
    EXPECT_EQ(DocRow::help(u"Trip"_s), u"Open Trip"_s);

    // The ISO style and fixed locale make the expected date independent of the system's settings.
    const FriendlyDate dates(FriendlyDate::Style::iso, std::nullopt, Calendar(QTimeZone::utc()),
                             QLocale(QLocale::English));
    const QDateTime now(QDate(2024, 5, 6), QTime(12, 0), QTimeZone::utc());
    const auto line = DocRow::behindLine(behind, dates, now);
    ASSERT_TRUE(line);
    EXPECT_EQ(*line, u"may be out of date · reviewed 2024-02-01"_s);
    // Without a behind date there is no review line at all.
    EXPECT_EQ(DocRow::behindLine(note, dates, now), std::nullopt);

    // The note lies in app/journal/2024. The year folder is passed over and the folder above it,
    // app/journal, is offered as the blog.
    const auto offer = DocRow::blogOffer(note, nullptr);
    ASSERT_TRUE(offer);
    // The extra parentheses keep the preprocessor from taking the comma inside the braces as the
    // start of another macro argument.
    EXPECT_EQ(offer->folder, (RootPath{u"r"_s, u"app/journal"_s}));
    EXPECT_EQ(offer->title, u"Treat “journal” as Blog"_s);
    // The readme lies in journal itself, not in a year folder, so there is nothing to offer
    // although its neighbour gets an offer. The same goes for the doc in app/docs.
    EXPECT_EQ(DocRow::blogOffer(readme, nullptr), std::nullopt);
    EXPECT_EQ(DocRow::blogOffer(behind, nullptr), std::nullopt);
}

// A nested site starts out as an offer under its parent project and becomes a shown site when the
// user picks it. Until then the project, not the nested site, is the scope.
TEST_F(PostsShelves, NestedSitesAndScopeNamesOfFolders)
{
    const RootPath project{u"r"_s, u"app"_s};
    // "Blog" names a project here and a site below. The clash is deliberate: looking up a project
    // by that name must give nothing, because the site takes the name.
    tasks.named = {{u"App"_s, TaskList::Scope::of(project)},
                   {u"Blog"_s, TaskList::Scope::of(RootPath{u"r"_s, u"other"_s})}};
    Post one = post(u"r"_s, u"app/docs/a.md"_s, u"A"_s, false);
    HugoSite nested;
    nested.ref = RootPath{u"r"_s, u"app/docs"_s};
    nested.name = u"App Docs"_s;
    nested.nestedIn = project;
    nested.posts = {one};
    // The copy keeps nestedIn, so the missing posts are the reason it is not offered.
    HugoSite empty = nested;
    empty.ref.path = u"app/empty"_s;
    empty.posts.clear();
    HugoSite blog;
    blog.ref = RootPath{u"r"_s, u"blog"_s};
    blog.name = u"Blog"_s;
    blog.posts = {post(u"r"_s, u"blog/b.md"_s, u"B"_s, false)};
    library.setSites({nested, empty, blog});

    auto split = controller->nestedSites(project);
    EXPECT_TRUE(split.shown.empty());
    ASSERT_EQ(split.offered.size(), 1u);  // the site without posts is left out
    // A project that only holds an offered nested site is a Posts scope under its own name.
    EXPECT_EQ(controller->scopeName(project), u"App"_s);
    EXPECT_EQ(controller->scopeName(blog.ref), u"Blog"_s);
    EXPECT_EQ(controller->scopeName(nested.ref), std::nullopt);
    // This project has a task scope but no site in it or at it, so it has no name among the Posts
    // scopes.
    EXPECT_EQ(controller->scopeName(RootPath{u"r"_s, u"other"_s}), std::nullopt);
    // Showing the site moves it from offered to shown under the same project.
    controller->show(nested);
    EXPECT_EQ(controller->nestedSites(project).shown.size(), 1u);
    // Site names go before project names.
    EXPECT_EQ(controller->project(u"Blog"_s), std::nullopt);
    EXPECT_EQ(controller->project(u"App"_s), project);
}

}  // namespace
}  // namespace quorlen
