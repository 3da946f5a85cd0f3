/*
 * Checks the writer that publishes the current focus as a small JSON file. The writer watches the
 * tasks controller, waits a settling time after a change, and writes off the interface thread;
 * seed() first reads what an earlier run left, so an unchanged focus is not written again. The
 * fixture supplies a stepped clock and timers, so tests move time by hand and wait for idle()
 * before they read the file. The later tests check the file's place, what each kind of focus
 * publishes, and the encoded bytes against Python's JSON.
 */
#include "../Model/DiskRecord.h"
#include "../Panel/SteppedTimers.h"
#include "../Tasks/ListFixture.h"

#include "Model/LibraryPaths.h"
#include "Today/FocusFileWriter.h"

#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

#include <chrono>

using namespace quorlen;
using namespace quorlen::support;
using namespace std::chrono_literals;

namespace {

// Gives the text "missing" for a file that cannot be opened, so a comparison fails with a readable
// value and an absent file differs from an empty one.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
}

// A project "app" at the top of watched folder "a", whose TODO.md holds the focus on line 12.
class FocusFileTest : public ControllerTest {
protected:
    FocusFileTest()
    {
        clock.set(QDateTime(QDate(2025, 3, 4), QTime(9, 15), Qt::UTC));
        QDir(data.path()).mkpath("a");
        RootInfo root;
        root.id = "a";
        root.url = QUrl::fromLocalFile(data.filePath("a"));
        roots.push_back(root);
        projects = {project("a", "app", "app", {Project::Signal::git})};
        items = {line("a", "app/TODO.md", 10, "tidy up", "app"),
                 line("a", "app/TODO.md", 11, "ship  the   beta #focus #p1", "app")};
        fill = [this](IndexSnapshot& snapshot) { snapshot.setItems(items); };
        url = data.filePath("support/Quorlen/focus.json");
    }

    // The new writer is built before the assignment destroys the old one. A reference from an
    // earlier call is invalid from then on.
    FocusFileWriter& writer()
    {
        made = std::make_unique<FocusFileWriter>(FocusFileWriter::Parts{
            url, clock, timers, [this](const QString& line) { logged << line; }});
        return *made;
    }

    // The library must have a snapshot before the test goes on, because the focus cannot be worked
    // out without one.
    void open()
    {
        startLibrary();
        settle([this] { return library->snapshot() != nullptr; });
        drain();
    }

    void refresh()
    {
        // The count is read before the announcement, so a refresh that finishes quickly is still
        // seen as new.
        const qint64 before = library->refreshes();
        engine->announce("a");
        settle([&] { return library->refreshes() > before; });
    }

    QByteArray expected(const QString& at) const
    {
        const QString folder = data.filePath("a/app");
        // Both values go into one arg() call, which replaces the places in a single pass; a
        // percent sign in the folder's path is then not taken for another place. The keys are in
        // sorted order.
        return QStringLiteral(
                   "{\"at\":\"%1\",\"focus\":{\"file\":\"%2/TODO.md\",\"folder\":\"%2\","
                   "\"line\":12,\"project\":\"app\",\"title\":\"ship the beta\"}}")
            .arg(at, folder)
            .toUtf8();
    }

    std::vector<IndexedItem> items;
    QString url;
    SteppedTimers timers;
    QStringList logged;
    // Declared last and so destroyed first, while the timers and the log that the writer was given
    // still exist.
    std::unique_ptr<FocusFileWriter> made;
};

