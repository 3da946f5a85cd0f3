/*
 * Runs the preview manager against the hugo installed on the machine, and skips where there is
 * none. Each test writes a small site into a temporary folder, points HOME at an empty folder so
 * that no personal profile takes part, starts the server and fetches its page with curl. No clock
 * or timers are passed in, so time is real and the waits are long. The manager lives in an inner
 * block so that it is gone before HOME is put back.
 */
#include "Preview/HugoPreview.h"
#include "Sites/HugoServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

// Makes the parent folders first, since the layouts and pages lie several levels deep. It returns
// nothing because ASSERT_TRUE can only be used in a void function.
void write(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Gives an empty array when nothing answers, so a failed fetch shows up as missing text. The limit
// of 5 s given to curl lies within the 10 s wait for the process.
QByteArray fetch(const QUrl& url)
{
    QProcess curl;
    curl.start(u"curl"_s, {u"-s"_s, u"--max-time"_s, u"5"_s, url.toString()});
    curl.waitForFinished(10000);
    return curl.readAllStandardOutput();
}

// The installed hugo, through the login shell, serving a small site on the loopback address.
TEST(HugoReal, ServesRebuildsAndStopsWhole)
{
    // This asks the test's own PATH, whereas the manager finds hugo through the login shell.
    if (QStandardPaths::findExecutable(u"hugo"_s).isEmpty())
        GTEST_SKIP() << "hugo is not installed (apt-get install hugo)";
    QTemporaryDir dir;
    const QString site = dir.filePath(u"site"_s);
    write(site + u"/hugo.toml"_s, "baseURL = 'https://example.org/'\ntitle = 'Fixture'\n");
    write(site + u"/layouts/_default/single.html"_s, "<p>{{ .Title }}</p>{{ .Content }}\n");
    write(site + u"/layouts/_default/list.html"_s, "<h1>{{ .Title }}</h1>\n");
    // The home page lists the title of each page, so a single fetch shows that both were built.
    write(site + u"/layouts/index.html"_s,
          "<h1>Home</h1>{{ range .Site.RegularPages }}{{ .Title }} {{ end }}\n");
    write(site + u"/content/one.md"_s, "---\ntitle: First page\n---\nOne.\n");
    write(site + u"/content/two.md"_s, "---\ntitle: Second page\n---\nTwo.\n");
    const QString home = dir.filePath(u"home"_s);
    QDir().mkpath(home);
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.toUtf8());

    {
        HugoPreview preview(HugoPreview::Options{.logFolder = dir.filePath(u"logs"_s),
                                                 .loginShell = [] { return u"/bin/sh"_s; }});
        const auto log = [&] {
            QFile file(preview.logPath(u"Fixture"_s));
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        QUrl served;
        // Debian's hugo predates rendering to memory.
        preview.start(site, u"Fixture"_s, u"hugo server -D -F"_s, u"/"_s,
                      [&](const QUrl& url) { served = url; });
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Also ends when the start fails, so the log is printed at once instead of after
                // the full 30 s.
                return !served.isEmpty() || preview.state(site) != PreviewServer::State::starting;
            },
            30000))
            << log().toStdString();
        EXPECT_EQ(served.host(), u"127.0.0.1"_s);
        EXPECT_TRUE(fetch(served).contains("First page Second page")) << fetch(served).constData();
        // The group is noted while the server runs, to check after the stop that none of its
        // processes is left.
        const auto group = preview.group(site);
        ASSERT_TRUE(group);

        // A shortcode that doesn't exist breaks the build but not the server, which is what should
        // raise rebuild errors without a change to failed.
        write(site + u"/content/two.md"_s, "---\ntitle: Second page\n---\n{{< nothere >}}\n");
        ASSERT_TRUE(QTest::qWaitFor([&] { return preview.rebuildErrors(site).has_value(); }, 30000))
            << log().toStdString();
        // A valid page again: the next good build has to clear the error and say so in the log.
        write(site + u"/content/two.md"_s, "---\ntitle: Second page\n---\nTwo again.\n");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return log().contains(u"Rebuilt: the earlier error is gone."_s); }, 30000))
            << log().toStdString();

        preview.stop(site, PreviewServer::StopReason::user);
        ASSERT_TRUE(QTest::qWaitFor([&] { return log().contains(u"The server "_s); }, 10000));
        // Signal 0 only probes, and the negative id covers the whole group, so children of the
        // shell count too.
        EXPECT_NE(::kill(pid_t(-*group), 0), 0);
        QProcess ps;
        // "pid=" prints the ids without a heading, so output that is empty after trimming means ps
        // found nothing.
        ps.start(u"ps"_s, {u"-o"_s, u"pid="_s, u"-g"_s, QString::number(*group)});
        ps.waitForFinished(5000);
        EXPECT_TRUE(ps.readAllStandardOutput().trimmed().isEmpty());
    }
    qputenv("HOME", oldHome);
}

// The shared default command on a hugo that may predate its memory flag: the server comes up.
TEST(HugoReal, TheDefaultCommandServesWhateverTheInstalledHugo)
{
    if (QStandardPaths::findExecutable(u"hugo"_s).isEmpty())
        GTEST_SKIP() << "hugo is not installed (apt-get install hugo)";
    QTemporaryDir dir;
    const QString site = dir.filePath(u"site"_s);
    write(site + u"/hugo.toml"_s, "baseURL = 'https://example.org/'\ntitle = 'Fixture'\n");
    write(site + u"/layouts/index.html"_s, "<h1>Home</h1>\n");
    const QString home = dir.filePath(u"home"_s);
    QDir().mkpath(home);
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.toUtf8());
    {
        HugoPreview preview(HugoPreview::Options{.logFolder = dir.filePath(u"logs"_s),
                                                 .loginShell = [] { return u"/bin/sh"_s; }});
        QUrl served;
        preview.start(site, u"Fixture"_s, HugoServer::defaultCommand(), u"/"_s,
                      [&](const QUrl& url) { served = url; });
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Here an empty state doesn't end the wait: only an address, or a state other than
                // starting, does.
                return !served.isEmpty() || (preview.state(site) &&
                                             preview.state(site) != PreviewServer::State::starting);
            },
            30000));
        EXPECT_EQ(preview.state(site), PreviewServer::State::running);
        EXPECT_EQ(served.host(), u"127.0.0.1"_s);
        EXPECT_TRUE(fetch(served).contains("Home"));
        // Quitting ends the server here, before its site folder is removed with the temporary
        // folder.
        preview.quit();
    }
    qputenv("HOME", oldHome);
}

}  // namespace
}  // namespace quorlen
