/*
 * Publishes, unpublishes and undoes posts through the fixture's controller, and reads the outcome
 * from library.writes or controller->refusal(). The fixture's library records a change set without
 * carrying it out, so a test can still read the files that a move would remove. Jekyll and Hexo
 * posts move between a drafts and a posts folder, so their tests write real files first and
 * compare whole change sets. Hugo and Astro posts are edited in place. Recorded writes and the
 * last refusal outlive a case, so the loops that need a clean start clear them by hand.
 */
#include "PostsFixture.h"

#include "Scan/Sha256.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

using support::PostsTest;

// One change as "remove <path>" or "create <path> <bytes>", to compare whole change sets.
QStringList described(const std::vector<FileChange>& changes)
{
    QStringList out;
    for (const FileChange& change : changes) {
        // Remove, RemoveFolder and CreateData get their own wording. Any other kind, such as
        // Create or Publish, comes out as "edit". Created bytes are part of the line, so comparing
        // the strings also compares the new file's contents.
        if (std::holds_alternative<FileChange::Remove>(change.kind))
            out << u"remove "_s + change.file.path;
        else if (std::holds_alternative<FileChange::RemoveFolder>(change.kind))
            out << u"remove folder "_s + change.file.path;
        else if (const auto* data = std::get_if<FileChange::CreateData>(&change.kind))
            out << u"create "_s + change.file.path + u' ' + QString::fromUtf8(data->bytes);
        else
            out << u"edit "_s + change.file.path;
    }
    return out;
}

// Tests of moves use blog() and toggle(). Tests of in-place edits call the controller directly,
// because there the write is already recorded when publish() returns.
class PostsPublish : public PostsTest {
protected:
    HugoSite blog(SiteSystem system, const Post& post)
    {
        HugoSite made;
        // The empty path makes the root folder itself the site, so a post's path within the root
        // is also its path within the site.
        made.ref = RootPath{u"j"_s, QString()};
        made.name = u"Blog"_s;
        made.system = system;
        // With this on, a post's asset folder moves along with it, as the first Jekyll case below
        // expects.
        made.postAssets = true;
        made.draftsFolder = system == SiteSystem::hexo ? u"source/_drafts"_s : u"_drafts"_s;
        made.postsFolder = system == SiteSystem::hexo ? u"source/_posts"_s : u"_posts"_s;
        made.posts = {post};
        return made;
    }

    // Publishes or unpublishes, and waits for the write or the refusal.
    void toggle(const Post& post)
    {
        // Counted before the call, so that a write recorded inside publish() itself still ends the
        // wait.
        const size_t before = library.writes.size();
        controller->publish(post);
        // A refusal ends the wait too, even an old one, so a caller that expects a new refusal
        // must clear the last one first. A failed ASSERT leaves just this helper; the calling test
        // goes on and has to check the outcome itself.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return library.writes.size() > before || controller->refusal(); }, 5000));
    }
};