TEST_F(FocusFileTest, WritesTheFocusOnceTheSnapshotArrivesAndARelaunchLeavesItAlone)
{
    TasksController& tasks = make();
    FocusFileWriter& first = writer();
    first.watch(tasks);
    EXPECT_FALSE(QFile::exists(url));  // no snapshot yet: the focus is unknown

    open();
    // The arriving snapshot starts the settling timer; the write follows once that time has been
    // stepped through.
    EXPECT_EQ(timers.waiting(), 1);
    timers.advance(FocusFileWriter::settle);
    settle([&] { return first.idle(); });
    EXPECT_EQ(contents(url), expected("2025-03-04T09:15:00Z"));
    const QDateTime modified = QFileInfo(url).lastModified();

    // A relaunch with the same focus keeps the file and its "at".
    clock.advance(3600);
    // This replaces the first writer, so what the second one knows of the file can only come from
    // seed().
    FocusFileWriter& second = writer();
    second.seed();
    settle([&] { return second.idle(); });
    // The seed must have filled this in before watch(), or the unchanged focus would look like a
    // new one and move "at" an hour on.
    ASSERT_TRUE(second.written);
    second.watch(tasks);
    timers.advance(1s);
    settle([&] { return second.idle(); });
    EXPECT_EQ(contents(url), expected("2025-03-04T09:15:00Z"));
    EXPECT_EQ(QFileInfo(url).lastModified(), modified);
    EXPECT_TRUE(logged.isEmpty());
}

TEST_F(FocusFileTest, ABurstOfChangesWritesOnceAndNoFocusLeavesOnlyTheMoment)
{
    TasksController& tasks = make();
    open();
    FocusFileWriter& focus = writer();
    focus.watch(tasks);
    // No timer is stepped here: with a snapshot already present, watch() leads to the first write
    // without the settling wait.
    settle([&] { return focus.idle(); });
    ASSERT_EQ(contents(url), expected("2025-03-04T09:15:00Z"));

    // The focus ends, and two more changes follow within the settling time.
    items.pop_back();
    clock.advance(60);
    refresh();
    // From here 100, 100 and 50 ms are stepped. The two further changes fall at 100 and 200 ms and
    // add no second timer, and the one write follows once 250 ms have passed since the refresh.
    EXPECT_EQ(timers.waiting(), 1);
    timers.advance(100ms);
    emit tasks.listInputsChanged();
    timers.advance(100ms);
    emit tasks.listInputsChanged();
    EXPECT_EQ(timers.waiting(), 1);
    EXPECT_EQ(contents(url), expected("2025-03-04T09:15:00Z"));

    timers.advance(50ms);
    settle([&] { return focus.idle(); });
    // The clock moved 60 seconds on from 09:15, so "at" names the moment the focus ended, and the
    // "focus" key is left out altogether.
    EXPECT_EQ(contents(url), "{\"at\":\"2025-03-04T09:16:00Z\"}");
    EXPECT_EQ(timers.waiting(), 0);

    // Other changes with the focus unchanged write nothing.
    clock.advance(60);
    emit tasks.listInputsChanged();
    timers.advance(FocusFileWriter::settle);
    settle([&] { return focus.idle(); });
    // The clock now stands at 09:17, so an extra write would show in "at".
    EXPECT_EQ(contents(url), "{\"at\":\"2025-03-04T09:16:00Z\"}");
}

