// The welcome's gathering of folders, and what Scan Folders hands on and keeps.
#include "WelcomeFixture.h"

#include <QMimeData>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace quorlen::welcome {
namespace {

using WelcomeFlowTest = WelcomeFixture;

// Plain path strings compare directly with the lists the tests write out.
QStringList paths(const QList<QUrl>& urls)
{
    QStringList out;
    for (const QUrl& url : urls) out << url.toLocalFile();
    return out;
}

TEST_F(WelcomeFlowTest, AddKeepsEachFolderOnceInTheOrderGivenAndPassesOverFiles)
{
    const QString a = folder("a"), b = folder("b");
    QFile file(watched.filePath("note.md"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    struct Case {
        const char* name;
        QStringList given;
        QStringList kept;
    };
    // The paths are compared after their dot parts are cleaned away: b + "/../a" comes out as a.
    // What is kept has to be a folder on disk, so the note and the missing path both drop out
    // without disturbing the order of the others.
    const Case cases[] = {
        {"the same folder twice", {a, a}, {a}},
        {"once with a dot part", {a, a + "/."}, {a}},
        {"once with a dot-dot part", {a, b + "/../a"}, {a}},
        {"two folders and a file, in drop order", {b, watched.filePath("note.md"), a}, {b, a}},
        {"a path that is not there", {watched.filePath("gone")}, {}},
    };
    for (const Case& c : cases) {
        // Each case gets its own flow, or a folder from an earlier case would count as a repeat.
        // It needs no dialog, since add never opens one here.
        WelcomeFlow fresh({});
        QList<QUrl> urls;
        for (const QString& path : c.given) urls << QUrl::fromLocalFile(path);
        fresh.add(urls);
        EXPECT_EQ(paths(fresh.folders()), c.kept) << c.name;
    }
}

TEST_F(WelcomeFlowTest, AFolderReachedThroughALinkIsKeptAsGivenAndNotResolved)
{
    // A home folder that is itself a link, as on systems that move /home.
    const QString real = folder("real-home");
    const QString link = watched.filePath("home");
    ASSERT_TRUE(QFile::link(real, link));
    QDir().mkpath(real + "/projects");
    // Both URLs go through the link and differ only by the "/./" part, so they end up as one entry
    // that still has the link in it.
    flow->add({QUrl::fromLocalFile(link + "/projects"), QUrl::fromLocalFile(link + "/./projects")});
    EXPECT_EQ(paths(flow->folders()), QStringList{link + "/projects"});
    // The target's own path names another folder: nothing resolves links to compare.
    flow->add({QUrl::fromLocalFile(real + "/projects")});
    // The same directory on disk is now listed under two paths.
    EXPECT_EQ(flow->folders().size(), 2);
}

TEST_F(WelcomeFlowTest, ADropCarriesItsFoldersAndTheDialogAsksFromHome)
{
    const QString a = folder("a"), b = folder("b");
    QMimeData drop;
    // The web address between the two folders must be passed over without ending the list.
    drop.setUrls(
        {QUrl::fromLocalFile(a), QUrl(u"https://example.com/x"_s), QUrl::fromLocalFile(b)});
    flow->add(WelcomeFlow::dropped(drop));
    EXPECT_EQ(paths(flow->folders()), (QStringList{a, b}));

    // The fixture hands this answer over inside chooseFolders, so the new folder is in the list
    // when the call returns.
    answer = FolderChooser::Answer{{QUrl::fromLocalFile(folder("c"))}, {}};
    flow->chooseFolders();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].prompt, "Choose");
    EXPECT_EQ(asked[0].message, "Choose the folders you work in.");
    EXPECT_EQ(asked[0].start, QDir::homePath());
    EXPECT_EQ(flow->folders().size(), 3);
    // The second dialog is cancelled, and the three folders stay as they are.
    answer.reset();
    flow->chooseFolders();
    EXPECT_EQ(flow->folders().size(), 3);
}

TEST_F(WelcomeFlowTest, SettersTellOnlyOfRealChanges)
{
    QSignalSpy step(flow.get(), &WelcomeFlow::stepChanged);
    QSignalSpy folders(flow.get(), &WelcomeFlow::foldersChanged);
    // The flow already stands on this step, so there is no signal; the first change to count gives
    // one and its repeat none, which makes one in all.
    flow->setStep(WelcomeFlow::Step::folders);
    flow->setStep(WelcomeFlow::Step::count);
    flow->setStep(WelcomeFlow::Step::count);
    flow->remove(QUrl::fromLocalFile("/nowhere"));
    EXPECT_EQ(step.count(), 1);
    EXPECT_EQ(folders.count(), 0);
    EXPECT_EQ(WelcomeFlow::toRaw(WelcomeFlow::Step::defaults), "defaults");
    EXPECT_EQ(WelcomeFlow::stepFromRaw(u"key"), WelcomeFlow::Step::key);
}

TEST_F(WelcomeFlowTest, TheTourFolderSurvivesBackAndASecondScan)
{
    // Started without watched folders, so both a and b really have to be added.
    start();
    const QString a = folder("a"), b = folder("b");
    flow->add({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
    flow->scanFolders(*library);
    EXPECT_EQ(flow->step(), WelcomeFlow::Step::count);
    ASSERT_TRUE(flow->tourFolder());
    EXPECT_EQ(flow->tourFolder()->toLocalFile(), a);
    // The engine's calls are checked only once no folder is left waiting to be added.
    support::settle([this] { return library->adding().isEmpty(); });
    EXPECT_TRUE(engine->calls.contains("addRoot " + a));
    EXPECT_TRUE(engine->calls.contains("addRoot " + b));

    // Back, the first folder taken out of the list, and Scan Folders again.
    flow->setStep(WelcomeFlow::Step::defaults);
    flow->remove(QUrl::fromLocalFile(a));
    flow->scanFolders(*library);
    // b is now first in the list, but the folder picked by the first scan stays.
    EXPECT_EQ(flow->tourFolder()->toLocalFile(), a);
}

}  // namespace
}  // namespace quorlen::welcome