// Covers how a move picks its target path and which changes it consists of, in order. Publishing a
// Jekyll draft puts the date before the file name, and unpublishing takes it off again:
// 2024-05-06-trip.md goes back to trip.md. A subfolder such as travel is kept in both directions.
TEST_F(PostsPublish, MovesOfJekyllAndHexoPosts)
{
    const QByteArray draftText = "---\ntitle: Trip\n---\nBody\n";
    struct Case {
        SiteSystem system;
        QString path;
        bool draft;
        std::optional<QString> newPostName;
        QString title;
        QStringList changes;
    };
    // The draft has no date, so publishing adds the line after the title. The unpublish case
    // starts from the undated text and expects it back unchanged.
    const QString published = u"---\ntitle: Trip\ndate: 2024-05-06\n---\nBody\n"_s;
    // The post comes first, then a remove and a create for each asset, then the emptied folders
    // from the inside out: img has to go before trip, which holds it. Hexo without a newPostName
    // turns trip.markdown into trip.md, and with :year/:title.md the same draft lands in
    // 2024/trip.md.
    const Case cases[] = {
        {SiteSystem::jekyll,
         u"_drafts/trip.md"_s,
         true,
         std::nullopt,
         u"Publish"_s,
         {u"remove _drafts/trip.md"_s, u"create _posts/2024-05-06-trip.md "_s + published,
          u"remove _drafts/trip/a.jpg"_s, u"create _posts/2024-05-06-trip/a.jpg A"_s,
          u"remove _drafts/trip/img/b.png"_s, u"create _posts/2024-05-06-trip/img/b.png B"_s,
          u"remove folder _drafts/trip/img"_s, u"remove folder _drafts/trip"_s}},
        {SiteSystem::jekyll,
         u"_posts/travel/2024-05-06-trip.md"_s,
         false,
         std::nullopt,
         u"Unpublish"_s,
         {u"remove _posts/travel/2024-05-06-trip.md"_s,
          u"create _drafts/travel/trip.md "_s + QString::fromUtf8(draftText)}},
        {SiteSystem::jekyll,
         u"_drafts/travel/trip.md"_s,
         true,
         std::nullopt,
         u"Publish"_s,
         {u"remove _drafts/travel/trip.md"_s,
          u"create _posts/travel/2024-05-06-trip.md "_s + published}},
        {SiteSystem::hexo,
         u"source/_drafts/trip.markdown"_s,
         true,
         std::nullopt,
         u"Publish"_s,
         {u"remove source/_drafts/trip.markdown"_s,
          u"create source/_posts/trip.md "_s + published}},
        {SiteSystem::hexo,
         u"source/_drafts/trip.md"_s,
         true,
         u":year/:title.md"_s,
         u"Publish"_s,
         {u"remove source/_drafts/trip.md"_s, u"create source/_posts/2024/trip.md "_s + published}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Files of the case before would otherwise still lie in the site and could count as assets
        // or as taken targets.
        QDir(library.base + u"/j"_s).removeRecursively();
        library.writes.clear();
        write(u"j"_s, c.path, draftText);
        // Written for every case, but they are assets just for _drafts/trip.md. The drafts in
        // _drafts/travel and source/_drafts have their asset folder elsewhere, so their expected
        // changes name no asset.
        write(u"j"_s, u"_drafts/trip/a.jpg"_s, "A");
        write(u"j"_s, u"_drafts/trip/img/b.png"_s, "B");
        // The qualified name is needed: the variable being declared is also called post and
        // already hides the fixture's function in its own initializer.
        const Post post = PostsTest::post(u"j"_s, c.path, u"Trip"_s, c.draft);
        HugoSite site = blog(c.system, post);
        site.newPostName = c.newPostName;
        library.setSites({site});
        toggle(post);
        // The streamed message is evaluated just when the assertion fails, which is when there is
        // a refusal to dereference.
        ASSERT_FALSE(controller->refusal()) << controller->refusal()->text.message.toStdString();
        ASSERT_EQ(library.writes.size(), 1u);
        EXPECT_EQ(library.writes[0].first, c.title);
        EXPECT_EQ(described(library.writes[0].second), c.changes);
        // Every remove holds the hash of the bytes the move read, so the writer refuses the
        // move when one of them was edited since.
        for (const FileChange& change : library.writes[0].second)
            if (const auto* remove = std::get_if<FileChange::Remove>(&change.kind)) {
                // The library has recorded the removal without doing it, so the file is still
                // there to be hashed.
                QFile file(library.base + u"/j/"_s + change.file.path);
                ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << change.file.path.toStdString();
                EXPECT_EQ(remove->readHash, sha256(file.readAll()))
                    << change.file.path.toStdString();
            }
    }
}

// Three reasons to refuse a move: the target file exists, the target asset folder exists, or the
// name pattern leads out of the site. In each the refusal must come before a change set is handed
// to the library.
TEST_F(PostsPublish, RefusedMovesWriteNothing)
{
    struct Case {
        SiteSystem system;
        QString path;
        std::optional<QString> newPostName;
        QString taken;  // made before the publish
        QString message;
    };
    // In the second case the post's own target is free and one file in the dated asset folder is
    // enough to refuse. The third message quotes the pattern as it was set, with :title not filled
    // in.
    const Case cases[] = {
        {SiteSystem::jekyll, u"_drafts/trip.md"_s, std::nullopt, u"_posts/2024-05-06-trip.md"_s,
         u"_posts/2024-05-06-trip.md is already there."_s},
        {SiteSystem::jekyll, u"_drafts/trip.md"_s, std::nullopt, u"_posts/2024-05-06-trip/x.jpg"_s,
         u"Its asset folder is already in _posts."_s},
        {SiteSystem::hexo,
         u"source/_drafts/trip.md"_s,
         u"../../:title.md"_s,
         {},
         u"../../:title.md is outside the site, so the post can't be moved there."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        QDir(library.base + u"/j"_s).removeRecursively();
        library.writes.clear();
        // toggle() stops waiting as soon as there is a refusal, so one left from the case before
        // would end the wait at once and be checked against the wrong message.
        controller->setRefusal(std::nullopt);
        write(u"j"_s, c.path, "---\ntitle: Trip\n---\n");
        write(u"j"_s, u"_drafts/trip/a.jpg"_s, "A");
        if (!c.taken.isEmpty()) write(u"j"_s, c.taken, "old");
        const Post post = PostsTest::post(u"j"_s, c.path, u"Trip"_s, true);
        HugoSite site = blog(c.system, post);
        site.newPostName = c.newPostName;
        library.setSites({site});
        toggle(post);
        ASSERT_TRUE(controller->refusal());
        EXPECT_EQ(controller->refusal()->text.message, c.message);
        // The refusal belongs to the post that was to be moved, even where another file is what
        // stands in the way.
        EXPECT_EQ(controller->refusal()->file, post.file);
        EXPECT_TRUE(library.writes.empty());
    }
}

// Here publishing is a single change to the post's own file. The Hugo draft gets a Publish change.
// The Astro post is already public and its collection has no drafts, so taking it back is an Edit
// that refuses.
TEST_F(PostsPublish, FrontMatterSystemsAndTheirRefusals)
{
    const Post hugoDraft = post(u"h"_s, u"content/a.md"_s, u"A"_s, true);
    const Post astroPost = post(u"h"_s, u"src/content/blog/b.md"_s, u"B"_s, false);
    HugoSite hugo;
    hugo.ref = RootPath{u"h"_s, QString()};
    hugo.name = u"Hugo"_s;
    hugo.posts = {hugoDraft};
    // Copied for its root, so the path, name, system and posts have to be replaced. With usesDraft
    // off there is no draft flag for unpublishing to set.
    HugoSite astro = hugo;
    astro.ref.path = u"src"_s;
    astro.name = u"Astro"_s;
    astro.system = SiteSystem::astro;
    astro.usesDraft = false;
    astro.posts = {astroPost};
    library.setSites({hugo, astro});

    controller->publish(hugoDraft);
    ASSERT_EQ(library.writes.size(), 1u);
    EXPECT_EQ(library.writes[0].first, u"Publish"_s);
    EXPECT_TRUE(std::holds_alternative<FileChange::Publish>(library.writes[0].second[0].kind));
    // Publishing also tells the tasks to forget what they held for this post.
    EXPECT_EQ(tasks.calls, QStringList{u"forget content/a.md"_s});

    // A collection without drafts cannot take a post back: the edit itself refuses, and the
    // post shows the general sentence while the log keeps the reason.
    const QString reason =
        u"This collection has no drafts, so the next build publishes it anyway."_s;
    // The library answers with this refusal but still records the change set, which is why a
    // second write is expected below.
    library.refuseWrites = WriteRefusal::notApplicable(astroPost.file, reason);
    controller->publish(astroPost);
    ASSERT_EQ(library.writes.size(), 2u);
    const auto& edit = std::get<FileChange::Edit>(library.writes[1].second[0].kind);
    // Running the recorded edit on sample text shows that the reason comes from the edit itself
    // and not just from the answer planted in the library.
    EXPECT_EQ(edit.function(u"---\ntitle: B\n---\n"_s).error().sentence(), reason);
    // The write is recorded during the call, but the refusal reaches the controller later, so it
    // has to be waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->refusal().has_value(); }, 5000));
    EXPECT_EQ(controller->refusal()->text.message, u"This item can't be changed that way."_s);
    ASSERT_FALSE(logged.isEmpty());
    EXPECT_TRUE(logged.back().endsWith(reason));
}

// A draft in tasks.focus makes askToPublish() stop and hold the file in publishAsking() without
// writing. Once the focus is empty, the same call publishes straight away.
TEST_F(PostsPublish, AskingFirstOnlyForDraftsWithOpenWork)
{
    const Post draft = post(u"h"_s, u"content/a.md"_s, u"A"_s, true);
    HugoSite hugo;
    hugo.ref = RootPath{u"h"_s, QString()};
    hugo.posts = {draft};
    library.setSites({hugo});
    tasks.focus.insert(draft.file);
    controller->askToPublish(draft);
    EXPECT_EQ(controller->publishAsking(), draft.file);
    EXPECT_TRUE(library.writes.empty());
    tasks.focus.clear();
    controller->askToPublish(draft);
    EXPECT_EQ(library.writes.size(), 1u);
}

}  // namespace
}  // namespace quorlen

