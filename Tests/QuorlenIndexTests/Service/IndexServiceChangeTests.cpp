/*
 * Hands made-up watcher batches to the index service and checks what it indexes, announces and
 * saves. OneFolder sets up a service with one added folder, and its deliver() passes a batch in
 * and finishes the work before the test looks at the outcome. Reading announced() also takes the
 * announcements, so each check sees only those made since the previous one, and tests call it once
 * after setup to start empty. The last test uses a real watcher and so has to wait for
 * announcements.
 */
#include "ServiceTestSupport.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::test;

namespace {

// A service without watchers, one folder added, the announcements of adding taken.
struct OneFolder {
    ServiceFixture f;
    QString root;
    QString id;

    OneFolder()
    {
        root = f.folder(QStringLiteral("one"));
        f.write(root + QStringLiteral("/notes.md"), "- [ ] a task #todo\n");
        f.write(root + QStringLiteral("/drafts/x.md"), "- [ ] draft\n");
        f.make(false);
        // The files are written before the folder is added, so the first walk already indexes both
        // of them, the draft included.
        id = f.addRoot(root);
        f.announced();
    }

    QString abs(const QString& path) const { return root + u'/' + path; }

    // Takes paths relative to the root and makes them absolute, as a watcher reports them. With
    // the default event id of 0 the batch leaves the saved state as it was.
    void deliver(const QStringList& paths, quint64 eventID = 0, bool fullScan = false)
    {
        RootWatcher::Batch batch;
        for (const QString& path : paths) batch.paths.insert(abs(path));
        batch.lastEventID = eventID;
        batch.needsFullScan = fullScan;
        ServiceFixture::finish(f.service().deliver(id, batch));
    }
};

}  // namespace

TEST(ServiceChanges, BuildOutputFoldersAreYieldedOnce)
{
    OneFolder o;
    // None of these files exists on disk; the paths alone decide. Each public or _site part yields
    // the folder that holds it: public/index.html gives the root itself, written as an empty path,
    // and x/public/_site/y gives both x and x/public.
    o.deliver({QStringLiteral("public/index.html"), QStringLiteral("blog/public/a.html"),
               QStringLiteral("docs/site/_site"), QStringLiteral("x/public/_site/y")});
    const auto built = o.f.service().builtChanges().takeAll();
    // The whole batch comes out as one set, not as one change for each path.
    ASSERT_EQ(built.size(), 1u);
    QSet<RootPath> expected;
    for (const char* path : {"", "blog", "docs/site", "x", "x/public"})
        expected.insert(RootPath{o.id, QString::fromUtf8(path)});
    EXPECT_EQ(built[0], expected);
}

TEST(ServiceChanges, ABatchForAFolderNotOpenDoesNothing)
{
    OneFolder o;
    RootWatcher::Batch batch;
    batch.paths.insert(o.abs(QStringLiteral("public/index.html")));
    batch.lastEventID = 9;
    // Built by hand because deliver() of OneFolder always uses the id of the open folder. The same
    // path does yield a change there, so the silence here comes from the unknown id.
    ServiceFixture::finish(o.f.service().deliver(QStringLiteral("other"), batch));
    EXPECT_TRUE(o.f.service().builtChanges().takeAll().empty());
    EXPECT_TRUE(o.f.announced().isEmpty());
}

TEST(ServiceChanges, SettingsFileOutcomes)
{
    OneFolder o;
    const QString settings = QStringLiteral(".quorlen.toml");

    // Unchanged: nothing announced, but the event id is still saved.
    o.deliver({settings}, 7);
    EXPECT_TRUE(o.f.announced().isEmpty());
    EXPECT_EQ(o.f.rootState(o.id)->eventID, 7);

    // Ignores only: the rules are applied without a walk, the folder announced once.
    o.f.write(o.abs(settings), "ignore = [\"drafts\"]\n");
    o.deliver({settings}, 8);
    EXPECT_EQ(o.f.announced(), QStringList{o.id});
    // The draft leaves the index through the new rule alone; its file is still on disk.
    EXPECT_EQ(o.f.paths(o.id), QStringList{QStringLiteral("notes.md")});

    // Task formats: a full walk re-parsing every file, announced by the walk and at the end.
    o.f.write(o.abs(settings), "ignore = [\"drafts\"]\n[[tasks]]\nglob = \"todo/*.md\"\n");
    // The ignore line stays the same, so the task format is the only difference from the settings
    // read before.
    o.deliver({settings}, 9);
    EXPECT_EQ(o.f.announced(), (QStringList{o.id, o.id}));

    // A batch asking for a full scan walks without looking at the settings file.
    o.f.write(o.abs(QStringLiteral("more.md")), "- [ ] more\n");
    // The batch names only the settings file, so more.md can be found only by walking the folder.
    o.deliver({settings}, 10, true);
    EXPECT_EQ(o.f.announced(), (QStringList{o.id, o.id}));
    EXPECT_EQ(o.f.paths(o.id),
              (QStringList{QStringLiteral("more.md"), QStringLiteral("notes.md")}));
    EXPECT_EQ(o.f.rootState(o.id)->eventID, 10);
}

