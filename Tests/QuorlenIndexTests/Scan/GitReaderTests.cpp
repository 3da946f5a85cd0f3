#include "Scan/GitReader.h"
#include "Scan/ScanTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::test;
using namespace Qt::StringLiterals;

namespace {

QDateTime at(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
}

// Runs git with fixed identities and dates, never reading the user's own settings.
void git(const QString& folder, const QStringList& arguments, qint64 when = 1700000000)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", folder);
    environment.insert("GIT_CONFIG_NOSYSTEM", "1");
    environment.insert("GIT_CONFIG_GLOBAL", "/dev/null");
    for (const char* name : {"GIT_AUTHOR_NAME", "GIT_COMMITTER_NAME"})
        environment.insert(name, "T");
    for (const char* name : {"GIT_AUTHOR_EMAIL", "GIT_COMMITTER_EMAIL"})
        environment.insert(name, "t@example.com");
    const QString date = QString("@%1 +0000").arg(when);
    environment.insert("GIT_AUTHOR_DATE", date);
    environment.insert("GIT_COMMITTER_DATE", date);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start("git", arguments);
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

}  // namespace

TEST(GitReader, ReadsBranchCommitsAndRemoteOfARealRepository)
{
    QTemporaryDir dir;
    const QString repo = dir.path() + "/repo";
    QDir().mkpath(repo);
    git(repo, {"init", "-q", "-b", "main"});
    writeFile(repo + "/a.md", "a\n");
    git(repo, {"add", "a.md"});
    git(repo, {"commit", "-q", "-m", "first"}, 1700000000);
    writeFile(repo + "/a.md", "b\n");
    git(repo, {"commit", "-q", "-am", "second"}, 1700000100);
    git(repo, {"checkout", "-q", "-b", "feature/x"}, 1700000200);
    git(repo, {"remote", "add", "origin", "https://user:s3cret@example.com/Owner/Repo.git"});

    const GitReader::Facts facts = GitReader::facts(repo);
    EXPECT_EQ(facts.branch, "feature/x");
    // The newest entry is a checkout: the commit before it is the last work.
    EXPECT_EQ(facts.lastCommit, at(1700000100));
    EXPECT_EQ(facts.commits, (std::vector<QDateTime>{at(1700000000), at(1700000100)}));
    EXPECT_EQ(facts.localCommits, 2);
    EXPECT_EQ(facts.started, at(1700000000));
    EXPECT_EQ(facts.remote, "https://example.com/Owner/Repo.git");
    EXPECT_EQ(GitReader::owner(*facts.remote), "example.com/owner");

    // A linked worktree: HEAD and reflog from its own git folder, config from the common one.
    git(repo, {"worktree", "add", "-q", "-b", "side", dir.path() + "/side"}, 1700000300);
    const GitReader::Facts side = GitReader::facts(dir.path() + "/side");
    EXPECT_EQ(side.branch, "side");
    EXPECT_EQ(side.remote, facts.remote);
    EXPECT_TRUE(QFile::exists(*GitReader::gitDirectory(dir.path() + "/side") + "/commondir"));

    // A detached HEAD has no branch.
    git(repo, {"checkout", "-q", "--detach"}, 1700000400);
    EXPECT_FALSE(GitReader::facts(repo).branch);
}

TEST(GitReader, ReadsOnlyTheReflogWindow)
{
    QTemporaryDir dir;
    const QString repo = dir.path();
    writeFile(repo + "/.git/HEAD", "ref: refs/heads/main\n");
    QByteArray reflog = "0 1 T <t@x> 1600000000 +0000\tclone: from https://example.com/a/b\n";
    const QByteArray line =
        "1111111111111111111111111111111111111111 "
        "2222222222222222222222222222222222222222 T <t@x> 1700000000 +0000\t"
        "commit: work\n";
    while (reflog.size() < 3 * GitReader::tailBytes) reflog += line;
    reflog += "1 2 T <t@x> 1800000000 +0000\tpull: fast-forward\n";
    writeFile(repo + "/.git/logs/HEAD", reflog);

    const GitReader::Facts facts = GitReader::facts(repo);
    EXPECT_EQ(facts.started, GitReader::distantPast());
    EXPECT_EQ(facts.lastCommit, at(1800000000));
    // Only the last 64 KiB count: far fewer commits than the file holds, the pull not among them.
    const qint64 inWindow = GitReader::tailBytes / line.size();
    EXPECT_GE(facts.localCommits, inWindow - 1);
    EXPECT_LE(facts.localCommits, inWindow + 1);
    EXPECT_LT(facts.localCommits, reflog.count("commit: work"));
}

