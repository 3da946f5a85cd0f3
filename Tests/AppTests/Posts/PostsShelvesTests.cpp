#include "PostsFixture.h"

#include "Posts/ShelfCard.h"

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

using support::PostsTest;

class PostsShelves : public PostsTest {};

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
    const auto years = ShelfCard::years(shelf.docs, Calendar(QTimeZone::utc()));
    ASSERT_EQ(years.size(), 2u);
    EXPECT_EQ(years[0].title, u"2024"_s);
    EXPECT_EQ(years[0].docs.size(), 2u);
    EXPECT_EQ(years[1].title, u"2023"_s);
    EXPECT_TRUE(ShelfCard::years({}).empty());
}

TEST_F(PostsShelves, NestedSitesAndScopeNamesOfFolders)
{
    const RootPath project{u"r"_s, u"app"_s};
    tasks.named = {{u"App"_s, TaskList::Scope::of(project)},
                   {u"Blog"_s, TaskList::Scope::of(RootPath{u"r"_s, u"other"_s})}};
    Post one = post(u"r"_s, u"app/docs/a.md"_s, u"A"_s, false);
    HugoSite nested;
    nested.ref = RootPath{u"r"_s, u"app/docs"_s};
    nested.name = u"App Docs"_s;
    nested.nestedIn = project;
    nested.posts = {one};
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
    EXPECT_EQ(controller->scopeName(RootPath{u"r"_s, u"other"_s}), std::nullopt);
    controller->show(nested);
    EXPECT_EQ(controller->nestedSites(project).shown.size(), 1u);
    // Site names go before project names.
    EXPECT_EQ(controller->project(u"Blog"_s), std::nullopt);
    EXPECT_EQ(controller->project(u"App"_s), project);
}

}  // namespace
}  // namespace quorlen
