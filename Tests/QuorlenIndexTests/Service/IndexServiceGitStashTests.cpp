/*
 * Checks that a snapshot built on what the service already holds equals one read afresh after git
 * has rewritten several notes at once. The test makes a real repository, indexes it, adds tasks to
 * five notes, then stashes and pops them. No file watcher is relied on: after each step the test
 * itself delivers the changed paths to the service, moves the clock on, and takes both kinds of
 * snapshot.
 */
#include "ServiceTestSupport.h"
#include "SnapshotCompare.h"

#include "Support/Printers.h"

#include "Snapshot/IndexSnapshot.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::test;
using namespace Qt::StringLiterals;

namespace {

// Runs git in a repository with an environment of its own: HOME and every config path point
// into a temporary folder, so no user or system configuration is read or written.
class Git {
public:
    Git(QString program, QString repository, const QString& home)
        : m_program(std::move(program)), m_repository(std::move(repository))
    {
        // The environment starts out empty and holds only what is set here, so variables of the
        // user's session do not reach git either.
        m_environment.insert(u"HOME"_s, home);
        m_environment.insert(u"XDG_CONFIG_HOME"_s, home);
        m_environment.insert(u"GIT_CONFIG_NOSYSTEM"_s, u"1"_s);
        m_environment.insert(u"GIT_CONFIG_GLOBAL"_s, home + u"/gitconfig"_s);
        m_environment.insert(u"GIT_CONFIG_SYSTEM"_s, home + u"/gitconfig-system"_s);
        m_environment.insert(u"GIT_AUTHOR_NAME"_s, u"Test"_s);
        m_environment.insert(u"GIT_AUTHOR_EMAIL"_s, u"test@example.com"_s);
        m_environment.insert(u"GIT_COMMITTER_NAME"_s, u"Test"_s);
        m_environment.insert(u"GIT_COMMITTER_EMAIL"_s, u"test@example.com"_s);
        // Passed on from the session because the environment is otherwise empty, and git may need
        // it to find other programs.
        m_environment.insert(u"PATH"_s, qEnvironmentVariable("PATH"));
    }

    // Whether the command ran and exited with 0; its output goes to the test's log otherwise.
    bool operator()(const QStringList& arguments) const
    {
        QProcess process;
        process.setProcessEnvironment(m_environment);
        process.setWorkingDirectory(m_repository);
        process.setProgram(m_program);
        process.setArguments(arguments);
        // Joins the error output to the normal output, so that the failure message below shows
        // what git complained about.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start();
        // Also false when the program could not be started, not only after the 60 seconds.
        if (!process.waitForFinished(60000)) return false;
        const bool ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        if (!ok)
            ADD_FAILURE() << "git " << arguments.join(u' ').toStdString() << ": "
                          << process.readAll().toStdString();
        return ok;
    }

private:
    QString m_program;
    QString m_repository;
    QProcessEnvironment m_environment;
};

// A failure is recorded and answered with an empty snapshot, never a null one, so callers can use
// the pointer without a check. With fresh set, the service is asked for a new read rather than one
// built on what it holds.
std::shared_ptr<const IndexSnapshot> take(IndexService& service, const QDateTime& now,
                                          bool fresh = false)
{
    auto made = ServiceFixture::result(service.snapshot(now, fresh));
    EXPECT_TRUE(made.has_value()) << (made ? "" : made.error().description.toStdString());
    return made ? *made : std::make_shared<const IndexSnapshot>();
}

}  // namespace

// A stash and its pop rewrite several notes at once; the snapshot that follows each of them
// holds what a fresh read gives, in the same order.
TEST(ServiceGitStash, StashAndPopOfNotesWithTasksMatchAFreshSnapshot)
{
    const QString program = QStandardPaths::findExecutable(u"git"_s);
    if (program.isEmpty())
        GTEST_SKIP() << "git is not installed, so no real repository can be made";
    ServiceFixture f;
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString root = f.folder(u"notes"_s);
    const Git git(program, root, home.path());

    f.write(root + u"/a.md"_s, "- [ ] an earlier task #todo\n");
    QStringList notes;
    for (int i = 1; i <= 9; ++i) {
        notes.append(u"n%1.md"_s.arg(i));
        f.write(root + u'/' + notes.last(), "Words of note " + QByteArray::number(i) + "\n");
    }
    // Naming the branch keeps git from choosing a default of its own, and from printing advice
    // about it.
    ASSERT_TRUE(git({u"init"_s, u"-q"_s, u"-b"_s, u"main"_s}));
    ASSERT_TRUE(git({u"add"_s, u"."_s}));
    ASSERT_TRUE(git({u"commit"_s, u"-q"_s, u"-m"_s, u"notes"_s}));

    IndexService& service = f.make(false);
    const QString id = f.addRoot(root);
    // The result is not needed; taking it gives the later snapshots an earlier state to build on.
    take(service, f.clock.now());

    // Five notes starting at index 2, which are n3.md to n7.md. The untouched ones around them
    // would show an item that lands in the wrong place.
    const QStringList tasked = notes.mid(2, 5);
    // Stands in for the watcher: it reports the five notes and the folders inside .git that a
    // stash touches, waits until the service has dealt with them, and moves the clock on so that
    // the next snapshot has a later time.
    const auto handOver = [&] {
        RootWatcher::Batch batch;
        for (const QString& path : tasked) batch.paths.insert(root + u'/' + path);
        for (const char* path : {"/.git", "/.git/logs"}) batch.paths.insert(root + path);
        ServiceFixture::finish(f.service().deliver(id, batch));
        f.clock.advance(60);
    };
    for (const QString& path : tasked)
        f.write(root + u'/' + path, "Words\n- [ ] a task in " + path.toUtf8() + " #todo\n");
    handOver();
    const auto edited = take(service, f.clock.now());
    // Five new tasks and the one in a.md, which is committed and stays throughout.
    EXPECT_EQ(edited->items().size(), 6u);

    // The stash puts the committed text back and leaves only the task in a.md; the pop brings the
    // other five back, six in all.
    const struct {
        const char* name;
        QStringList arguments;
        size_t items;
    } steps[] = {{"stash", {u"stash"_s, u"-q"_s}, 1u},
                 {"pop", {u"stash"_s, u"pop"_s, u"-q"_s}, 6u}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(git(step.arguments));
        handOver();
        // Taken before the fresh one, so that it cannot profit from the full read it is compared
        // with.
        const auto kept = take(service, f.clock.now());
        const auto fresh = take(service, f.clock.now(), true);
        EXPECT_EQ(kept->items().size(), step.items);
        EXPECT_EQ(differences(*kept, *fresh), QStringList{});
        // Compares the items line by line in order, so the same items in another order fail here.
        EXPECT_EQ(itemLines(*kept), itemLines(*fresh));
    }
}
