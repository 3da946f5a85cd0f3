/*
 * Checks the lines that IgnoreRules::entry writes against git's own reading of them. A throwaway
 * repository gets a .gitignore made of those lines and a folder for each name, then git
 * check-ignore is asked about the names one at a time. The repository, the folders and the ignore
 * file must all be in place before the first question, since git reads them from disk.
 */
#include "Ignore/IgnoreRules.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

// Runs git in the folder with a home and configuration of its own, so nothing of the user's
// setup takes part.
QProcess::ExitStatus git(const QString& folder, const QStringList& arguments, int* code,
                         QString* output = nullptr)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), folder);
    environment.insert(QStringLiteral("GIT_CONFIG_NOSYSTEM"), QStringLiteral("1"));
    // No step here creates this file, so git finds no global settings, such as an excludes file,
    // that could ignore further folders.
    environment.insert(QStringLiteral("GIT_CONFIG_GLOBAL"), folder + QStringLiteral("/.nogit"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("git"), arguments);
    process.waitForFinished(30000);
    *code = process.exitCode();
    if (output) *output = QString::fromUtf8(process.readAllStandardOutput());
    return process.exitStatus();
}

}  // namespace

// The entries written for folders whose names hold gitignore syntax ignore exactly those
// folders when git itself reads them.
TEST(IgnoreEntryGit, GitIgnoresExactlyTheChosenFolders)
{
    if (QStandardPaths::findExecutable(QStringLiteral("git")).isEmpty())
        GTEST_SKIP() << "git is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString top = dir.path() + QStringLiteral("/tree");
    ASSERT_TRUE(QDir().mkpath(top));
    int code = 0;
    ASSERT_EQ(git(top, {QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral(".")}, &code),
              QProcess::NormalExit);
    ASSERT_EQ(code, 0);

    const QStringList chosen = {QStringLiteral("!x"), QStringLiteral("#x"), QStringLiteral("[old]"),
                                QStringLiteral("*"), QStringLiteral("a b ")};
    // Near misses of the chosen names: left unescaped, [old] is a set that matches the one-letter
    // folders o and d, * matches every folder, and "a b " loses its trailing space and so names "a
    // b".
    const QStringList others = {QStringLiteral("x"),   QStringLiteral("o"),
                                QStringLiteral("d"),   QStringLiteral("old"),
                                QStringLiteral("a b"), QStringLiteral("other")};
    QStringList lines;
    for (const QString& name : chosen) lines << IgnoreRules::entry(name);
    for (const QString& name : chosen + others) ASSERT_TRUE(QDir(top).mkpath(name));
    QFile ignore(top + QStringLiteral("/.gitignore"));
    ASSERT_TRUE(ignore.open(QIODevice::WriteOnly));
    ignore.write((lines.join(u'\n') + u'\n').toUtf8());
    ignore.close();

    for (const QString& name : chosen + others) {
        SCOPED_TRACE(name.toStdString());
        QString output;
        git(top,
            {QStringLiteral("check-ignore"), QStringLiteral("-v"), QStringLiteral("--no-index"),
             name},
            &code, &output);
        // check-ignore exits with 0 for an ignored path and 1 for one that isn't, so a single
        // comparison serves both lists; the -v output names the rule that matched.
        EXPECT_EQ(code == 0, chosen.contains(name)) << output.toStdString();
    }
}
