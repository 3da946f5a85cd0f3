#include "Markdown/MarkdownDocument.h"
#include "Parsers/FrontMatter.h"
#include "Sites/StaticBlog.h"

#include "Support/Fixtures.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;
using Kind = StaticBlog::Kind;
using Place = StaticBlog::Place;

// The site's pages checked against the files that Jekyll itself built from the same site, one
// recorded list per permalink setting (see the fixture's README for how they were made).
namespace {

const QString site = fixturePath(u"blogs/jekyll-site");

QString read(const QString& relative)
{
    return readFixture(QStringLiteral("blogs/jekyll-site/") + relative);
}

// The site's Markdown files, relative to it, hidden folders included.
QStringList markdownFiles()
{
    QStringList files;
    QDirIterator it(site, {QStringLiteral("*.md")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(site).relativeFilePath(it.next());
    files.sort();
    return files;
}

const QStringList notPosts{
    QStringLiteral("README.md"),
    QStringLiteral("_posts/notes.md"),
    QStringLiteral("_private/_posts/2024-01-01-hidden.md"),
    QStringLiteral(".trash/_drafts/old.md"),
};

// Where Jekyll parts from the rules, so this file's page is left out of the comparison: Jekyll
// gives a draft the categories of the folders above "_drafts" ("blog/…"), while a draft's place
// carries none. Drafts are only built for previews, where the page is found by its address.
const QStringList differing{
    QStringLiteral("Blog/_drafts/sketch.md"),
};

// A post's day is in its name; a draft's is its front matter's date, else the one in its name.
std::optional<QString> dayOf(const QString& path, const Place& place)
{
    if (place.kind == Place::Kind::draft)
        if (const auto matter = FrontMatter::make(MarkdownDocument(read(path))))
            if (const auto day = matter->day(u"date"))
                return QDate(day->year, day->month, day->day).toString(Qt::ISODate);
    return StaticBlog::dayInName(QFileInfo(path).fileName());
}

// The folders' categories, then those the front matter adds.
QStringList categoriesOf(const QString& path, const Place& place)
{
    QStringList categories = place.categories;
    if (const auto matter = FrontMatter::make(MarkdownDocument(read(path))))
        categories << StaticBlog::frontMatterCategories(*matter);
    return categories;
}

// "a/b.html" and "a/b/index.html" both name the page "b".
QString pageName(QString built)
{
    if (built.endsWith(u"/index.html")) built.chop(QStringLiteral("/index.html").size());
    return QFileInfo(built).completeBaseName();
}

}  // namespace

TEST(JekyllBuild, OnlyPostsAndDraftsHaveAPlace)
{
    const QStringList files = markdownFiles();
    for (const QString& name : notPosts) EXPECT_TRUE(files.contains(name)) << name.toStdString();
    for (const QString& file : files)
        EXPECT_EQ(StaticBlog::place(file, Kind::jekyll, {}).has_value(), !notPosts.contains(file))
            << file.toStdString();
}

TEST(JekyllBuild, PagesAreTheFilesJekyllBuilds)
{
    QStringList differingNames;
    for (const QString& file : differing) differingNames << StaticBlog::slug(file, Kind::jekyll);

    for (const char* style : {"date", "pretty", "ordinal", "weekdate", "none", "custom", "short"}) {
        SCOPED_TRACE(style);
        const QString name = QString::fromUtf8(style);
        const StaticBlog::Config config(read(QStringLiteral("_permalink-%1.yml").arg(name)));
        const auto permalink = config[QStringLiteral("permalink")];
        ASSERT_TRUE(permalink);

        // The site has no pages besides its posts and drafts.
        QStringList recorded;
        qsizetype left = 0;
        const QString list = read(QStringLiteral("built-%1.txt").arg(name));
        for (const QString& built : list.split(u'\n', Qt::SkipEmptyParts)) {
            if (differingNames.contains(pageName(built)))
                ++left;
            else
                recorded << built;
        }
        EXPECT_EQ(left, differing.size());

        QStringList computed;
        for (const QString& file : markdownFiles()) {
            const auto place = StaticBlog::place(file, Kind::jekyll, {});
            if (!place || differing.contains(file)) continue;
            const auto day = dayOf(file, *place);
            EXPECT_TRUE(day) << file.toStdString();
            computed << StaticBlog::builtFile(
                StaticBlog::pagePath(Kind::jekyll, permalink, StaticBlog::slug(file, Kind::jekyll),
                                     day, categoriesOf(file, *place)));
        }
        recorded.sort();
        computed.sort();
        EXPECT_EQ(computed.join(u'\n').toStdString(), recorded.join(u'\n').toStdString());
    }
}
