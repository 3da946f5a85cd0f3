/*
 * Pins down where an image for a post is stored and what link the post gets. Tables drive the
 * PostImages functions: plan turns a site, a post and a folder rule into a path and a link, while
 * references, rule and learn work the other way, from the text of posts back to a rule. The
 * LearnedImageRules tests pass in a reader that counts its calls, so that cached answers can be
 * told from fresh ones.
 */
#include "Sites/LearnedImageRules.h"
#include "Sites/PostImages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace quorlen;
using PostImages::System;

namespace {

// The static folder comes last here because few rows set it, but it is the third member of Site,
// ahead of postAssets.
PostImages::Site site(System system, const char* folder = "", bool postAssets = false,
                      const char* staticDir = "")
{
    return {system, QString::fromUtf8(folder), QString::fromUtf8(staticDir), postAssets};
}

// Shows a missing answer as "(none)", because an empty string is a valid rule: the image goes
// beside the post.
QString learned(std::initializer_list<std::pair<const char*, const char*>> posts)
{
    QList<PostImages::PostText> texts;
    for (const auto& [path, body] : posts)
        texts.append({QString::fromUtf8(path), QString::fromUtf8(body)});
    return PostImages::learn(texts).value_or(QStringLiteral("(none)"));
}

}  // namespace

TEST(PostImages, PlacementTable)
{
    const struct {
        PostImages::Site site;
        const char* post;
        // A leading slash places the image under the site's static folder and links it from the
        // root; without one, the folder is relative to the post. For a Hugo post named trip,
        // "/images/<slug>" stores static/images/trip/a.png and links /images/trip/a.png.
        const char* rule;
        bool bundles;
        // Asks for the post to be moved into a folder of its own. It takes effect only when
        // bundles is also true, as the last check in the loop states.
        bool folderPost;
        const char* image;  // empty: no plan
        const char* link;
    } cases[] = {
        {site(System::hugo), "content/posts/trip/index.md", "/images/<slug>", true, false,
         "static/images/trip/a.png", "/images/trip/a.png"},
        {site(System::hugo), "content/posts/trip/index.md", "", true, false,
         "content/posts/trip/a.png", "a.png"},
        {site(System::jekyll, "blog"), "blog/2024-05-01-trip.md", "/assets/images/<slug>", false,
         false, "blog/assets/images/trip/a.png", "/assets/images/trip/a.png"},
        {site(System::markdown), "notes/trip.md", "images/<slug>", false, false,
         "notes/images/trip/a.png", "images/trip/a.png"},
        {site(System::markdown), "notes/trip.md", "/", false, false, "a.png", "/a.png"},
        {site(System::hugo, "www"), "www/content/trip.md", "/", false, false, "www/static/a.png",
         "/a.png"},
        {site(System::hexo, "", true), "source/_posts/trip.md", "", false, false,
         "source/_posts/trip/a.png", "a.png"},
        {site(System::hexo, "", false, "public"), "source/_posts/trip.md", "/img", false, false,
         "public/img/a.png", "/img/a.png"},
        // Beside a single-file Hugo post there is no room: the built-in folder is used.
        {site(System::hugo), "content/posts/trip.md", "", false, false, "static/images/trip/a.png",
         "/images/trip/a.png"},
        // Moving into a folder post puts the image beside it, whatever the rule.
        {site(System::hugo), "content/posts/trip.md", "/images/<slug>", true, true,
         "content/posts/trip/a.png", "a.png"},
        {site(System::hugo), "content/posts/trip.md", "/images/<slug>", false, true,
         "static/images/trip/a.png", "/images/trip/a.png"},
        // Paths that would climb out of the watched folder, or name no real entry.
        {site(System::hugo), "content/posts/trip.md", "/../../x", false, false, "", ""},
        {site(System::markdown), "notes/...md", "images/<slug>", false, false, "", ""},
        {site(System::markdown), "notes/trip.md", "../x", false, false, "", ""},
        {site(System::markdown), "notes/trip.md", "img//x", false, false, "", ""},
        {site(System::markdown), "notes/trip.md", "./img", false, false, "", ""},
        {site(System::hugo), "content/../trip.md", "", true, true, "", ""},
    };
    for (const auto& c : cases) {
        const auto plan = PostImages::plan(c.site, QString::fromUtf8(c.post), u"a", u"png",
                                           QString::fromUtf8(c.rule), c.bundles, c.folderPost);
        SCOPED_TRACE(std::string(c.post) + " " + c.rule);
        if (!*c.image) {
            // The streamed text is evaluated only if the expectation fails, which is exactly when
            // plan holds a value to dereference.
            EXPECT_FALSE(plan.has_value()) << plan->image.toStdString();
            continue;
        }
        ASSERT_TRUE(plan.has_value());
        EXPECT_EQ(plan->image, QString::fromUtf8(c.image));
        EXPECT_EQ(plan->link, QString::fromUtf8(c.link));
        EXPECT_EQ(plan->folderPost.has_value(), c.folderPost && c.bundles);
    }
    // The table checks only whether a move is planned; this checks its target. The post keeps its
    // extension, so trip.markdown becomes trip/index.markdown.
    const auto moved =
        PostImages::plan(site(System::hugo), u"blog/trip.markdown", u"a", u"png", u"", true, true);
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->folderPost, QStringLiteral("blog/trip/index.markdown"));
    // Trimmed and stripped of its extension, this name has nothing left, so there is no plan.
    EXPECT_FALSE(PostImages::plan(site(System::hugo), u"content/trip.md", u" .png ", u"png", u"",
                                  false, false));
}

