/*
 * Builds small Hugo sites on disk and asks two things of them: whether a configured theme folder
 * is empty, and which pages set a given front matter key. Paths taken from the site's own
 * configuration are tried with "..", absolute paths and links, and must not lead to anything
 * outside the site. The tests end with the two path helpers, for submodule folders and for
 * relative paths.
 */
#include "Sites/HugoThemes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

void write(const QString& path, const QByteArray& text)
{
    // Parent folders are made first, so tests can name deep paths directly. A failed assertion
    // below leaves only this helper, not the test that called it.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

}  // namespace

TEST(HugoThemes, EmptySubmoduleThemeGivesTheSubmoduleHint)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString work = dir.filePath("work");
    const QString site = work + "/sites/blog";
    // The .git folder marks the top of the working tree. The hint has to climb from sites/blog up
    // to it to find .gitmodules, whose paths count from there.
    QDir().mkpath(work + "/.git");
    write(work + "/.gitmodules",
          "[submodule \"ananke\"]\n\tpath = sites/blog/themes/ananke\n\turl = https://x/y\n");
    write(site + "/hugo.toml", "theme = 'ananke'\n");
    // A .DS_Store file doesn't count as content, so the theme folder is still taken as empty.
    write(site + "/themes/ananke/.DS_Store", "");
    const auto hint = HugoThemes::hint(site);
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->command, "git submodule update --init");
    EXPECT_TRUE(hint->text.contains("ananke"));

    // One file in the folder: no hint; a missing folder: no hint.
    write(site + "/themes/ananke/theme.toml", "");
    EXPECT_FALSE(HugoThemes::hint(site));
    QDir(site + "/themes/ananke").removeRecursively();
    EXPECT_FALSE(HugoThemes::hint(site));
}

TEST(HugoThemes, ThemePathsStayInsideTheSite)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString site = dir.filePath("site");
    QDir().mkpath(dir.filePath("outside/empty"));
    QDir().mkpath(site + "/look/plain");
    // From site/look the second theme resolves to outside/empty, which exists and is empty. It
    // would be named in the hint if paths weren't held inside the site.
    write(site + "/hugo.toml", "theme = ['plain', '../../outside/empty']\nthemesDir = 'look'\n");
    const auto hint = HugoThemes::hint(site);
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->text.contains("plain"));
    EXPECT_FALSE(hint->text.contains("outside"));
    // The empty theme is no submodule here, so there is text but no command to offer.
    EXPECT_EQ(hint->command, std::nullopt);

    // Now the themes folder itself leads out, first by ".." and then by an absolute path. Both
    // reach the same empty folder, and neither may give a hint.
    write(site + "/hugo.toml", "theme = 'empty'\nthemesDir = '../outside'\n");
    EXPECT_FALSE(HugoThemes::hint(site));
    write(site + "/hugo.toml", QStringLiteral("theme = 'empty'\nthemesDir = '%1'\n")
                                   .arg(dir.filePath("outside"))
                                   .toUtf8());
    EXPECT_FALSE(HugoThemes::hint(site));
}

TEST(HugoThemes, PagesThatStillSetAKey)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString site = dir.filePath("site");
    write(site + "/content/b.md", "---\ntitle: B\nurl: /b\n---\n");
    write(site + "/content/a/page.html", "---\nURL: /a\n---\n<p>x</p>\n");
    write(site + "/content/.hidden/c.md", "---\nurl: /c\n---\n");
    write(site + "/content/d.txt", "---\nurl: /d\n---\n");
    write(site + "/content/e.md", "no front matter\n");
    const auto pages = HugoThemes::pages("Url", site);
    EXPECT_EQ(pages,
              (std::vector<HugoReport::Page>{{"content/a/page.html", 2}, {"content/b.md", 3}}));
}

TEST(HugoThemes, HostileContentDirReadsNothingOutside)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The site lies three folders deep, so "../../../secret" lands exactly on the secret folder.
    const QString site = dir.filePath("a/b/site");
    write(dir.filePath("secret/x.md"), "---\nurl: /secret\n---\n");
    write(site + "/content/y.md", "---\nurl: /y\n---\n");
    for (const QString& value :
         {QStringLiteral("../../../secret"), dir.filePath("secret"), QStringLiteral("link")}) {
        write(site + "/hugo.toml", QStringLiteral("contentDir = '%1'\n").arg(value).toUtf8());
        QFile::link(dir.filePath("secret"), site + "/link");
        // An empty result also shows that a refused folder doesn't fall back to "content", where
        // y.md would be found.
        EXPECT_TRUE(HugoThemes::pages("url", site).empty()) << value.toStdString();
    }
    // A link to a folder inside the content folder is not entered while listing.
    write(site + "/hugo.toml", "contentDir = 'content'\n");
    QFile::link(dir.filePath("secret"), site + "/content/linked");
    EXPECT_EQ(HugoThemes::pages("url", site), (std::vector<HugoReport::Page>{{"content/y.md", 2}}));
    // A path inside the site that passes through ".." stays allowed.
    write(site + "/hugo.toml", "contentDir = 'content/../content'\n");
    EXPECT_EQ(HugoThemes::pages("url", site).size(), 1u);
}

TEST(HugoThemes, SubmodulePathsAndRelative)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir().mkpath(dir.filePath("w/.git"));
    write(dir.filePath("w/.gitmodules"),
          "\t path  =  themes/a\npath=themes/x/\nurl = themes/u\n  path = \"themes/q\"\n");
    QDir().mkpath(dir.filePath("w/s/t"));
    // The result holds canonical paths, and the temporary folder may itself be reached through a
    // link, so the expected paths are built on the canonical form.
    const QString w = QFileInfo(dir.filePath("w")).canonicalFilePath();
    // Spaces around the key and the value and a trailing slash are dropped, the url line is
    // ignored, and quotes stay part of the path. The search starts two folders below the one that
    // holds .git.
    EXPECT_EQ(HugoThemes::submodulePaths(dir.filePath("w/s/t")),
              (QSet<QString>{w + "/themes/a", w + "/themes/x", w + "/\"themes/q\""}));
    EXPECT_EQ(HugoThemes::relative("/a/b/c/", "/a/b/"), "c");
    // "/a/bc" only begins with the same letters as "/a/b" and isn't inside it, so it comes back
    // unchanged.
    EXPECT_EQ(HugoThemes::relative("/a/bc", "/a/b"), "/a/bc");
}
