/*
 * Checks the rules behind the integration rows without any widget: how versions are read and
 * compared, how extension folders and the agent's plugin list become a status, and what the copied
 * install steps do. Files are laid out in a temporary home that is handed to the rules as a path.
 * The steps are run by a real shell with HOME pointing at the same folder, on archives built and
 * hashed here with zip and sha256sum, so those tools must be present. Each fixture starts with an
 * empty home, but within a test the files pile up and later checks build on earlier ones.
 */
#include "Settings/ClaudeCodePlugin.h"
#include "Settings/VSCodeExtension.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

class IntegrationsRules : public ::testing::Test {
protected:
    // A failed ASSERT leaves only this helper, not the test that called it; the test is marked
    // failed but goes on.
    void makeFolder(const QString& path) { ASSERT_TRUE(QDir().mkpath(home.filePath(path))); }
    // Opening for writing alone truncates, so a second call with the same path replaces the text.
    // The file is closed when the helper returns, before the code under test reads it.
    void write(const QString& path, const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(home.filePath(path)).path());
        QFile file(home.filePath(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Runs a shell line with the temporary folder as home; the exit code.
    int run(const QString& line)
    {
        QProcess shell;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The rest of the environment is kept so that the shell still finds its tools through
        // PATH; only HOME is swapped, which keeps the steps away from the real home folder.
        environment.insert(u"HOME"_s, home.path());
        shell.setProcessEnvironment(environment);
        shell.setWorkingDirectory(home.path());
        shell.start(u"sh"_s, {u"-c"_s, line});
        shell.waitForFinished(30000);
        // Standard output comes first and errors after it, whatever order they were printed in, so
        // tests should look for a phrase and not for a position.
        output = shell.readAllStandardOutput() + shell.readAllStandardError();
        // A shell that crashed has no meaningful exit code; -1 keeps it apart from an ordinary
        // failure such as 1.
        return shell.exitStatus() == QProcess::NormalExit ? shell.exitCode() : -1;
    }
    // A zip in Downloads holding `entries` (paths relative to a scratch folder), and its digest.
    QString archive(const QStringList& entries)
    {
        QTemporaryDir scratch;
        for (const QString& entry : entries) {
            // Entries are laid out under work/ so that one beginning with "../" still falls inside
            // the scratch folder, which is deleted on return.
            const QString path = scratch.filePath(u"work/"_s + entry);
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            (void)file.open(QIODevice::WriteOnly);
            file.write("x\n");
        }
        QDir().mkpath(home.filePath(u"Downloads"_s));
        const QString zip = home.filePath(u"Downloads/"_s + ClaudeCodePlugin::archiveName());
        // zip adds to an archive that already exists, so entries of an earlier call would remain
        // in the new one.
        QFile::remove(zip);
        QProcess zipper;
        // Run from inside work/, zip stores the names as given and not with the scratch folder's
        // path.
        zipper.setWorkingDirectory(scratch.filePath(u"work"_s));
        zipper.start(u"zip"_s, QStringList{u"-q"_s, u"-r"_s, zip} + entries);
        zipper.waitForFinished(30000);
        QProcess digest;
        digest.start(u"sha256sum"_s, {zip});
        digest.waitForFinished(30000);
        // sha256sum prints the digest, then blanks and the file name; the part before the first
        // space is the digest.
        return QString::fromLatin1(digest.readAllStandardOutput()).section(u' ', 0, 0);
    }

    QTemporaryDir home;
    QByteArray output;
};

TEST_F(IntegrationsRules, VersionsReadAndCompare)
{
    using V = std::vector<int>;
    // Reading goes on as long as the parts are numbers: a suffix after a dash is dropped and an
    // empty part is skipped. A part that is no number, or too large for an int, ends the reading,
    // so "v1.2" gives nothing and "1.99999999999" gives just 1.
    EXPECT_EQ(VSCodeExtension::version(u"0.11.1"_s), (V{0, 11, 1}));
    EXPECT_EQ(VSCodeExtension::version(u"0.10.9-universal"_s), (V{0, 10, 9}));
    EXPECT_EQ(VSCodeExtension::version(u"1.2..3"_s), (V{1, 2, 3}));
    EXPECT_EQ(VSCodeExtension::version(u"v1.2"_s), V{});
    EXPECT_EQ(VSCodeExtension::version(u"1.99999999999"_s), V{1});
    // The first differing number decides, and a version that runs out first is the older one: 0.11
    // comes before 0.11.1, yet 1.0.0 is not older than 0.11.1 although its second number is
    // smaller.
    EXPECT_TRUE(VSCodeExtension::older({0, 11}, {0, 11, 1}));
    EXPECT_FALSE(VSCodeExtension::older({1, 0, 0}, {0, 11, 1}));
    EXPECT_FALSE(VSCodeExtension::older({0, 11, 1}, {0, 11, 1}));
    EXPECT_EQ(VSCodeExtension::joined({u"VS Code"_s, u"Cursor"_s, u"VSCodium"_s}),
              u"VS Code, Cursor, and VSCodium"_s);
}

TEST_F(IntegrationsRules, EditorExtensionAcrossEditors)
{
    EXPECT_EQ(VSCodeExtension::status(home.path(), false),
              (IntegrationStatus{StatusDot::Kind::off, std::nullopt}));
    // Same name but for the capital Q: the match is case-sensitive, so this folder does not count.
    makeFolder(u".vscode/extensions/Quorlen.quorlen-0.11.1"_s);
    EXPECT_EQ(VSCodeExtension::status(home.path(), false)->kind, StatusDot::Kind::off);
    makeFolder(u".vscode/extensions/quorlen.quorlen-0.11.1"_s);
    EXPECT_EQ(VSCodeExtension::status(home.path(), false),
              (IntegrationStatus{StatusDot::Kind::on, u"VS Code"_s}));
    // One editor behind is enough to turn the whole status to a warning, even with VS Code up to
    // date.
    makeFolder(u".cursor/extensions/quorlen.quorlen-0.10.9"_s);
    EXPECT_EQ(VSCodeExtension::status(home.path(), false),
              (IntegrationStatus{StatusDot::Kind::warn,
                                 u"VS Code and Cursor; Cursor needs the update"_s}));
    // The newer of two versions decides for its editor; 0.11 is older than 0.11.1.
    makeFolder(u".cursor/extensions/quorlen.quorlen-0.11.1"_s);
    makeFolder(u".vscode-oss/extensions/quorlen.quorlen-0.11"_s);
    EXPECT_EQ(VSCodeExtension::status(home.path(), false)->detail,
              u"VS Code, Cursor, and VSCodium; VSCodium needs the update"_s);
    // With the sandbox flag set there is no status at all, which differs from "off": the same
    // folders are still there.
    EXPECT_EQ(VSCodeExtension::status(home.path(), true), std::nullopt);
}

TEST_F(IntegrationsRules, AgentPluginFromItsList)
{
    const QString list = u".claude/plugins/installed_plugins.json"_s;
    const IntegrationStatus off{StatusDot::Kind::off, std::nullopt};
    EXPECT_EQ(ClaudeCodePlugin::state(home.path(), false).status, off);
    // The first flag is true where a version could be read, the second where it is current.
    // "0.3.0-beta" reads as 0.3.0 and so is behind 0.3.1. An empty list, an entry without a
    // version, a list in place of the object and broken JSON all end as not installed instead of
    // as an error.
    const std::vector<std::pair<QByteArray, ClaudeCodePlugin::State>> table{
        {R"({"plugins":{"quorlen@quorlen":[{"version":"0.2.0"},{"version":"0.3.1"}]}})",
         {true, true, IntegrationStatus{StatusDot::Kind::on, u"Version 0.3.1"_s}}},
        {R"({"plugins":{"quorlen@quorlen":[{"version":"0.3.0-beta"}]}})",
         {true, false,
          IntegrationStatus{StatusDot::Kind::warn, u"Version 0.3.0; 0.3.1 is available"_s}}},
        {R"({"plugins":{"quorlen@quorlen":[]}})", {false, false, off}},
        {R"({"plugins":{"quorlen@quorlen":[{"name":"x"}]}})", {false, false, off}},
        {R"({"plugins":[]})", {false, false, off}},
        {"not json", {false, false, off}},
    };
    for (const auto& [text, state] : table) {
        write(list, text);
        // The text is printed on failure, since the line number is the same for every row of the
        // table.
        EXPECT_EQ(ClaudeCodePlugin::state(home.path(), false), state) << text.toStdString();
    }
    EXPECT_EQ(ClaudeCodePlugin::state(home.path(), true).status, std::nullopt);
}

TEST_F(IntegrationsRules, CopiedStepsAreThreeCheckedLines)
{
    const QString downloads = home.filePath(u"Downloads"_s);
    for (const bool update : {false, true}) {
        const QString steps = ClaudeCodePlugin::steps(update, downloads);
        EXPECT_EQ(steps.count(u'\n'), 2);
        EXPECT_FALSE(steps.endsWith(u'\n'));
        QProcess syntax;
        // With -n the shell only parses its input and runs nothing, so this is a syntax check
        // without side effects.
        syntax.start(u"sh"_s, {u"-n"_s});
        syntax.write(steps.toUtf8());
        // The shell reads its script from standard input; until the channel is closed it would
        // keep waiting for more.
        syntax.closeWriteChannel();
        syntax.waitForFinished(30000);
        EXPECT_EQ(syntax.exitCode(), 0);
        // shellcheck is an extra: where it isn't installed, the syntax check above has to do.
        if (!QStandardPaths::findExecutable(u"shellcheck"_s).isEmpty()) {
            QProcess check;
            check.start(u"shellcheck"_s, {u"--shell=sh"_s, u"-"_s});
            check.write(steps.toUtf8());
            check.closeWriteChannel();
            check.waitForFinished(30000);
            EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
        }
    }
}

TEST_F(IntegrationsRules, TheStepsInstallOnlyTheCheckedDownload)
{
    const QString downloads = home.filePath(u"Downloads"_s);
    // The digest given here has 64 characters, the length sha256sum prints, so it has the right
    // form but belongs to no archive built below.
    const QString fetchInstall = ClaudeCodePlugin::fetch(false, downloads, u"0"_s.repeated(64));
    // Nothing downloaded.
    EXPECT_EQ(run(fetchInstall), 1);
    EXPECT_TRUE(output.contains("No Quorlen for Claude Code download found in Downloads."));

    // The contents are just what the steps expect, so the refusal that follows can come only from
    // the digest.
    const QString digest = archive({u"quorlen-claude-code/plugin.json"_s});
    // A file of that name with another digest is refused.
    EXPECT_NE(run(fetchInstall), 0);
    EXPECT_FALSE(QFile::exists(home.filePath(u"quorlen-claude-code"_s)));

    // The same archive passes once its own digest is given.
    EXPECT_EQ(run(ClaudeCodePlugin::fetch(false, downloads, digest)), 0) << output.toStdString();
    EXPECT_TRUE(QFile::exists(home.filePath(u"quorlen-claude-code/plugin.json"_s)));
    // Updating replaces the folder with the download's.
    write(u"quorlen-claude-code/old.txt"_s, "old");
    EXPECT_EQ(run(ClaudeCodePlugin::fetch(true, downloads, digest)), 0) << output.toStdString();
    EXPECT_FALSE(QFile::exists(home.filePath(u"quorlen-claude-code/old.txt"_s)));

    // An archive with anything beside the plugin's folder is refused, and writes nothing.
    write(u".bashrc"_s, "mine");
    // Each bad archive comes with its true digest, so the digest check lets it through and the
    // refusal has to come from looking at the entries.
    const QString escaping = archive({u"quorlen-claude-code/plugin.json"_s, u"../.bashrc"_s});
    EXPECT_NE(run(ClaudeCodePlugin::fetch(true, downloads, escaping)), 0);
    QFile bashrc(home.filePath(u".bashrc"_s));
    ASSERT_TRUE(bashrc.open(QIODevice::ReadOnly));
    EXPECT_EQ(bashrc.readAll(), "mine");
    const QString extra = archive({u"quorlen-claude-code/plugin.json"_s, u"other.txt"_s});
    EXPECT_NE(run(ClaudeCodePlugin::fetch(true, downloads, extra)), 0);
    // A refused update must leave the copy installed earlier in place, which means nothing may be
    // removed before the archive is accepted.
    EXPECT_TRUE(QFile::exists(home.filePath(u"quorlen-claude-code/plugin.json"_s)));
}

}  // namespace
}  // namespace quorlen
