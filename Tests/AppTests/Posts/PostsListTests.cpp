#include "PostsFixture.h"

#include "Posts/BlogSuggestionCard.h"
#include "Posts/PostsEntries.h"
#include "Posts/SiteCardModel.h"
#include "Posts/SiteDetails.h"

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

using Show = PanelState::PostsShow;
using Entry = PostsEntries::Entry;

HugoSite site(const QString& name, const QString& path = {})
{
    HugoSite made;
    made.ref = RootPath{u"r"_s, path.isEmpty() ? name.toLower() : path};
    made.name = name;
    return made;
}

PostsController::Shelf shelf(const QString& name, bool draft)
{
    WrittenDoc doc;
    doc.file = RootPath{u"r"_s, name.toLower() + u"/notes/a.md"_s};
    doc.title = u"Plans"_s;
    doc.isDraft = draft;
    doc.modified = QDateTime(QDate(2024, 6, 1), QTime(12, 0), QTimeZone::utc());
    return {RootPath{u"r"_s, name.toLower()}, name, {doc}};
}

QStringList described(const std::vector<Entry>& entries)
{
    QStringList shown;
    for (const Entry& entry : entries)
        shown << (entry.kind == Entry::Kind::site ? u"site "_s : u"shelf "_s) + entry.name();
    return shown;
}