TEST(PostImages, PostsAndBundles)
{
    // A bundle is an index file, in any letter case, inside a folder, and takes its slug from that
    // folder; a bare index.md or an _index.md doesn't count. A date prefix is removed only if it
    // is a real date: 2024-05-01 goes, but 2024-13-01 stays because there is no month 13.
    const struct {
        const char* post;
        bool bundle;
        const char* slug;
    } posts[] = {
        {"content/posts/my-trip/index.md", true, "my-trip"},
        {"content/posts/trip/INDEX.markdown", true, "trip"},
        {"index.md", false, "index"},
        {"content/_index.md", false, "_index"},
        {"blog/2024-05-01-my-trip.md", false, "my-trip"},
        {"blog/2024-13-01-my-trip.md", false, "2024-13-01-my-trip"},
        {"notes/post", false, "post"},
    };
    for (const auto& p : posts) {
        EXPECT_EQ(PostImages::isBundle(QString::fromUtf8(p.post)), p.bundle) << p.post;
        EXPECT_EQ(PostImages::slug(QString::fromUtf8(p.post)), QString::fromUtf8(p.slug));
    }
    EXPECT_EQ(PostImages::folderPost(u"content/posts/trip.md"), "content/posts/trip/index.md");
    EXPECT_EQ(PostImages::folderPost(u"notes/post"), "notes/post/index.md");
    const QString b = QStringLiteral("c/a/index.md");
    const QString s = QStringLiteral("c/s.md");
    // Half is enough: two bundles out of four posts count as a habit, one out of three doesn't,
    // and an empty list is no evidence.
    EXPECT_TRUE(PostImages::usesBundles({b, b, s, s}));
    EXPECT_FALSE(PostImages::usesBundles({b, s, s}));
    EXPECT_FALSE(PostImages::usesBundles({}));
    EXPECT_EQ(PostImages::defaultRule(System::hexo, true), "");
    EXPECT_EQ(PostImages::defaultRule(System::hexo, false), "/images/<slug>");
    EXPECT_EQ(PostImages::defaultRule(System::eleventy, false), "images/<slug>");
    EXPECT_EQ(PostImages::defaultRule(System::jekyll, false), "/assets/images/<slug>");
    EXPECT_EQ(PostImages::defaultRule(System::astro, false), "");
}

TEST(PostImages, ReferencesAndTheirRules)
{
    // The result isn't in text order: the last image's x/1.png comes ahead of y/2.png. Repeats are
    // kept, and https, protocol-relative and data references are left out.
    EXPECT_EQ(PostImages::references(
                  u"![a](x/1.png \"t\") <IMG class=c src='y/2.png'> {{< figure src=\"z/3.png\" >}}"
                  u" ![w](https://e.com/a.png) ![p](//cdn/a.png) ![d](data:image/png;base64,AA)"
                  u" ![again](<x/1.png>)"),
              QStringList({"x/1.png", "x/1.png", "y/2.png", "z/3.png"}));
    // The file name, any query and a leading "./" are dropped, and a folder named after the post
    // becomes <slug>. An empty rule means beside the post, whereas "(none)" means that the
    // reference leaves the post's folder and gives no rule.
    const struct {
        const char* reference;
        const char* rule;
    } rules[] = {
        {"/images/my-trip/a.png?w=300", "/images/<slug>"},
        {"a.png", ""},
        {"./img/a.png", "img"},
        {"./a.png", ""},
        {"images/my-trip/a.png", "images/<slug>"},
        {"/a.png", "/"},
        {"../shared/a.png", "(none)"},
        {"./../a.png", "(none)"},
    };
    for (const auto& r : rules) {
        EXPECT_EQ(PostImages::rule(QString::fromUtf8(r.reference), u"content/posts/my-trip.md")
                      .value_or(QStringLiteral("(none)")),
                  QString::fromUtf8(r.rule))
            << r.reference;
    }
}

