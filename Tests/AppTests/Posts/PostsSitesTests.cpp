/*
 * Checks which sites appear in Posts, under which names and in which order, and which posts a
 * scope lists. Tests hand made-up sites to the fixture's library and read the answers from the
 * controller. Choices such as shown sites and the open post page are kept in the stored defaults,
 * and make() builds the controller again from them, which stands for a relaunch. A test that wants
 * a first launch therefore has to remove the stored keys before it calls make().
 */
#include "PostsFixture.h"

#include "Posts/PostsRules.h"

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

using support::PostsTest;

// The path is relative to root r. Posts are optional because a site without any is treated
// differently when scopes and shown sites are worked out.
HugoSite site(const QString& path, const QString& name, SiteSystem system = SiteSystem::hugo,
              std::vector<Post> posts = {})
{
    HugoSite made;
    made.ref = RootPath{u"r"_s, path};
    made.name = name;
    made.system = system;
    made.posts = std::move(posts);
    return made;
}

Post one(const QString& path, const QString& title, bool draft = false)
{
    Post made;
    made.file = RootPath{u"r"_s, path};
    made.title = title;
    made.isDraft = draft;
    return made;
}

class PostsSites : public PostsTest {};

// The user's choice to show or hide goes first. Without one, a markdown site or a chosen blog is
// shown whatever the setting, a Hugo site follows postsForSites, and a nested site stays out until
// it is picked.
TEST_F(PostsSites, ShownMatrixFollowsKindSettingAndChoice)
{
    // firstLaunch means that no choice has been made, so the defaults decide.
    enum class Step { firstLaunch, show, hide };
    struct Case {
        const char* kind;
        bool postsForSites;
        Step step;
        bool shown;
        // Hiding stores the site's key, even for a Hugo site that the setting keeps out already. A
        // nested site is the exception: being out is its normal state, so no key is stored.
        bool keyHidden;
    };
    const Case cases[] = {
        {"markdown", true, Step::firstLaunch, true, false},
        {"markdown", false, Step::firstLaunch, true, false},
        {"markdown", false, Step::hide, false, true},
        {"chosen", false, Step::firstLaunch, true, false},
        {"chosen", true, Step::hide, false, true},
        {"hugo", true, Step::firstLaunch, true, false},
        {"hugo", false, Step::firstLaunch, false, false},
        {"hugo", false, Step::show, true, false},
        {"hugo", true, Step::hide, false, true},
        {"hugo", false, Step::hide, false, true},
        {"nested", true, Step::firstLaunch, false, false},
        {"nested", true, Step::show, true, false},
        {"nested", false, Step::show, true, false},
        {"nested", true, Step::hide, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.postsForSites ? " on " : " off ") +
                     std::to_string(int(c.step)));
        preview.logs.clear();
        // Both keys have to go, or a choice made in the case before would still decide this one.
        defaults->remove(u"posts.sites"_s);
        defaults->remove(u"posts.hidden"_s);
        preferences->setPostsForSites(c.postsForSites);
        HugoSite made = site(u"site"_s, u"Site"_s, SiteSystem::hugo, {one(u"site/a.md"_s, u"A"_s)});
        const QString kind = QString::fromLatin1(c.kind);
        if (kind == u"markdown") made.system = SiteSystem::markdown;
        if (kind == u"chosen") made.chosenBlog = true;
        if (kind == u"nested") made.nestedIn = RootPath{u"r"_s, QString()};
        made.buildRoot = RootPath{u"r"_s, u"build"_s};
        library.setSites({made});
        // Comes after the defaults, the setting and the sites are in place, so the controller
        // starts with this case's state.
        make();
        if (c.step == Step::show) controller->show(made);
        if (c.step == Step::hide) controller->hide(made);
        EXPECT_EQ(controller->isShown(made), c.shown);
        EXPECT_EQ(controller->shownSites().size(), c.shown ? 1u : 0u);
        EXPECT_EQ(controller->hidden().contains(controller->folderKey(made)), c.keyHidden);
        // A nested site that is no blog is offered under its parent, never among the hidden.
        const bool listedHidden = !c.shown && kind != u"nested";
        EXPECT_EQ(controller->hiddenSites().size(), listedHidden ? 1u : 0u);
        // Hiding also leaves a line in the preview log, found by the folder of buildRef(). This
        // holds for each hide case, including the nested site, which was not shown before.
        if (c.step == Step::hide) {
            EXPECT_EQ(preview.log(library.folder(made.buildRef())),
                      QStringList{u"Stopped by Hide Posts"_s});
        }
    }
}