TEST(PostsEntries, SitesAndShelvesByNameForEachShowChoice)
{
    const std::vector<std::shared_ptr<const HugoSite>> sites{
        std::make_shared<HugoSite>(site(u"Site 10"_s)), std::make_shared<HugoSite>(site(u"Blog"_s)),
        std::make_shared<HugoSite>(site(u"Site 2"_s))};
    const std::vector<PostsController::Shelf> shelves{shelf(u"Blog/Notes"_s, false),
                                                      shelf(u"Blog"_s, true)};
    struct Case {
        Show show;
        QString query;
        QStringList entries;
    };
    const Case cases[] = {
        {Show::both,
         {},
         {u"site Blog"_s, u"shelf Blog"_s, u"shelf Blog/Notes"_s, u"site Site 2"_s,
          u"site Site 10"_s}},
        {Show::docs, {}, {u"shelf Blog/Notes"_s}},
        {Show::drafts, {}, {u"site Blog"_s, u"shelf Blog"_s, u"site Site 2"_s, u"site Site 10"_s}},
        {Show::live, {}, {u"site Blog"_s, u"site Site 2"_s, u"site Site 10"_s}},
        {Show::published, {}, {u"site Blog"_s, u"site Site 2"_s, u"site Site 10"_s}},
        {Show::both, u"nothing like it"_s, {u"site Blog"_s, u"site Site 2"_s, u"site Site 10"_s}},
        {Show::both,
         u"plans"_s,
         {u"site Blog"_s, u"shelf Blog"_s, u"shelf Blog/Notes"_s, u"site Site 2"_s,
          u"site Site 10"_s}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(described(PostsEntries::allEntries(sites, shelves, c.show, c.query)), c.entries)
            << int(c.show) << " " << c.query.toStdString();
    EXPECT_FALSE(PostsEntries::searching(u" \t "_s));
    EXPECT_TRUE(PostsEntries::searching(u" a "_s));
}

TEST(PostsEntries, ANestedSiteShowsItsPathBelowTheFolderItIsIn)
{
    HugoSite nested = site(u"Docs"_s, u"a/b/site"_s);
    EXPECT_EQ(PostsEntries::inside(nested), u"a/b/site"_s);
    nested.nestedIn = RootPath{u"r"_s, u"a"_s};
    EXPECT_EQ(PostsEntries::inside(nested), u"b/site"_s);
    nested.nestedIn = RootPath{u"r"_s, QString()};
    EXPECT_EQ(PostsEntries::inside(nested), u"a/b/site"_s);
}

Post dated(const QString& title, std::optional<int> year, bool draft = false)
{
    Post made;
    made.file = RootPath{u"r"_s, u"site/content/"_s + title + u".md"_s};
    made.title = title;
    made.isDraft = draft;
    if (year) made.date = QDateTime(QDate(*year, 6, 1), QTime(12, 0), QTimeZone::utc());
    return made;
}

TEST(SiteCardModel, YearsAreRunsOfNeighbouringPosts)
{
    const Calendar utc(QTimeZone::utc());
    const auto years = SiteCardModel::years(
        {dated(u"a"_s, 2024), dated(u"b"_s, std::nullopt), dated(u"c"_s, 2024)}, utc);
    QStringList titles;
    for (const auto& year : years) titles << year.title;
    EXPECT_EQ(titles, (QStringList{u"2024"_s, u"Undated"_s, u"2024"_s}));
    EXPECT_TRUE(SiteCardModel::years({}, utc).empty());
}

struct CardCase {
    const char* what;
    int published;  // posts of 2024, 2023, 2024 … in turn
    int drafts;     // the first is built
    Show show;
    QString query;
    bool everything;
    bool composing;
    qsizetype live, unbuilt, shown;
    bool more;
    QStringList years;
    std::optional<QString> empty;
};

TEST(SiteCardModel, SectionsForEachChoice)
{
    const CardCase cases[] = {
        {"five published", 5, 0, Show::both, {}, false, false, 0, 0, 3, true, {}, {}},
        {"three published", 3, 0, Show::both, {}, false, false, 0, 0, 3, false, {}, {}},
        {"alone by year",
         4,
         0,
         Show::both,
         {},
         true,
         false,
         0,
         0,
         0,
         false,
         {u"2024"_s, u"2023"_s, u"2024"_s, u"2023"_s},
         {}},
        {"spaces do not search", 5, 0, Show::both, u"   "_s, false, false, 0, 0, 3, true, {}, {}},
        {"a search keeps what matches",
         11,
         0,
         Show::both,
         u"post 1"_s,
         false,
         false,
         0,
         0,
         2,
         false,
         {},
         {}},
        {"no match",
         3,
         2,
         Show::both,
         u"zebra"_s,
         false,
         false,
         0,
         0,
         0,
         false,
         {},
         u"No matching posts."_s},
        {"live only", 0, 2, Show::live, {}, false, false, 1, 0, 0, false, {}, {}},
        {"drafts only", 1, 2, Show::drafts, {}, false, false, 0, 1, 0, false, {}, {}},
        {"both drafts", 0, 2, Show::both, {}, false, false, 1, 1, 0, false, {}, {}},
        {"published hides drafts", 1, 2, Show::published, {}, false, false, 0, 0, 1, false, {}, {}},
        {"docs", 1, 1, Show::docs, {}, false, false, 0, 0, 0, false, {}, u"No docs."_s},
        {"docs while composing", 1, 1, Show::docs, {}, false, true, 0, 0, 0, false, {}, {}},
        {"nothing yet", 0, 0, Show::both, {}, false, false, 0, 0, 0, false, {}, u"No posts yet."_s},
        {"no drafts", 1, 0, Show::drafts, {}, false, false, 0, 0, 0, false, {}, u"No drafts."_s},
        {"no live", 1, 0, Show::live, {}, false, false, 0, 0, 0, false, {}, u"No live drafts."_s},
        {"no published",
         0,
         1,
         Show::published,
         {},
         false,
         false,
         0,
         0,
         0,
         false,
         {},
         u"No published posts."_s},
    };
    const Calendar utc(QTimeZone::utc());
    for (const CardCase& c : cases) {
        std::vector<Post> posts;
        for (int at = 0; at < c.drafts; ++at)
            posts.push_back(dated(u"draft "_s + QString::number(at), 2024, true));
        for (int at = 0; at < c.published; ++at)
            posts.push_back(dated(u"post "_s + QString::number(at), at % 2 ? 2023 : 2024));
        std::vector<const Post*> matching;
        const SearchQuery search(c.query);
        for (const Post& post : posts)
            if (search.matches(QStringList{post.title})) matching.push_back(&post);
        const SiteCardModel::Sections made = SiteCardModel::sections(
            matching, {c.show, c.query, c.everything, c.composing},
            [](const Post& draft) { return draft.title == u"draft 0"_s; }, utc);
        EXPECT_EQ(qsizetype(made.liveDrafts.size()), c.live) << c.what;
        EXPECT_EQ(qsizetype(made.drafts.size()), c.unbuilt) << c.what;
        EXPECT_EQ(qsizetype(made.published.size()), c.shown) << c.what;
        EXPECT_EQ(made.more, c.more) << c.what;
        EXPECT_EQ(made.form, c.composing) << c.what;
        QStringList years;
        for (const auto& year : made.years) years << year.title;
        EXPECT_EQ(years, c.years) << c.what;
        EXPECT_EQ(made.empty, c.empty) << c.what;
    }
}

TEST(SiteDetails, ContentFolderAndHostTexts)
{
    struct Content {
        SiteSystem system;
        QString folder;
        std::optional<QString> shown;
    };
    const Content contents[] = {
        {SiteSystem::hugo, u"content"_s, std::nullopt},
        {SiteSystem::hugo, u"/content/"_s, std::nullopt},
        {SiteSystem::hugo, u"posts"_s, u"posts"_s},
        {SiteSystem::hexo, u"source"_s, std::nullopt},
        {SiteSystem::jekyll, u"/source/"_s, u"source"_s},
        {SiteSystem::jekyll, QString(), std::nullopt},
    };
    for (const Content& c : contents) {
        HugoSite made = site(u"Site"_s);
        made.system = c.system;
        made.contentDir = c.folder;
        EXPECT_EQ(SiteDetails::ownContent(made), c.shown) << c.folder.toStdString();
    }
    const std::pair<QString, QString> hosts[] = {
        {u"http://example.com:8080/blog/"_s, u"example.com:8080/blog"_s},
        {u"http://example.com:8080/"_s, u"example.com:8080"_s},
        {u"https://example.com"_s, u"example.com"_s},
        {u"https://example.com/a%20b/"_s, u"example.com/a b"_s},
        {u"/blog/"_s, u"/blog/"_s},
    };
    for (const auto& [url, shown] : hosts)
        EXPECT_EQ(SiteDetails::host(QUrl(url)), shown) << url.toStdString();
}

BlogSuggestion suggestion(const QString& path, qint64 posts = 12, qint64 dated = 7,
                          bool astro = false)
{
    return BlogSuggestion{RootPath{u"r"_s, path}, posts, dated, astro};
}

TEST(BlogSuggestionCard, NamesToldApartByTheProjectThatHoldsThem)
{
    auto snapshot = std::make_shared<IndexSnapshot>();
    RootInfo root;
    root.id = u"r"_s;
    root.url = QUrl::fromLocalFile(u"/home/me/Writing"_s);
    RootInfo named = root;
    named.id = u"n"_s;
    named.givenName = u"My Notes"_s;
    snapshot->setRoots({root, named});
    ProjectInfo shop;
    shop.ref = RootPath{u"r"_s, u"work/shop"_s};
    shop.project.name = u"Shop"_s;
    snapshot->setProjects({shop});
    snapshot->setBlogSuggestions({suggestion(u"work/shop/blog"_s), suggestion(u"home/blog"_s),
                                  suggestion(u"notes/diary"_s)});
    HiddenItems hidden;
    hidden.blogSuggestions = {suggestion(u"old/diary"_s)};
    snapshot->setHidden(hidden);
    struct Case {
        RootPath folder;
        QString name;
    };
    const Case cases[] = {
        {{u"r"_s, u"work/shop/blog"_s}, u"blog** in **Shop"_s},
        {{u"r"_s, u"home/blog"_s}, u"blog** in **home"_s},
        {{u"r"_s, u"notes/diary"_s}, u"diary** in **notes"_s},
        {{u"r"_s, u"travel"_s}, u"travel"_s},
        {{u"r"_s, QString()}, u"Writing"_s},
        {{u"n"_s, QString()}, u"My Notes"_s},
        {{u"x"_s, QString()}, u"x"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlogSuggestionCard::name(c.folder, snapshot.get()), c.name)
            << c.folder.path.toStdString();
    EXPECT_EQ(BlogSuggestionCard::name(RootPath{u"r"_s, u"home/blog"_s}, nullptr), u"blog"_s);
    EXPECT_EQ(BlogSuggestionCard::name(RootPath{u"r"_s, QString()}, nullptr), u"r"_s);
    EXPECT_EQ(BlogSuggestionCard::text(suggestion(u"travel"_s), snapshot.get()),
              u"**travel** looks like a blog"_s);
}

TEST(BlogSuggestionCard, WhyTheFolderLooksLikeABlog)
{
    EXPECT_EQ(BlogSuggestionCard::why(suggestion(u"a"_s, 12, 7)),
              u"7"_s + u" of its "_s + u"12"_s +
                  u" Markdown files are dated, by date: or by their names."_s);
    EXPECT_EQ(BlogSuggestionCard::why(suggestion(u"a"_s, 1, 1)),
              u"1 of its 1 Markdown files are dated, by date: or by their names."_s);
    EXPECT_EQ(BlogSuggestionCard::why(suggestion(u"a"_s, 1, 0, true)),
              u"An Astro content collection of 1 post, one of the site's several."_s);
    EXPECT_EQ(BlogSuggestionCard::why(suggestion(u"a"_s, 4, 0, true)),
              u"An Astro content collection of 4 posts, one of the site's several."_s);
}

}  // namespace
}  // namespace quorlen