TEST(PostImages, Learning)
{
    // Five references to one folder count once: the second post's two folders outvote it.
    EXPECT_EQ(learned({{"c/a.md",
                        "![](i/1.png) ![](i/2.png) ![](i/3.png) ![](i/4.png) "
                        "![](i/5.png)"},
                       {"c/b.md", "![](j/1.png) ![](k/1.png)"},
                       {"c/c.md", "![](j/1.png)"}}),
              "j");
    // One vote each: the tie goes to "a".
    EXPECT_EQ(learned({{"c/p.md", "![](a/1.png)"}, {"c/q.md", "![](b/1.png)"}}), "a");
    // The folders differ, but each is its post's slug, so trip and walk both vote for
    // "/images/<slug>" and beat the single vote for beside the post.
    EXPECT_EQ(learned({{"c/trip.md", "<img src=\"/images/trip/1.png\">"},
                       {"c/walk.md", "{{< figure src=\"/images/walk/x.png\" >}}"},
                       {"c/sea.md", "![](beside.png)"}}),
              "/images/<slug>");
    // Climbing out of the post's tree teaches nothing, nor do web images.
    EXPECT_EQ(learned({{"c/a.md", "![](../shared/a.png) ![](https://e.com/b.png)"}}), "(none)");
    EXPECT_EQ(learned({}), "(none)");
}

TEST(PostImages, SettingsAndNames)
{
    const struct {
        const char* typed;
        const char* cleaned;
    } typed[] = {
        {"  img/ \t", "img"}, {"./static/", "static"}, {".", ""}, {"/", "/"}, {"img///", "img"}};
    // Spaces, a leading "./" and trailing slashes go. A lone "/" must stay, because it names the
    // static root, while "." becomes the empty rule.
    for (const auto& t : typed)
        EXPECT_EQ(PostImages::normalised(QString::fromUtf8(t.typed)), QString::fromUtf8(t.cleaned));
    // A blank first setting counts as unset and falls through to the second, but "./" is a real
    // choice: it cleans to the empty rule and still wins. The last argument is used only when
    // neither is set.
    EXPECT_EQ(PostImages::siteRule(QStringLiteral(" \t"), QStringLiteral("x"), "d"), "x");
    EXPECT_EQ(PostImages::siteRule(QStringLiteral("./"), QStringLiteral("x"), "d"), "");
    EXPECT_EQ(PostImages::siteRule(std::nullopt, std::nullopt, "d"), "d");
    EXPECT_EQ(PostImages::siteRule(QStringLiteral("img/"), QStringLiteral("x"), "d"), "img");

    // The ext argument decides the final extension, so shot.webp becomes shot.jpg. Only one typed
    // extension is removed, hence a.png.png keeps its inner one. Each unsuitable character turns
    // into its own hyphen, which gives "report--draft-2" two in a row, and a name with nothing
    // left is refused.
    const struct {
        const char* typed;
        const char* ext;
        const char* name;
    } names[] = {
        {"My Photo.JPG", "jpg", "My-Photo.jpg"},
        {"a.png.png", "png", "a.png.png"},
        {"../x", "png", "-x.png"},
        {"report: draft 2", "png", "report--draft-2.png"},
        {".png", "png", "(none)"},
        {"   ", "png", "(none)"},
        {"...", "png", "(none)"},
        {"shot.webp", "jpg", "shot.jpg"},
    };
    for (const auto& n : names) {
        EXPECT_EQ(PostImages::fileName(QString::fromUtf8(n.typed), QString::fromUtf8(n.ext))
                      .value_or(QStringLiteral("(none)")),
                  QString::fromUtf8(n.name))
            << n.typed;
    }
    EXPECT_EQ(PostImages::suggestedName("trip", u"png", {}), "trip-1");
    // Taken names are compared without regard to case, so "trip-1.png" and "trip-2.png" push
    // "Trip" on to 3.
    EXPECT_EQ(PostImages::suggestedName("Trip", u"png", {"trip-1.png", "trip-2.png"}), "Trip-3");
    // The alt text is trimmed and its closing bracket escaped so that it can't end the label
    // early; a path with a space needs angle brackets.
    EXPECT_EQ(PostImages::markdown(u" a [b] \n", u"x y.png"), "![a [b\\]](<x y.png>)");
    EXPECT_EQ(PostImages::markdown(u"", u"a.png"), "![](a.png)");
}

