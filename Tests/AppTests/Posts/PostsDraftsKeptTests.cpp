/*
 * Checks that the controller's list of drafts stays right although it is kept between calls. One
 * controller is asked again and again with different cut dates, then after a new snapshot, and
 * then after a site is hidden and shown. Each answer is flattened to "site:title" strings, so the
 * order of groups and of drafts is checked along with the content.
 */
#include "PostsFixture.h"

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

using support::PostsTest;

class PostsDraftsKept : public PostsTest {
protected:
    static HugoSite site(const QString& path, std::vector<Post> posts)
    {
        HugoSite made;
        made.ref = RootPath{u"r"_s, path};
        made.name = path;
        made.posts = std::move(posts);
        return made;
    }
    // Without a date there is no cut and all drafts of the shown sites are listed.
    QStringList titles(const std::optional<QDateTime>& before)
    {
        QStringList found;
        for (const auto& group : controller->allDrafts(std::nullopt, before))
            for (const auto& draft : group.drafts) found << group.name + u':' + draft.title();
        return found;
    }
};

// The list is kept for the snapshot and worked out again when the snapshot, the shown sites or
// the cut change what it holds.
TEST_F(PostsDraftsKept, TheKeptListFollowsTheSnapshotTheShownSitesAndTheCut)
{
    // Read once, so that all draft dates and cuts are offsets from the same moment.
    const QDateTime now = clock.now();
    const HugoSite a =
        site(u"a"_s, {post(u"r"_s, u"a/old.md"_s, u"Old"_s, true, now.addDays(-31)),
                      post(u"r"_s, u"a/mid.md"_s, u"Mid"_s, true, now.addDays(-29))});
    const HugoSite b = site(u"b"_s, {post(u"r"_s, u"b/new.md"_s, u"New"_s, true, now)});
    library.setSites({a, b});

    struct Step {
        const char* name;
        std::optional<QDateTime> before;
        QStringList titles;
    };
    // The steps build on each other, since the list kept by one is what the next starts from;
    // reordering them changes what is tested. At 30 days, Old at 31 days is in and Mid at 29 is
    // out. The group with the newest draft comes first, so b leads.
    const Step steps[] = {
        {"all", std::nullopt, {u"b:New"_s, u"a:Mid"_s, u"a:Old"_s}},
        {"30 days", now.addDays(-30), {u"a:Old"_s}},
        {"a second later, nothing crossed", now.addDays(-30).addSecs(1), {u"a:Old"_s}},
        {"28 days: the 29-day draft comes in", now.addDays(-28), {u"a:Mid"_s, u"a:Old"_s}},
        {"back to 30 days", now.addDays(-30), {u"a:Old"_s}},
        {"just at the old draft's date: strictly earlier only", now.addDays(-31), {}},
        {"all again", std::nullopt, {u"b:New"_s, u"a:Mid"_s, u"a:Old"_s}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(titles(step.before), step.titles);
    }

    // A new snapshot with a newer draft.
    library.setSites(
        {site(u"a"_s, {post(u"r"_s, u"a/now.md"_s, u"Now"_s, true, now.addSecs(60))}), b});
    // Now is dated a minute after New, so group a moves ahead of b.
    EXPECT_EQ(titles(std::nullopt), (QStringList{u"a:Now"_s, u"b:New"_s}));
    EXPECT_TRUE(titles(now.addDays(-30)).isEmpty());

    // Hiding a site on the same snapshot takes its drafts away.
    controller->hide(library.current->sites()[0]);
    // Index 0 is site a, so only b's draft is left.
    EXPECT_EQ(titles(std::nullopt), QStringList{u"b:New"_s});
    controller->show(library.current->sites()[0]);
    EXPECT_EQ(titles(std::nullopt), (QStringList{u"a:Now"_s, u"b:New"_s}));
}

}  // namespace
}  // namespace quorlen
