/*
 * Tests how blogs are recognised among plain Markdown files and turned into sites. The tests
 * follow the path of the data: a file is assigned to a blog folder, some folders are left out, the
 * rest become suggestions if enough files are dated, and a chosen folder becomes a site with posts
 * and titles. The records are built in memory, with root "R" and one shared modification time
 * unless a test says otherwise.
 */
#include "Sites/BlogIndex.h"

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

const Calendar utc{QTimeZone::utc()};

// The default time is three days and 500 seconds after the epoch, 1970-01-04 00:08:20 UTC. A post
// dated 4 January 1970 below has therefore fallen back to its modification time.
FileRecord record(const QString& path, std::optional<PostFacts> post = {},
                  std::optional<NoteFacts> note = {}, double mtime = 86'400 * 3 + 500)
{
    FileRecord file;
    file.rootID = "R";
    file.path = path;
    file.mtime = mtime;
    file.post = std::move(post);
    file.note = std::move(note);
    return file;
}

PostFacts facts(std::optional<QString> title, std::optional<QString> date, bool draft = false,
                std::optional<bool> published = {})
{
    PostFacts result(std::move(title), std::move(date), draft, std::nullopt, std::nullopt);
    // `published` is kept apart from `draft` and stays empty when not given, so a test can tell a
    // missing key from `published: false`.
    result.published = published;
    return result;
}

QDateTime day(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0), QTimeZone::utc());
}

}  // namespace

