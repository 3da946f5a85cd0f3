/*
 * Drives HealthActions through a running engine over a real folder, checking both the returned
 * error and the bytes on disk. Files are written before startEngine(), actions are awaited, and an
 * empty result means success. One test turns a health flag into a task in a new file and finds it
 * again; the other updates the review date in a document's front-matter.
 */
#include "Projects/HealthActions.h"
#include "Projects/HealthTasks.h"

#include "../Tasks/EngineFixture.h"

#include "Snapshot/IndexSnapshot.h"

#include <QFile>

using namespace quorlen;
using namespace quorlen::support;
using namespace Qt::StringLiterals;

namespace {

class HealthActionsTest : public EngineControllerTest {
protected:
    void write(const QString& path, const QByteArray& text)
    {
        // QFile::open() does not create missing directories, so the parent path is made first.
        QDir(folder).mkpath(QFileInfo(folder + u'/' + path).path());
        QFile file(folder + u'/' + path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QByteArray read(const QString& path)
    {
        QFile file(folder + u'/' + path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    RootPath app() const { return RootPath{root, u"app"_s}; }
};

HealthFlag readmeFlag()
{
    HealthFlag flag;
    // The id is also part of the key under which the added task is remembered, so the lookup in
    // the test must use the same text.
    flag.id = u"setup:README"_s;
    flag.kind = HealthFlag::SetupFile{u"README"_s};
    flag.task = u"Write a README.md"_s;
    flag.names = u"README"_s;
    return flag;
}

}  // namespace

TEST_F(HealthActionsTest, AddsATaskCreatingTheFileAndRemembersIt)
{
    QDir(folder).mkpath(u"app/.git"_s);
    write(u"app/main.c"_s, "int main;\n");
    // The condition holds the test back until the snapshot lists app as a project.
    startEngine([&] { return library->snapshot()->project(app()).has_value(); });
    HealthActions actions(*controller);

    EXPECT_EQ(actions.newTasksFile(app()).file, (RootPath{root, u"app/TODO.md"_s}));
    EXPECT_FALSE(actions.newTasksFile(app()).exists);
    EXPECT_EQ(HealthActions::newTasksPath(RootPath{root, u""_s}, u"TODO.md"_s).path, u"TODO.md"_s);
    EXPECT_FALSE(actions.trackingTask(readmeFlag(), app()));

    EXPECT_EQ(await(actions.addHealthTask(readmeFlag(), app(), true)), std::nullopt);
    EXPECT_EQ(read(u"app/TODO.md"_s), "- [ ] Write a README.md #todo\n");
    EXPECT_TRUE(actions.newTasksFile(app()).exists);
    const auto remembered =
        HealthTasks::remembered(actions.stored(), HealthFlag::entryKey(app(), u"setup:README"_s));
    ASSERT_TRUE(remembered);
    EXPECT_EQ(remembered->file, (RootPath{root, u"app/TODO.md"_s}));
    // The remembered entry is there as soon as the action finishes, but the tracking task is
    // waited for with settle().
    settle([&] { return actions.trackingTask(readmeFlag(), app()).has_value(); });
    EXPECT_EQ(actions.trackingTask(readmeFlag(), app())->item.path, u"app/TODO.md"_s);

    // Creating a file that is there now is refused, and the file keeps its bytes.
    EXPECT_TRUE(await(actions.addHealthTask(readmeFlag(), app(), true)).has_value());
    EXPECT_EQ(read(u"app/TODO.md"_s), "- [ ] Write a README.md #todo\n");
}

TEST_F(HealthActionsTest, MarksADocumentReviewedToday)
{
    write(u"docs/ARCH.md"_s, "---\ntitle: Arch\nreviewed: 2024-01-02\n---\nBody\n");
    write(u"docs/PLAIN.md"_s, "Body\n");
    startEngine();
    HealthActions actions(*controller);
    EXPECT_EQ(await(actions.markReviewed(u"docs/ARCH.md"_s, RootPath{root, u""_s})), std::nullopt);
    // Only the value of `reviewed` changes. The expected day is a constant, so the engine's today
    // has to come from the fixture, not the real date.
    EXPECT_EQ(read(u"docs/ARCH.md"_s), "---\ntitle: Arch\nreviewed: 2025-03-10\n---\nBody\n");
    // Without front-matter there is nowhere to put the date: the action returns a message and
    // leaves the file as it was.
    const auto refused = await(actions.markReviewed(u"docs/PLAIN.md"_s, RootPath{root, u""_s}));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message, u"It has no front-matter."_s);
    EXPECT_EQ(read(u"docs/PLAIN.md"_s), "Body\n");
}