TEST(LearnedImageRules, NewestThirtyAreReadAndTheAnswerIsKeptUntilTheSiteChanges)
{
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    QList<LearnedImageRules::PostFile> posts;
    // Forty posts: the ten oldest follow "old", the newest thirty follow "new".
    for (int i = 0; i < 40; ++i)
        posts.append({QStringLiteral("c/p%1/index.md").arg(i), base.addSecs(i)});
    posts.append({QStringLiteral("c/undated.md"), std::nullopt});
    QStringList reads;
    const auto read = [&](const QString& path) -> std::optional<QString> {
        reads.append(path);
        // The newest post can't be read. It still counts as one of the thirty reads but casts no
        // vote.
        if (path == u"c/p39/index.md") return std::nullopt;
        // Skips "c/p" and takes the text up to the next slash, so "c/p12/index.md" gives 12.
        const int i = path.mid(3).section(u'/', 0, 0).toInt();
        // Of the thirty posts read, p10 votes "old", p39 gives nothing and the other 28 vote
        // "new".
        return i >= 11 ? QStringLiteral("![](new/a.png)") : QStringLiteral("![](old/a.png)");
    };
    const auto recent = LearnedImageRules::recent(posts);
    // Fatal, since front and back below need a non-empty list. The order is newest first.
    ASSERT_EQ(recent.size(), 30);
    EXPECT_EQ(recent.front().path, "c/p39/index.md");
    EXPECT_EQ(recent.back().path, "c/p10/index.md");

    LearnedImageRules cache;
    const LearnedImageRules::Learned expected{QStringLiteral("new"), true};
    EXPECT_EQ(cache.learnedRule("site", posts, true, read), expected);
    EXPECT_EQ(reads.size(), 30);
    EXPECT_FALSE(reads.contains("c/undated.md"));
    // Unchanged posts, even with an older post's text changed, are not read again.
    EXPECT_EQ(cache.learnedRule("site", posts, true, read), expected);
    EXPECT_EQ(reads.size(), 30);
    // Bundles are a Hugo habit only; another site is learned on its own.
    EXPECT_EQ(cache.learnedRule("other", posts, false, read).bundles, false);
    EXPECT_EQ(reads.size(), 60);
    // A new post, or a post saved so that it is the newest, learns again.
    posts.append({QStringLiteral("c/added.md"), base.addSecs(-5)});
    cache.learnedRule("site", posts, true, read);
    EXPECT_EQ(reads.size(), 90);
    // p3 moves from base + 3 to base + 100 seconds, so it becomes the newest and pushes p10 out of
    // the thirty. Its "old" vote is the only one, so the learned rule stays "new".
    posts[3].modified = base.addSecs(100);
    cache.learnedRule("site", posts, true, read);
    EXPECT_EQ(reads.size(), 120);
    EXPECT_EQ(cache.learnedRule("site", posts, true, read), expected);
    EXPECT_EQ(reads.size(), 120);
}

TEST(LearnedImageRules, SitesAreLearnedOnWorkerThreadsAtOnce)
{
    const QList<LearnedImageRules::PostFile> posts = {
        {QStringLiteral("c/a.md"), QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC)}};
    // Atomic because the reader runs on four threads at once.
    std::atomic<int> reads = 0;
    const LearnedImageRules::Reader read = [&](const QString&) -> std::optional<QString> {
        ++reads;
        return QStringLiteral("![](img/a.png)");
    };
    LearnedImageRules cache;
    std::vector<std::thread> workers;
    // Each worker asks for a different site, so one shared cache is filled from four threads. The
    // index is captured by value because the loop goes on changing it.
    for (int i = 0; i < 4; ++i)
        workers.emplace_back([&, i] { cache.learnedRule(QString::number(i), posts, false, read); });
    // Joining first makes the count final, and keeps the locals captured by reference alive until
    // the workers are done.
    for (auto& worker : workers) worker.join();
    EXPECT_EQ(reads.load(), 4);
    // Asking again from this thread finds all four answers, and the read count must not move.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cache.learnedRule(QString::number(i), posts, false, read).rule, "img");
    EXPECT_EQ(reads.load(), 4);
}