TEST(GitReader, GitFolderFiles)
{
    QTemporaryDir dir;
    writeFile(dir.path() + "/a/.git", "\n\ngitdir: ../.git/worktrees/x\n");
    EXPECT_EQ(GitReader::gitDirectory(dir.path() + "/a"),
              QDir::cleanPath(dir.path() + "/.git/worktrees/x"));
    writeFile(dir.path() + "/b/.git", " gitdir: /x\n");
    EXPECT_FALSE(GitReader::gitDirectory(dir.path() + "/b"));
    EXPECT_EQ(GitReader::facts(dir.path() + "/b"), GitReader::Facts());
    EXPECT_FALSE(GitReader::gitDirectory(dir.path() + "/none"));
}

TEST(GitReader, ReflogLines)
{
    EXPECT_EQ(GitReader::workTime(u"a b T <t> 1700000000 +0000\treset: moving to HEAD~1"),
              at(1700000000));
    EXPECT_FALSE(GitReader::workTime(u"a b T <t> 1700000000 +0000\tcheckout: moving"));
    EXPECT_FALSE(GitReader::workTime(u"a b T <t> 1700000000 +0000"));
    EXPECT_FALSE(GitReader::workTime(u"a b T <t> soon +0000\tcommit: x"));
    const QString reflog =
        "a b T <t> 100 +0000\tcommit (initial): x\n"
        "a b T <t> 200 +0000\trebase (finish): y\n"
        "a b T <t> 300 +0000\tcommit (merge): z\n"
        "a b T <t> 400 +0000\tcheckout: moving\n";
    EXPECT_EQ(GitReader::localCommits(reflog), 2);
    EXPECT_EQ(GitReader::lastCommit(reflog), at(300));
    EXPECT_EQ(GitReader::started(reflog), at(100));
}

TEST(GitReader, RemotesWithoutUserInfo)
{
    EXPECT_EQ(
        GitReader::originURL(u"[remote \"upstream\"]\n\turl = https://u:p@h/a/b\n"
                             u"[remote \"origin\"]\n\tfetch = +refs/*\n\turl = https://h/o/r\n"),
        "https://h/o/r");
    EXPECT_FALSE(GitReader::originURL(u"[remote \"upstream\"]\nurl = x\n"));
    const struct {
        const char* url;
        const char* shown;
    } cases[] = {
        {"https://user:token@host/owner/repo.git", "https://host/owner/repo.git"},
        {"https://token@host/owner/repo.git", "https://host/owner/repo.git"},
        {"https://us@r:p@ss@host:8443/owner/repo", "https://host:8443/owner/repo"},
        {"ssh://git:pw@host:2222/team/repo", "ssh://host:2222/team/repo"},
        {"git@host:Owner/Repo.git", "git@host:Owner/Repo.git"},
        {"https://host/owner/repo@v2", "https://host/owner/repo@v2"},
        {"/srv/repo.git", "/srv/repo.git"},
    };
    for (const auto& c : cases) EXPECT_EQ(GitReader::withoutUserInfo(c.url), c.shown) << c.url;
}

TEST(GitReader, APlainLoginNameStaysAndCredentialsGo)
{
    const struct {
        const char* url;
        const char* shown;
    } cases[] = {
        {"ssh://git@host/team/repo.git", "ssh://git@host/team/repo.git"},
        {"ssh://git@host:2222/team/repo", "ssh://git@host:2222/team/repo"},
        {"git+ssh://me@host/team/repo", "git+ssh://me@host/team/repo"},
        {"ssh://git:secret@host/team/repo", "ssh://host/team/repo"},
        {"HTTPS://token@host/owner/repo", "HTTPS://host/owner/repo"},
    };
    for (const auto& c : cases) EXPECT_EQ(GitReader::withoutUserInfo(c.url), c.shown) << c.url;
}