TEST(ServiceChanges, ChangedFilesAreReadAndWritesSaveNoState)
{
    OneFolder o;
    const auto before = o.f.rootState(o.id);
    o.f.write(o.abs(QStringLiteral("new.md")), "- [ ] new\n");
    o.deliver({QStringLiteral("new.md")});
    EXPECT_EQ(o.f.announced(), QStringList{o.id});
    // The file was indexed and announced, yet the state is untouched because the batch carried no
    // event id.
    EXPECT_EQ(o.f.rootState(o.id), before);
    // The same content again changes nothing and announces nothing.
    o.deliver({QStringLiteral("new.md")}, 12);
    EXPECT_TRUE(o.f.announced().isEmpty());
    EXPECT_EQ(o.f.rootState(o.id)->eventID, 12);
}

TEST(ServiceChanges, AFolderAddedInsideAnOpenOneTakesItsFilesAndGivesThemBack)
{
    ServiceFixture f;
    const QString outer = f.folder(QStringLiteral("outer"));
    f.write(outer + QStringLiteral("/top.md"), "top\n");
    f.write(outer + QStringLiteral("/inner/in.md"), "in\n");
    f.make(false);
    const QString o = f.addRoot(outer);
    EXPECT_EQ(f.paths(o), (QStringList{QStringLiteral("inner/in.md"), QStringLiteral("top.md")}));
    f.announced();

    const QString i = f.addRoot(outer + QStringLiteral("/inner"));
    // Both folders are announced: the inner one is new, and the outer one has lost in.md to it.
    EXPECT_EQ(f.announced(), (QStringList{i, o}));
    EXPECT_EQ(f.paths(o), QStringList{QStringLiteral("top.md")});
    EXPECT_EQ(f.paths(i), QStringList{QStringLiteral("in.md")});
    // The outer folder has an event id saved after giving up its file, although no batch was
    // delivered.
    EXPECT_TRUE(f.rootState(o)->eventID.has_value());

    ASSERT_TRUE(ServiceFixture::result(f.service().removeRoot(i)).has_value());
    EXPECT_EQ(f.announced(), (QStringList{i, o}));
    // Once the inner folder is removed, its file belongs to the outer one again, under a path
    // relative to the outer root.
    EXPECT_EQ(f.paths(o), (QStringList{QStringLiteral("inner/in.md"), QStringLiteral("top.md")}));
    EXPECT_EQ(f.paths(i), QStringList{});
}

TEST(ServiceChanges, AFolderAroundAnOpenOneWalksOnlyItself)
{
    ServiceFixture f;
    const QString outer = f.folder(QStringLiteral("outer"));
    f.write(outer + QStringLiteral("/top.md"), "top\n");
    f.write(outer + QStringLiteral("/inner/in.md"), "in\n");
    f.make(false);
    const QString i = f.addRoot(outer + QStringLiteral("/inner"));
    f.announced();
    const QString o = f.addRoot(outer);
    // The inner folder keeps its file and its rows do not change, so only the new outer folder is
    // announced.
    EXPECT_EQ(f.announced(), QStringList{o});
    EXPECT_EQ(f.paths(o), QStringList{QStringLiteral("top.md")});
    EXPECT_EQ(f.paths(i), QStringList{QStringLiteral("in.md")});
}

// The watcher follows the settings file: once a folder is no longer ignored, files made in it
// later are indexed too.
TEST(ServiceChanges, AFolderNoLongerIgnoredIsWatched)
{
    ServiceFixture f;
    const QString root = f.folder(QStringLiteral("one"));
    f.write(root + QStringLiteral("/.quorlen.toml"), "ignore = [\"drafts\"]\n");
    f.write(root + QStringLiteral("/notes.md"), "- [ ] a task #todo\n");
    f.write(root + QStringLiteral("/drafts/x.md"), "- [ ] draft\n");
    f.make(true);
    const QString id = f.addRoot(root);
    ASSERT_EQ(f.paths(id), QStringList{QStringLiteral("notes.md")});
    // Waits for at most three announcements, since the one that brings the file need not be the
    // first. The index is checked before each wait, so a file already there costs no waiting.
    const auto indexed = [&](const QString& path) {
        for (int wait = 0; wait < 3 && !f.paths(id).contains(path); ++wait)
            f.waitForAnnouncement(id);
        return f.paths(id).contains(path);
    };

    f.write(root + QStringLiteral("/.quorlen.toml"), "ignore = []\n");
    // This file was there all along, so the settings change itself must bring it in. The test
    // stops here if it does not, because the next step relies on the new rules being in force.
    ASSERT_TRUE(indexed(QStringLiteral("drafts/x.md")));
    // Written only after the new rules are in force, so it is the watcher that has to notice it
    // inside drafts.
    f.write(root + QStringLiteral("/drafts/later.md"), "- [ ] later\n");
    EXPECT_TRUE(indexed(QStringLiteral("drafts/later.md")));
}