TEST_F(FocusFileTest, AnUnwritableFolderLogsOneLineAndTheNextChangeTriesAgain)
{
    // A file where the folder should be: the folder cannot be made.
    QDir(data.path()).mkpath("support");
    QFile blocker(data.filePath("support/Quorlen"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    TasksController& tasks = make();
    open();
    FocusFileWriter& focus = writer();
    focus.watch(tasks);
    settle([&] { return focus.idle(); });
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged.front().startsWith("Focus file: ")) << logged.front().toStdString();
    // A failed write does not count as written. The same focus is therefore still due when the
    // next change comes.
    EXPECT_FALSE(focus.written);

    ASSERT_TRUE(QFile::remove(data.filePath("support/Quorlen")));
    // The focus itself has not changed; the signal alone is enough to make the writer try again.
    emit tasks.listInputsChanged();
    timers.advance(FocusFileWriter::settle);
    settle([&] { return focus.idle(); });
    EXPECT_EQ(contents(url), expected("2025-03-04T09:15:00Z"));
    EXPECT_EQ(logged.size(), 1);
    // Nothing but the file is left in its folder.
    EXPECT_EQ(QDir(data.filePath("support/Quorlen")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"focus.json"});
}

// The file is read and written off the interface thread, one access after another: the focus
// waits for the seed, the last write asked for is the one on disk, and a writer that goes
// (as at quit) first makes the writes still on their way.
TEST_F(FocusFileTest, ReadsAndWritesKeepTheirOrderOffTheInterfaceThreadAndQuitWaitsForThem)
{
    TasksController& tasks = make();
    open();
    DiskRecord record;
    {
        // The braces end only the reference. The writer itself lives on in the fixture's member
        // until writer() is called again.
        FocusFileWriter& first = writer();
        first.watch(tasks);
        settle([&] { return first.idle(); });
    }
    ASSERT_EQ(contents(url), expected("2025-03-04T09:15:00Z"));
    const QDateTime modified = QFileInfo(url).lastModified();

    // A relaunch whose focus is worked out while the seed is still being read waits for it, and
    // with the same focus writes nothing.
    clock.advance(3600);
    record.hold("focus.json");
    FocusFileWriter& second = writer();
    second.seed();
    // The read must have begun and be stopped at the hold before watch() runs; otherwise the seed
    // could finish first and the waiting would not be tested.
    ASSERT_TRUE(record.waitHeld());
    second.watch(tasks);
    EXPECT_FALSE(second.idle());
    record.release();
    settle([&] { return second.idle(); });
    EXPECT_EQ(contents(url), expected("2025-03-04T09:15:00Z"));
    EXPECT_EQ(QFileInfo(url).lastModified(), modified);
    // The one write is the first writer's, so the second has read the file and added nothing.
    EXPECT_EQ(record.count(Disk::Access::write, "focus.json"), 1);

    // Three writes asked for while the first is held: the last is on disk once the writer is
    // gone, without waiting for any answer.
    record.hold("focus.json");
    const auto at = [](int minute) {
        return QDateTime(QDate(2025, 3, 4), QTime(10, minute), Qt::UTC);
    };
    second.write(FocusFile(at(1), std::nullopt));
    ASSERT_TRUE(record.waitHeld());
    second.write(FocusFile(at(2), std::nullopt));
    second.write(FocusFile(at(3), std::nullopt));
    record.release();
    // Destroying the writer has to finish the queued writes, since the file is read on the next
    // line with no wait between. The moments are 10:01, 10:02 and 10:03, and the last must win.
    made.reset();
    EXPECT_EQ(contents(url), "{\"at\":\"2025-03-04T10:03:00Z\"}");
    // One write from the first writer plus the three asked for here: none is skipped, even though
    // a newer one was already queued.
    EXPECT_EQ(record.count(Disk::Access::write, "focus.json"), 4);
    EXPECT_TRUE(record.onInterface().empty()) << described(record.onInterface());
    EXPECT_TRUE(logged.isEmpty());
}

TEST(FocusFilePlace, BesideTheIndexInTheDataFolderAndPrefixedUnderStore)
{
    QTemporaryDir home;
    // The variable belongs to the whole process, so it is put back as soon as the paths are worked
    // out and before any check can fail.
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    const LibraryPaths standard = LibraryPaths::standard();
    qputenv("XDG_DATA_HOME", saved);
    EXPECT_TRUE(standard.focusFile().startsWith(home.path() + "/"));
    EXPECT_EQ(QFileInfo(standard.focusFile()).absolutePath(),
              QFileInfo(standard.index()).absolutePath());

    const auto store = LibraryPaths::make("/data/Quorlen", {"quorlen", "--store"});
    EXPECT_EQ(store.index(), "/data/Quorlen/index.sqlite");
    // With the store option the focus file takes the index's base name as a prefix,
    // index.focus.json beside index.sqlite; without it the name is plain focus.json.
    EXPECT_EQ(store.focusFile(), "/data/Quorlen/index.focus.json");
    EXPECT_EQ(LibraryPaths::make("/data/Quorlen", {"quorlen"}).focusFile(),
              "/data/Quorlen/focus.json");
}

// What each kind of focus item publishes.
TEST(FocusFileFocus, EachKindOfFocusNamesItsFileFolderAndLine)
{
    IndexSnapshot snapshot;
    // The project is called "App" while its folder is "app", so the cases show that the name is
    // published and not the path.
    snapshot.setProjects({project("a", "app", "App", {Project::Signal::git})});
    // Stands in for the lookup of watched folders: root "a" lies at /w/a, another root has no
    // place. An empty path gives the folder itself without a trailing slash.
    const FocusFileWriter::Absolute absolute = [](const RootPath& place) {
        return place.root == "a"
                   ? std::optional<QString>("/w/a" +
                                            (place.path.isEmpty() ? QString() : "/" + place.path))
                   : std::nullopt;
    };
    // The line in these facts is already counted from one: 7 is published as 7, while the plain
    // task at index 4 is published as 5.
    const auto facts = [](std::optional<RootPath> next, std::optional<qint64> line) {
        FileFocusFacts made("Release notes", "App", 2, "write it", line);
        made.nextFile = std::move(next);
        return made;
    };
    IndexedItem file = line("a", "app/notes.md", 0, "notes", "app");
    file.fileFocus = facts(RootPath{"a", "app/TODO.md"}, 7);
    IndexedItem kept = line("a", "app/notes.md", 0, "notes", "app");
    kept.fileFocus = facts(std::nullopt, std::nullopt);
    IndexedItem wholeProject = line("a", "app", 0, "app", "app");
    wholeProject.fileFocus = facts(std::nullopt, std::nullopt);
    // The path is the project's folder and there is no next file, so the folder is published with
    // neither file nor line.
    wholeProject.fileFocus->files = 3;

    using Focus = FocusFile::Focus;
    const struct {
        const char* name;
        IndexedItem item;
        Focus focus;
    } cases[] = {
        {"task", line("a", "app/TODO.md", 4, "fix #bug  it #p1", "app"),
         Focus("fix it", "App", "/w/a/app", "/w/a/app/TODO.md", 5)},
        {"file with a next task", file,
         Focus("Release notes", "App", "/w/a/app", "/w/a/app/TODO.md", 7)},
        {"file kept as it is", kept,
         Focus("Release notes", "App", "/w/a/app", "/w/a/app/notes.md")},
        {"project with no next task", wholeProject, Focus("Release notes", "App", "/w/a/app")},
        {"outside any project", line("a", "inbox.md", 0, "call Sam"),
         Focus("call Sam", std::nullopt, std::nullopt, "/w/a/inbox.md", 1)},
        {"in a folder no longer watched", line("gone", "app/TODO.md", 2, "lost", "app"),
         Focus("lost")},
    };
    // The item under root "gone" has no absolute place, and its project is not in the snapshot, so
    // the title is all that remains.
    for (const auto& c : cases)
        EXPECT_EQ(FocusFileWriter::focusOf(c.item, snapshot, absolute), c.focus) << c.name;
}

// The file's bytes are what Python's json.dumps(sort_keys=True, separators=(",", ":"),
// ensure_ascii=False) makes of the same record, for random texts with control characters and
// characters outside ASCII.
TEST(FocusFileBytes, EqualPythonsCompactSortedJsonForRandomRecords)
{
    // The fixed seed gives the same 300 records on each run, so a failing record number can be
    // looked at again.
    QRandomGenerator random(49);
    // Makes 0 to 11 characters from five kinds. The third kind ends at 0xd09f, below the surrogate
    // range, so it adds no broken half of a pair; the fourth lies above 0xffff and takes two
    // UTF-16 units.
    const auto text = [&random] {
        QString made;
        const int length = random.bounded(12);
        for (int i = 0; i < length; ++i) {
            switch (random.bounded(5)) {
                case 0:
                    made += QChar(char16_t(random.bounded(0x20)));
                    break;
                case 1:
                    made += QChar(u"\"\\/ \x7f"[random.bounded(5)]);
                    break;
                case 2:
                    made += QChar(char16_t(0xa0 + random.bounded(0xd000)));
                    break;
                case 3:
                    made += QString::fromUcs4(
                        std::array{char32_t(0x1f300 + random.bounded(200))}.data(), 1);
                    break;
                default:
                    made += QChar(char16_t(u'a' + random.bounded(26)));
                    break;
            }
        }
        return made;
    };
    // Absent in one case of three. A present value may still be the empty text, which has to stay
    // distinct from an absent one.
    const auto maybe = [&random, &text] {
        return random.bounded(3) == 0 ? std::nullopt : std::optional<QString>(text());
    };
    // Hex keeps spaces and line breaks in the texts from splitting the input rows. An absent value
    // becomes "-", while an empty text becomes nothing between two spaces, which the script's
    // split on a single space keeps as an empty part.
    const auto hex = [](const std::optional<QString>& value) {
        return value ? value->toUtf8().toHex() : QByteArray("-");
    };

    QByteArray input;
    std::vector<QByteArray> ours;
    for (int i = 0; i < 300; ++i) {
        const QDateTime at = QDateTime::fromSecsSinceEpoch(random.bounded(4'000'000'000u), Qt::UTC);
        std::optional<FocusFile::Focus> focus;
        if (random.bounded(5) != 0) {
            std::optional<qint64> lineNumber;
            if (random.bounded(2)) lineNumber = random.bounded(1, 1'000'000);
            focus = FocusFile::Focus(text(), maybe(), maybe(), maybe(), lineNumber);
        }
        const auto bytes = FocusFile(at, focus).encoded();
        ASSERT_TRUE(bytes);
        ours.push_back(*bytes);
        input += hex(at.toString(Qt::ISODate)) + ' ';
        if (!focus) {
            input += "none\n";
            continue;
        }
        // Six fields after the moment's would break the script, which reads title, project,
        // folder, file and line by position; the order here and there must stay the same.
        input += hex(focus->title) + ' ' + hex(focus->project) + ' ' + hex(focus->folder) + ' ' +
                 hex(focus->file) + ' ' +
                 (focus->line ? QByteArray::number(*focus->line) : QByteArray("-")) + '\n';
    }

    QProcess python;
    python.start("python3", {"-c", R"(
import json, sys
def text(h):
    return None if h == "-" else bytes.fromhex(h).decode("utf-8")
for row in sys.stdin.read().splitlines():
    parts = row.split(" ")
    record = {"at": text(parts[0])}
    if parts[1] != "none":
        focus = {"title": text(parts[1])}
        for key, value in zip(("project", "folder", "file"), parts[2:5]):
            if value != "-":
                focus[key] = text(value)
        if parts[5] != "-":
            focus["line"] = int(parts[5])
        record["focus"] = focus
    out = json.dumps(record, sort_keys=True, separators=(",", ":"), ensure_ascii=False)
    sys.stdout.buffer.write(out.encode("utf-8").hex().encode() + b"\n")
)"});
    ASSERT_TRUE(python.waitForStarted());
    python.write(input);
    // The script reads its input to the end before it starts, so the channel must be closed or it
    // would wait until the timeout.
    python.closeWriteChannel();
    ASSERT_TRUE(python.waitForFinished(20000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QList<QByteArray> theirs = python.readAllStandardOutput().split('\n');
    // The output ends in a line break, so the split gives one extra empty entry; at least as many
    // rows as records is therefore the right bound.
    ASSERT_GE(theirs.size(), qsizetype(ours.size()));
    for (size_t i = 0; i < ours.size(); ++i)
        EXPECT_EQ(ours[i], QByteArray::fromHex(theirs[qsizetype(i)])) << "record " << i;
}

}  // namespace