namespace quorlen {
namespace {

// One unsuitable asset stops the post and its other assets as well, so a move is not left half
// done.
TEST_F(PostsPublish, AnAssetThatIsNoRegularFileStopsTheWholeMove)
{
    write(u"j"_s, u"_drafts/trip.md"_s, "---\ntitle: Trip\n---\n");
    write(u"j"_s, u"_drafts/trip/a.jpg"_s, "A");
    // The first argument is the target and the second the new link. The link leads to a regular
    // file in the same folder and is refused all the same, so the check looks at the entry and not
    // at what it points to.
    ASSERT_TRUE(QFile::link(library.base + u"/j/_drafts/trip/a.jpg"_s,
                            library.base + u"/j/_drafts/trip/link.jpg"_s));
    const Post draft = post(u"j"_s, u"_drafts/trip.md"_s, u"Trip"_s, true);
    library.setSites({blog(SiteSystem::jekyll, draft)});
    toggle(draft);
    ASSERT_TRUE(controller->refusal());
    EXPECT_EQ(controller->refusal()->text.message,
              u"Couldn't move _drafts/trip/link.jpg: it isn't a regular file."_s);
    EXPECT_TRUE(library.writes.empty());
}

// An undo ends in one of four ways: it succeeds and calls the first callback, it beeps because
// there is nothing to undo, it sets the controller's refusal because the file is among the listed
// posts, or it hands the refusal to the second callback because the file is not.
TEST_F(PostsPublish, UndoShowsARefusalBesideAListedPostOrHandsItOn)
{
    const Post listed = post(u"j"_s, u"_posts/a.md"_s, u"A"_s, false);
    struct Case {
        std::optional<WriteRefusal> answer;
        bool undid, beeped, beside;
        QString elsewhere;
    };
    const RootPath other{u"j"_s, u"TODO.md"_s};
    const Case cases[] = {
        {std::nullopt, true, false, false, {}},
        {WriteRefusal::nothingToUndo(), false, true, false, {}},
        {WriteRefusal::changedSince(listed.file), false, false, true, {}},
        {WriteRefusal::changedSince(other), false, false, false, u"TODO.md"_s},
    };
    for (const Case& c : cases) {
        library.undoAnswer = c.answer;
        // The third case leaves a refusal behind. Without the reset the fourth would stop waiting
        // at once and also fail its check that nothing is shown beside a post.
        controller->setRefusal(std::nullopt);
        // The counter keeps rising over the cases, so a beep shows as a difference and not as a
        // fixed number.
        const int beepsBefore = beeps;
        bool undid = false;
        std::optional<QString> elsewhere;
        controller->undo(
            {listed}, [&] { undid = true; },
            [&](const RootPath& file, const RefusalText&) { elsewhere = file.path; });
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return undid || elsewhere || controller->refusal() || beeps > beepsBefore; },
            2000));
        EXPECT_EQ(undid, c.undid);
        EXPECT_EQ(beeps > beepsBefore, c.beeped);
        EXPECT_EQ(controller->refusal().has_value(), c.beside);
        EXPECT_EQ(elsewhere.value_or(QString()), c.elsewhere);
    }
}

}  // namespace
}  // namespace quorlen