// Sites sort by name with numbers read as numbers, so Site 2 comes before Site 10. Seven sites
// give six scopes, because the nested one is still an offer under Parent.
TEST_F(PostsSites, OrderScopesAndNames)
{
    const Post post = one(u"x.md"_s, u"X"_s);
    HugoSite parent = site(u"parent"_s, u"Parent"_s);  // no posts of its own
    HugoSite nested = site(u"parent/docs"_s, u"Parent/Docs"_s, SiteSystem::hugo, {post});
    nested.nestedIn = parent.ref;
    library.setSites({site(u"s10"_s, u"Site 10"_s, SiteSystem::hugo, {post}),
                      site(u"bn"_s, u"Blog/Notes"_s, SiteSystem::hugo, {post}),
                      site(u"s2"_s, u"Site 2"_s, SiteSystem::hugo, {post}),
                      site(u"b"_s, u"Blog"_s, SiteSystem::hugo, {post}),
                      site(u"other"_s, u"Blog"_s, SiteSystem::hugo, {post}), parent, nested});
    QStringList names;
    for (const HugoSite& each : controller->sites()) names << each.name;
    EXPECT_EQ(names, (QStringList{u"Blog"_s, u"Blog"_s, u"Blog/Notes"_s, u"Parent"_s,
                                  u"Parent/Docs"_s, u"Site 2"_s, u"Site 10"_s}));
    // The parent stays a scope while it has a nested site to offer; equal names are made unique.
    EXPECT_EQ(controller->scopeNames(), (QStringList{u"Blog"_s, u"Blog 2"_s, u"Blog/Notes"_s,
                                                     u"Parent"_s, u"Site 2"_s, u"Site 10"_s}));
    EXPECT_EQ(controller->site(u"Blog 2"_s)->ref.path, u"other"_s);
    // Seven sites less two: Parent has no posts, and the nested site has not been picked.
    EXPECT_EQ(controller->shownSites().size(), 5u);
    // As a markdown site the nested one is shown on its own. Parent then has neither posts nor an
    // offer left and stops being a scope.
    nested.system = SiteSystem::markdown;
    library.setSites({parent, nested});
    EXPECT_EQ(controller->scopeNames(), QStringList{u"Parent/Docs"_s});
}

// Without a search, All sites lists the drafts first and then three published posts, so Fourth is
// left out and Draft two moves up from the end. A search, even one of blanks, looks through all
// six.
TEST_F(PostsSites, VisiblePostsOfAllSitesAndSearches)
{
    std::vector<Post> posts{
        one(u"d1.md"_s, u"Draft one"_s, true), one(u"p1.md"_s, u"Café notes"_s),
        one(u"p2.md"_s, u"Second"_s),          one(u"p3.md"_s, u"Third"_s),
        one(u"p4.md"_s, u"Fourth"_s),          one(u"d2.md"_s, u"Draft two"_s, true)};
    posts[2].note = u"about coffee"_s;
    library.setSites({site(u"a"_s, u"A"_s, SiteSystem::hugo, posts)});
    const auto titles = [](const std::vector<Post>& list) {
        QStringList out;
        for (const Post& p : list) out << p.title;
        return out;
    };
    EXPECT_EQ(
        titles(controller->visiblePosts(u"All sites"_s, {})),
        (QStringList{u"Draft one"_s, u"Draft two"_s, u"Café notes"_s, u"Second"_s, u"Third"_s}));
    EXPECT_EQ(controller->visiblePosts(u"All sites"_s, u"  "_s).size(), 6u);
    // Matching ignores case and accents, so CAFE finds Café. In the next search one word is in the
    // title and the other in the note of the same post.
    EXPECT_EQ(titles(controller->visiblePosts(u"All sites"_s, u"CAFE"_s)),
              QStringList{u"Café notes"_s});
    EXPECT_EQ(titles(controller->visiblePosts(u"A"_s, u"second COFFEE"_s)),
              QStringList{u"Second"_s});
}

// An open post page is a scope named after the post. It lasts over a relaunch for as long as the
// post exists.
TEST_F(PostsSites, PostPageSurvivesRelaunchAndGoesWhenThePostDoes)
{
    const Post draft = one(u"a/d.md"_s, u"Draft"_s, true);
    library.setSites({site(u"a"_s, u"A"_s, SiteSystem::hugo, {draft})});
    // The scope given to go back to does not exist. back() below therefore leads to A, the post's
    // own site.
    EXPECT_EQ(controller->openPost(draft, u"Gone scope"_s), u"Draft"_s);
    make();
    ASSERT_TRUE(controller->detailPost());
    EXPECT_EQ(controller->scopeNames(), (QStringList{u"A"_s, u"Draft"_s}));
    EXPECT_EQ(controller->back(u"Draft"_s), u"A"_s);
    EXPECT_EQ(controller->back(u"A"_s), std::nullopt);
    EXPECT_EQ(controller->visiblePosts(u"Draft"_s, {}).size(), 1u);
    // The same site without the draft: the page has no post to show, so it and its way back are
    // gone.
    library.setSites({site(u"a"_s, u"A"_s, SiteSystem::hugo, {one(u"a/e.md"_s, u"E"_s)})});
    EXPECT_FALSE(controller->detailPost());
    EXPECT_EQ(controller->back(u"Draft"_s), std::nullopt);
    // Once a scope is left, the stored page must be gone too, or a later launch would look for it
    // again.
    controller->left(u"A"_s);
    EXPECT_FALSE(defaults->contains(u"posts.detail"_s));
    // A stored value of the wrong type reads as no page.
    defaults->setValue(u"posts.detail"_s, u"A post"_s);
    make();
    EXPECT_FALSE(controller->detail());
}

}  // namespace
}  // namespace quorlen