// Git ends a config line only at a line feed and joins a value continued with a backslash;
// read any other way, a password slips past the stripping.
TEST(GitReader, ConfigLinesAreReadAsGitReadsThem)
{
    const struct {
        const char16_t* value;
        const char16_t* remote;
    } cases[] = {
        {u"https://u:p\\\n@host/o/r", u"https://host/o/r"},
        {u"https://u:p\\\r\n@host/o/r", u"https://host/o/r"},
        {u"https://u:p\r@host/o/r", u"https://host/o/r"},
        {u"https://u:p\x0b@host/o/r", u"https://host/o/r"},
        {u"https://u:p\x0c@host/o/r", u"https://host/o/r"},
        {u"https://u:p\u0085@host/o/r", u"https://host/o/r"},
        {u"https://u:p\u2028@host/o/r", u"https://host/o/r"},
        {u"https://host/o/r", u"https://host/o/r"},
    };
    for (const auto& c : cases) {
        const QString value = QString::fromUtf16(c.value);
        const QString config = u"[remote \"origin\"]\r\n\turl = "_s + value + u"\r\n"_s;
        EXPECT_EQ(GitReader::originURL(config), QString::fromUtf16(c.remote))
            << value.toStdString();
    }
}

// Git joins a value's quoted pieces into one ("https:"//u:p@h is https://u:p@h), reads its
// escapes and ends it at a comment: the credentials are looked for in that value.
TEST(GitReader, QuotedValuesAreJoinedBeforeTheCredentialsGo)
{
    const struct {
        const char16_t* value;
        std::optional<QString> remote;
    } cases[] = {
        {u"\"https:\"//alic3:pw9@h/x/y", u"https://h/x/y"_s},
        {u"\"https://alic3:pw9@h/x/y\"", u"https://h/x/y"_s},
        {u"https\"://\"alic3:pw9@h/x/y", u"https://h/x/y"_s},
        {u"https://alic3:pw9\\\"@h/x", u"https://h/x"_s},
        {u"https://alic3:pw9@h/x/y ; a note", u"https://h/x/y"_s},
        {u"https://h/x#fragment", u"https://h/x"_s},
        {u"\"https://h/x;y#z\"", u"https://h/x;y#z"_s},
        {u"  \"a\"  \"b\"  ", u"a  b"_s},
        {u"\"https://u:p@h/x", std::nullopt},  // a quote left open: git refuses the file
        {u"https://u\\:p@h/x", std::nullopt},  // an escape git does not know
        {u"", u""_s},
    };
    for (const auto& c : cases) {
        const QString value = QString::fromUtf16(c.value);
        const QString config = u"[remote \"origin\"]\n\turl = "_s + value + u"\n"_s;
        EXPECT_EQ(GitReader::originURL(config), c.remote) << value.toStdString();
    }
    EXPECT_EQ(GitReader::configValue(u"\"a\\tb\\n\\\\\""), u"a\tb\n\\"_s);
}

TEST(GitReader, ReflogTimesBeyondTheRangeAreAbsent)
{
    for (const char16_t* seconds : {u"1e16", u"-1e16", u"9.3e15", u"1e300", u"inf", u"nan"}) {
        const QString line = u"a b T <t> "_s + QString::fromUtf16(seconds) + u" +0000\tcommit: x"_s;
        EXPECT_EQ(GitReader::workTime(line), std::nullopt) << line.toStdString();
        EXPECT_EQ(GitReader::started(line), std::nullopt) << line.toStdString();
    }
    EXPECT_EQ(GitReader::workTime(u"a b T <t> 9000000000000000 +0000\tcommit: x"),
              at(9000000000000000));
}

TEST(GitReader, Owners)
{
    const struct {
        const char* remote;
        std::optional<QString> owner;
    } cases[] = {
        {"https://host/Owner/Repo.git", "host/owner"},
        {"git+ssh://host/Owner/Repo.git", "host/owner"},
        {"git@host:Owner/Repo.git", "host/owner"},
        {"ssh://git@host:2222/team/repo", "host/team"},
        {"/srv/repo.git", std::nullopt},
        {"../repo", std::nullopt},
        {"~/repo", std::nullopt},
        {"file:///srv/repo", std::nullopt},
        {"https://host", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(GitReader::owner(QString(c.remote)), c.owner) << c.remote;
}