TEST(BlogIndex, FolderOfAFile)
{
    struct Case {
        const char* path;
        // An empty string is the watched folder itself, while no value means that the file is not
        // a blog post at all.
        std::optional<QString> folder;
    };
    // One year folder at the end is dropped, so `blog/2024` becomes `blog`. In `blog/2024/05` the
    // last folder is no year and the path stays whole, as does `blog/24x6`. Extensions match in
    // either case, and names such as README, index and plan are never posts.
    const Case cases[] = {
        {"blog/2024/first.md", "blog"},
        {"blog/2024/05/first.md", "blog/2024/05"},
        {"2024/first.md", ""},
        {"first.md", ""},
        {"blog/24x6/a.md", "blog/24x6"},
        {"blog/Post.MD", "blog"},
        {"blog/README.md", std::nullopt},
        {"blog/index.md", std::nullopt},
        {"blog/_index.md", std::nullopt},
        {"blog/readme.markdown", std::nullopt},
        {"blog/notes.txt", std::nullopt},
        {"blog/CHANGELOG.md", std::nullopt},
        {"blog/plan.md", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlogIndex::folder(QString::fromUtf8(c.path)), c.folder) << c.path;
    EXPECT_EQ(BlogIndex::blogFolder({"R", "blog/2023/a.md"}), (RootPath{"R", "blog"}));
    EXPECT_EQ(BlogIndex::blogFolder({"R", "blog/a.txt"}), std::nullopt);
}

TEST(BlogIndex, LeftOutFolders)
{
    // Whole folder names are matched at any depth, so "testing" stays in. "tests" and
    // "node_modules" match in any case, but "exampleSite" only as spelled here, as the second loop
    // shows.
    for (const char* path : {"tests/posts", "a/Tests", "NODE_MODULES/x", "exampleSite", "fixtures"})
        EXPECT_TRUE(BlogIndex::isLeftOut(QString::fromUtf8(path))) << path;
    for (const char* path : {"examplesite", "ExampleSite/x", "testing", ""})
        EXPECT_FALSE(BlogIndex::isLeftOut(QString::fromUtf8(path))) << path;
}

TEST(BlogIndex, Candidates)
{
    // `journal` collects both year folders, and `z.md` counts as dated although its date can't be
    // read. `notes/2023-trip` is no plain year and stands alone. The folders under `tests`,
    // `node_modules` and the site at `site` have three dated files each and are still left out.
    std::vector<FileRecord> files{
        record("notes/a.md", facts("A", "2024-01-01")),
        record("notes/2024-01-02-b.md"),
        record("notes/c.md"),
        record("journal/2023/2023-05-01-x.md"),
        record("journal/2024/2024-05-01-y.md"),
        record("journal/z.md", facts("Z", "not a day")),
        record("blog/2024-01-01-a.md"),
        record("blog/2024-01-02-b.md"),
        record("blog/2024-01-03-c.md"),
        record("notes/2023-trip/2023-01-01-a.md"),
        record("notes/2023-trip/2023-01-02-b.md"),
        record("notes/2023-trip/2023-01-03-c.md"),
        record("tests/posts/2024-01-01-a.md"),
        record("tests/posts/2024-01-02-b.md"),
        record("tests/posts/2024-01-03-c.md"),
        record("node_modules/pkg/docs/2024-01-01-a.md"),
        record("node_modules/pkg/docs/2024-01-02-b.md"),
        record("node_modules/pkg/docs/2024-01-03-c.md"),
        record("site/content/2024-01-01-a.md"),
        record("site/content/2024-01-02-b.md"),
        record("site/content/2024-01-03-c.md"),
    };
    FileRecord other = record("blog/2024-01-04-d.md");
    // Same folder name in another root: it must not raise the count for `blog` in "R" to four.
    other.rootID = "S";
    files.push_back(other);

    const std::vector<RootPath> sites{{"R", "site"}, {"S", ""}};
    // Ordered by path. The numbers are files and dated files: `notes` has one date in front
    // matter, one in a file name and one file without, so 3 and 2.
    const std::vector<BlogSuggestion> expected{
        {{"R", "blog"}, 3, 3, false},
        {{"R", "journal"}, 3, 3, false},
        {{"R", "notes"}, 3, 2, false},
        {{"R", "notes/2023-trip"}, 3, 3, false},
    };
    EXPECT_EQ(BlogIndex::candidates(files, "R", sites), expected);

    // A fourth undated file in notes takes its suggestion away.
    files.push_back(record("notes/d.md"));
    // `notes` now has two dated files out of four; two out of three was enough, half is not.
    const auto fewer = BlogIndex::candidates(files, "R", sites);
    EXPECT_EQ(fewer.size(), 3u);
    EXPECT_TRUE(std::none_of(fewer.begin(), fewer.end(),
                             [](const BlogSuggestion& s) { return s.folder.path == "notes"; }));
    // A watched folder that is a site gives no suggestions.
    EXPECT_TRUE(BlogIndex::candidates(files, "R", {{"R", ""}}).empty());
}

TEST(BlogIndex, ChosenBlogSite)
{
    NoteFacts taggedDraft;
    taggedDraft.title = "Tagged";
    taggedDraft.draftTag = true;
    taggedDraft.note = "from the note";
    // Four of the six become posts: the year folder counts as part of `blog`, but `blog/sub` and
    // `elsewhere` do not.
    const std::vector<FileRecord> files{
        record("blog/2024/2024-03-01-spring.md"),
        record("blog/unpublished.md", facts("Hidden", "2024-02-01", false, false)),
        record("blog/2024-01-09-bad.md", facts(std::nullopt, "someday")),
        record("blog/tagged.md", {}, taggedDraft),
        record("blog/sub/other.md"),
        record("elsewhere/x.md"),
    };
    const HugoSite site = BlogIndex::site({"R", "blog"}, "Blog", RootPath{"R", ""}, files, utc);
    EXPECT_EQ(site.system, SiteSystem::markdown);
    EXPECT_TRUE(site.isChosen());
    EXPECT_FALSE(site.chosenBlog);
    EXPECT_EQ(site.nestedIn, (RootPath{"R", ""}));
    EXPECT_EQ(site.contentDir, "");
    EXPECT_EQ(site.noteField, "working_on");
    ASSERT_EQ(site.posts.size(), 4u);

    EXPECT_EQ(site.posts[0].title, "Spring");
    EXPECT_EQ(site.posts[0].date, day(2024, 3, 1));
    EXPECT_EQ(site.posts[1].title, "Hidden");
    // The record says `draft` false and `published` false; the latter alone is enough to make it a
    // draft.
    EXPECT_TRUE(site.posts[1].isDraft);
    // An unreadable front-matter date falls back to the modification day, not the name's day.
    EXPECT_EQ(site.posts[2].file.path, "blog/2024-01-09-bad.md");
    EXPECT_EQ(site.posts[2].title, "Bad");
    EXPECT_EQ(site.posts[2].date, day(1970, 1, 4));
    EXPECT_EQ(site.posts[3].title, "Tagged");
    // This file has no post facts, so the draft state and the note come from its note facts.
    EXPECT_TRUE(site.posts[3].isDraft);
    EXPECT_EQ(site.posts[3].note, "from the note");
    EXPECT_EQ(site.posts[3].modified,
              QDateTime::fromSecsSinceEpoch(86'400 * 3 + 500, QTimeZone::utc()));

    // One of two records with front matter carries `published`: not more than half.
    EXPECT_FALSE(site.usesPublished);
    // Two of the four posts have a day in their file name, which is not enough; in the next site
    // it is two of three, and the flag is set.
    EXPECT_FALSE(site.namedDays);
    const HugoSite one = BlogIndex::site({"R", "b"}, "B", std::nullopt,
                                         {record("b/2024-01-01-a.md", facts("A", {}, false, true)),
                                          record("b/2024-01-02-b.md"), record("b/c.md")},
                                         utc);
    EXPECT_TRUE(one.usesPublished);
    EXPECT_TRUE(one.namedDays);
}

TEST(BlogIndex, Titles)
{
    EXPECT_EQ(BlogIndex::title(u"posts/2024-03-09-hello-world.md"), "Hello world");
    EXPECT_EQ(BlogIndex::title(u"my_first-post.markdown"), "My first post");
    // Nothing is left once the separators are taken away, so the bare name is kept instead of an
    // empty title.
    EXPECT_EQ(BlogIndex::title(u"---.md"), "---");
    // A name that is only a day keeps it, with spaces for the dashes, since removing it would
    // leave no title.
    EXPECT_EQ(BlogIndex::title(u"2024-03-09.md"), "2024 03 09");
    // The capital form of this letter is two letters long, so the title grows by one character.
    EXPECT_EQ(BlogIndex::title(QString::fromUtf8("\u00dfpa.md")), QString::fromUtf8("SSpa"));
}
