/*
 * These tests drive an IndexService over real folders and files, and wait for each answer through
 * the static helpers of ServiceFixture. The fixture also collects the ids of the folders the
 * service announces. Reading that list empties it, so a test calls announced() once to drop what
 * came before and again to see what a later step caused. State is checked from several sides: the
 * indexed paths, the files on disk, the saved root state and the trace lines of start(). Some
 * tests edit the database directly to reach a state that the service calls alone would not give.
 */
#include "Mutations/Mutation.h"
#include "ServiceTestSupport.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>
#include <stdexcept>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::test;

namespace {

const QByteArray kOpenTask = "# Notes\n\n- [ ] write the report #todo\n";

}  // namespace

// The whole life of two folders: added and walked, a change from outside, a write through the
// service, a stop that saves state, and a second start that finds nothing changed.
TEST(IndexService, TwoFoldersFromAddingToReopening)
{
    ServiceFixture f;
    const QString one = f.folder(QStringLiteral("one"));
    const QString two = f.folder(QStringLiteral("two"));
    f.write(one + QStringLiteral("/notes.md"), kOpenTask);
    f.write(two + QStringLiteral("/todo.md"), "- [ ] call back\n");
    IndexService& service = f.make();
    EXPECT_EQ(ServiceFixture::result(service.launch()), (IndexService::Launch{0, false}));

    const QString a = f.addRoot(one);
    const QString b = f.addRoot(two);
    // Compared as a list, so the order of adding counts. The read also empties the list, which
    // lets the check after the repeated add show that it announced nothing.
    EXPECT_EQ(f.announced(), (QStringList{a, b}));
    EXPECT_EQ(f.paths(a), QStringList{QStringLiteral("notes.md")});
    EXPECT_EQ(f.paths(b), QStringList{QStringLiteral("todo.md")});
    // The same folder under another form of its path is the same grant.
    EXPECT_EQ(f.addRoot(one + QStringLiteral("/")), a);
    EXPECT_TRUE(f.announced().isEmpty());

    // A file written from outside reaches the index after the watcher's latency.
    f.write(one + QStringLiteral("/later.md"), "- [ ] new one\n");
    ASSERT_TRUE(f.waitForAnnouncement(a));
    // Paths come back sorted by name and not in the order of indexing: later.md was added last but
    // stands first.
    EXPECT_EQ(f.paths(a), (QStringList{QStringLiteral("later.md"), QStringLiteral("notes.md")}));

    // A write through the service is indexed and announced before its receipt comes back.
    auto receipt = ServiceFixture::result(service.perform(
        QStringLiteral("Complete"), FileChange(RootPath{a, QStringLiteral("notes.md")},
                                               FileChange::ItemOnLine{2, Mutation::complete()})));
    ASSERT_TRUE(receipt.has_value());
    // The watcher is running in this test, so the check asks only that the folder is among those
    // announced and leaves room for further entries.
    EXPECT_TRUE(f.announced().contains(a));
    QFile written(one + QStringLiteral("/notes.md"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("- [x] write the report"));

    // Stopping saves each folder's state with an event id.
    ServiceFixture::finish(service.stop());
    // The state is read only after stop() has finished, because stopping is what saves it.
    for (const QString& id : {a, b}) {
        const auto state = f.rootState(id);
        ASSERT_TRUE(state.has_value()) << id.toStdString();
        EXPECT_TRUE(state->eventID.has_value());
        EXPECT_TRUE(state->configHash.has_value());
    }
    // A stopped service still answers calls; it just has no open folders.
    EXPECT_TRUE(ServiceFixture::result(service.openRoots()).isEmpty());
    // Drops whatever is left from the first service, so that the empty list expected after the
    // second start speaks for that start alone.
    f.announced();

    // A new service on the same database reopens both and, after its walk, finds nothing new.
    IndexService& again = f.make();
    EXPECT_EQ(ServiceFixture::result(again.launch()), (IndexService::Launch{2, true}));
    QStringList trace;
    auto started = ServiceFixture::result(again.start(
        std::chrono::milliseconds(0), [&trace](const QString& line) { trace << line; }));
    ASSERT_TRUE(started.has_value());
    QStringList both{a, b};
    // openRoots() answers in sorted order, while a and b are in the order of adding, so the
    // expected ids have to be sorted as well.
    both.sort();
    EXPECT_EQ(ServiceFixture::result(again.openRoots()), both);
    EXPECT_TRUE(f.announced().isEmpty());
    EXPECT_EQ(trace.first(), QStringLiteral("grants resolved: 2 of 2"));
    EXPECT_TRUE(trace.join(u'\n').contains(QStringLiteral("one: saved state kept")));
    EXPECT_FALSE(again.progress().currentOpening().has_value());
    EXPECT_EQ(f.paths(a), (QStringList{QStringLiteral("later.md"), QStringLiteral("notes.md")}));
}

TEST(IndexService, AFirstOpeningWalksAndTracesWhy)
{
    ServiceFixture f;
    const QString one = f.folder(QStringLiteral("one"));
    f.write(one + QStringLiteral("/notes.md"), kOpenTask);
    IndexService& service = f.make(false);
    const QString a = f.addRoot(one);
    // The stop has to come before the update: it saves an event id itself and would write over a
    // zero set earlier.
    ServiceFixture::finish(service.stop());
    // A saved state without an event id walks again with every file re-parsed.
    f.execute(QStringLiteral("UPDATE rootState SET eventID = 0"));
    QStringList trace;
    auto started = ServiceFixture::result(service.start(
        std::chrono::milliseconds(0), [&trace](const QString& line) { trace << line; }));
    ASSERT_TRUE(started.has_value());
    EXPECT_TRUE(trace.join(u'\n').contains(QStringLiteral("one: walked (no saved event)")))
        << trace.join(u'\n').toStdString();
    EXPECT_TRUE(f.announced().contains(a));
}

TEST(IndexService, WritesThatAreRefusedAnnounceNothing)
{
    ServiceFixture f;
    const QString one = f.folder(QStringLiteral("one"));
    f.write(one + QStringLiteral("/notes.md"), kOpenTask);
    IndexService& service = f.make(false);
    const QString a = f.addRoot(one);
    // Takes away the announcement made by addRoot, so the empty list checked after the two
    // refusals covers just those.
    f.announced();

    auto empty =
        ServiceFixture::result(service.perform(QStringLiteral("None"), std::vector<FileChange>{}));
    ASSERT_FALSE(empty.has_value());
    EXPECT_EQ(empty.error().kind, WriteRefusal::Kind::failed);
    EXPECT_EQ(empty.error().message, QStringLiteral("Nothing to write."));
    EXPECT_FALSE(empty.error().file.has_value());

    // No folder with the id "gone" was added, so the write is refused for its root, before the
    // path or the line could matter.
    auto elsewhere = ServiceFixture::result(
        service.perform(QStringLiteral("Complete"),
                        FileChange(RootPath{QStringLiteral("gone"), QStringLiteral("a.md")},
                                   FileChange::ItemOnLine{0, Mutation::complete()})));
    ASSERT_FALSE(elsewhere.has_value());
    EXPECT_EQ(elsewhere.error().kind, WriteRefusal::Kind::rootUnavailable);
    EXPECT_TRUE(f.announced().isEmpty());

    // Two writes have been refused by now, so this also shows that a refused write leaves no entry
    // to undo.
    auto nothing = ServiceFixture::result(service.undoLast());
    ASSERT_FALSE(nothing.has_value());
    EXPECT_EQ(nothing.error().kind, WriteRefusal::Kind::nothingToUndo);

    // Undo takes the last write back and re-reads the file.
    ASSERT_TRUE(ServiceFixture::result(
                    service.perform(QStringLiteral("Complete"),
                                    FileChange(RootPath{a, QStringLiteral("notes.md")},
                                               FileChange::ItemOnLine{2, Mutation::complete()})))
                    .has_value());
    // Without this read the announcement of the write would still be in the list, and the exact
    // comparison after the undo would fail.
    f.announced();
    ASSERT_TRUE(ServiceFixture::result(service.undoLast()).has_value());
    EXPECT_EQ(f.announced(), QStringList{a});
    QFile file(one + QStringLiteral("/notes.md"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The whole content is compared, so the undo must restore every byte and not only the
    // checkbox.
    EXPECT_EQ(file.readAll(), kOpenTask);
}

TEST(IndexService, PathsLeaveOutEvictedFiles)
{
    ServiceFixture f;
    const QString one = f.folder(QStringLiteral("one"));
    f.write(one + QStringLiteral("/b.md"), "b\n");
    f.write(one + QStringLiteral("/a.md"), "a\n");
    IndexService& service = f.make(false);
    const QString a = f.addRoot(one);
    EXPECT_EQ(f.paths(a), (QStringList{QStringLiteral("a.md"), QStringLiteral("b.md")}));
    // Only the flag in the database changes and a.md stays on disk, so its absence below comes
    // from the flag.
    f.execute(QStringLiteral("UPDATE file SET evicted = 1 WHERE path = 'a.md'"));
    EXPECT_EQ(f.paths(a), QStringList{QStringLiteral("b.md")});
    // An unknown root id gives an empty list.
    EXPECT_EQ(f.paths(QStringLiteral("nothing")), QStringList{});
    (void)service;
}

TEST(IndexService, RemovingAnUnknownRootAnnouncesItAndWalksNothing)
{
    ServiceFixture f;
    IndexService& service = f.make(false);
    // Removing an id that was never added counts as success, so a caller need not check for it
    // first.
    ASSERT_TRUE(ServiceFixture::result(service.removeRoot(QStringLiteral("X"))).has_value());
    EXPECT_EQ(f.announced(), QStringList{QStringLiteral("X")});
}

TEST(IndexService, StartWithNoGrantsStillFinishesItsSteps)
{
    ServiceFixture f;
    IndexService& service = f.make(false);
    QStringList trace;
    ASSERT_TRUE(
        ServiceFixture::result(service.start(std::chrono::milliseconds(0),
                                             [&trace](const QString& line) { trace << line; }))
            .has_value());
    // An assertion that ends the test, because the lines below index the trace up to 2.
    ASSERT_EQ(trace.size(), 3);
    EXPECT_EQ(trace[0], QStringLiteral("grants resolved: 0 of 0"));
    EXPECT_TRUE(trace[1].startsWith(QStringLiteral("changelogs read again in ")));
    EXPECT_TRUE(trace[2].startsWith(QStringLiteral("interrupted writes recovered in ")));
    EXPECT_FALSE(service.progress().currentOpening().has_value());
    ServiceFixture::finish(service.stop());
}

TEST(IndexService, AHoldIsSpreadOverTheFolders)
{
    ServiceFixture f;
    const QString one = f.folder(QStringLiteral("one"));
    const QString two = f.folder(QStringLiteral("two"));
    const QString three = f.folder(QStringLiteral("three"));
    IndexService& service = f.make(false);
    for (const QString& folder : {one, two, three}) f.addRoot(folder);
    ServiceFixture::finish(service.stop());
    // Not waited for here: the start can finish only after the loop below has fired its timers, so
    // waiting now would block the test.
    auto started = service.start(std::chrono::seconds(3));
    int fired = 0;
    // Both limits keep a failure from hanging the test: 10000 rounds if no timer ever appears, ten
    // firings if they never stop.
    for (int round = 0; round < 10000 && !started.isFinished() && fired < 10; ++round) {
        // Each folder waits its share of the hold before it opens.
        ServiceFixture::result(service.openRoots());
        if (f.timer.pending().empty()) continue;
        // A hold of 3 seconds over 3 folders gives 1 second each. Exactly one timer is pending at
        // a time, so the folders wait one after another.
        EXPECT_EQ(f.timer.pending(),
                  std::vector<std::chrono::milliseconds>{std::chrono::seconds(1)});
        f.timer.fireNext();
        ++fired;
    }
    EXPECT_EQ(fired, 3);
    ASSERT_TRUE(ServiceFixture::result(started).has_value());
    EXPECT_EQ(ServiceFixture::result(service.openRoots()).size(), 3);
}

// A name that is not valid UTF-8 reads as the replacement character, which a real file may
// also be named; the folder is added all the same, with the file that can be found by its name.
TEST(IndexService, ANameThatIsNotTextNeverStopsAFolderFromBeingAdded)
{
    ServiceFixture f;
    const QString root = f.folder(QStringLiteral("odd"));
    const QByteArray base = QFile::encodeName(root);
    // The first name holds the byte FF, which UTF-8 never allows; the second holds EF BF BD, the
    // valid encoding of U+FFFD. Both read as the same text, though they are two files on disk.
    for (const QByteArray& name : {QByteArray("bad\xff.md"), QByteArray("bad\xef\xbf\xbd.md")}) {
        // Opened with raw bytes, since a QString could not carry the invalid name. O_EXCL fails if
        // the name exists already, which proves that the two names make separate files.
        const int fd = ::open((base + '/' + name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, kOpenTask.constData(), size_t(kOpenTask.size())), kOpenTask.size());
        ::close(fd);
    }
    f.write(root + QStringLiteral("/good.md"), kOpenTask);
    f.make(false);
    const QString id = f.addRoot(root);
    ASSERT_FALSE(id.isEmpty());
    // Three files are on disk but two paths are expected, because both odd names read as one.
    EXPECT_EQ(f.paths(id),
              (QStringList{QStringLiteral("bad\uFFFD.md"), QStringLiteral("good.md")}));
}

TEST(IndexService, NewGrantsTakeTheNextPositions)
{
    ServiceFixture f;
    IndexService& service = f.make(false);
    for (const char* name : {"one", "two", "three"}) f.addRoot(f.folder(QString::fromUtf8(name)));
    auto grants = ServiceFixture::result(service.withStore([](Store& store) {
        std::vector<qint64> positions;
        // A failed read becomes an empty list here, which then fails the comparison with {0, 1, 2}
        // below.
        for (const GrantRecord& grant : store.grants().value_or(std::vector<GrantRecord>{}))
            positions.push_back(grant.position);
        return positions;
    }));
    ASSERT_TRUE(grants.has_value());
    EXPECT_EQ(*grants, (std::vector<qint64>{0, 1, 2}));
}

// A call that throws answers with the service's error instead of ending the process, and the
// service goes on serving the calls after it.
TEST(IndexService, AnExceptionInACallIsAnsweredAsAServiceError)
{
    ServiceFixture f;
    IndexService& service = f.make(false);
    // The lambda needs its int return type spelled out, as a body that only throws would be
    // deduced as void. The next call covers that void form.
    const auto thrown = ServiceFixture::result(
        service.withStore([](Store&) -> int { throw std::runtime_error("disk on fire"); }));
    ASSERT_FALSE(thrown.has_value());
    EXPECT_EQ(thrown.error().description, QStringLiteral("The index service failed: disk on fire"));

    // An int is not a std::exception and has no what() text, so the answer carries a fixed wording
    // in its place.
    const auto unknown = ServiceFixture::result(service.withStore([](Store&) { throw 42; }));
    ASSERT_FALSE(unknown.has_value());
    EXPECT_EQ(unknown.error().description,
              QStringLiteral("The index service failed: unknown exception"));

    // This answer after two failed calls shows that the service still works; the count is 0
    // because no folder was added.
    EXPECT_EQ(ServiceFixture::result(service.launch()), (IndexService::Launch{0, false}));
}
