/*
 * Checks where an image saved into a post ends up, which link the post gets, which name is
 * suggested and which bytes are written. SiteFixture writes posts into a temporary folder and
 * hands the controller a snapshot that lists them. The rule for images is learned from those posts
 * in the background, so tests that depend on it call learned() before they ask for a plan or a
 * name. The byte tests at the end need no controller: they write real image files and pass them to
 * PostImageBytes.
 */
#include "Clipboard/ClipboardController.h"
#include "Clipboard/PostImageBytes.h"
#include "FakeClipboard.h"
#include "Snapshot/IndexSnapshot.h"

#include "Support/FixedClock.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

// The path is relative to the site's root, and the body is what the image rule is learned from.
struct PostFile {
    QString path;
    QString body;
    bool draft = false;
};

// A controller over one site at the top of a temporary watched folder, its posts on disk.
struct SiteFixture {
    // Declaration order matters: the controller is built from the clipboard, the clock and a path
    // inside the folder, so these come before it and outlive it.
    QTemporaryDir dir;
    FakeClipboard clipboard;
    FixedClock clock{QDateTime(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC)};
    ClipboardController controller{clipboard, clock, ClipImageStore(dir.filePath("Images"))};
    std::shared_ptr<IndexSnapshot> snapshot = std::make_shared<IndexSnapshot>();
    // Read through the imageFolder hook at each call, so a test can change the rule between two
    // plans. Without a value, no rule is set.
    std::optional<QString> setRule;
    QString root;

    // The hooks capture this, so the fixture has to stay where it was built. Only its own root id
    // resolves to a folder; other ids get an empty path.
    SiteFixture(const QString& rootId, HugoSite site, const std::vector<PostFile>& posts)
        : root(rootId)
    {
        QDir().mkpath(dir.filePath("w"));
        controller.rootFolder = [this](const QString& id) {
            return id == root ? dir.filePath("w") : QString();
        };
        controller.snapshot = [this] { return std::shared_ptr<const IndexSnapshot>(snapshot); };
        controller.imageFolder = [this](const RootPath&) { return setRule; };
        site.ref = RootPath{root, ""};
        // Counted down before use, so each post is a minute older than the one before it: with the
        // clock at 9:00 the first is dated 8:59 and the second 8:58. The first post in a list is
        // therefore the newest.
        int minutes = 0;
        for (const PostFile& post : posts) {
            write(post.path, post.body.toUtf8());
            Post indexed;
            indexed.file = RootPath{root, post.path};
            indexed.title = QFileInfo(post.path).baseName();
            indexed.isDraft = post.draft;
            indexed.modified = clock.now().addSecs(60 * --minutes);
            site.posts.push_back(indexed);
        }
        snapshot->setSites({site});
    }
    // Creates missing parent folders, since QFile does not. A failed open ends only this function,
    // and the caller goes on with the failure recorded. The file is closed on return, so its bytes
    // are there for the next reader.
    void write(const QString& path, const QByteArray& bytes)
    {
        const QString full = dir.filePath("w/" + path);
        QDir().mkpath(QFileInfo(full).path());
        QFile file(full);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const HugoSite& site() const { return snapshot->sites().front(); }
    // The rule once the site's posts were read off the thread.
    ClipboardController::ImageRule learned()
    {
        // The signal is connected before the rule is asked for, so an early answer is not missed.
        // The first call starts the reading, the wait runs the event loop for up to five seconds,
        // and the second call returns the result. The connection must go before the function ends,
        // because its lambda refers to a local variable.
        bool told = false;
        auto connection = QObject::connect(&controller, &ClipboardController::imageRulesChanged,
                                           [&] { told = true; });
        controller.imageRule(site());
        EXPECT_TRUE(QTest::qWaitFor([&] { return told; }, 5000));
        QObject::disconnect(connection);
        return controller.imageRule(site());
    }
    ClipboardController::PostChoice choice()
    {
        // Posts that are not drafts are not offered for these arguments: the rows with four posts
        // still give one choice, their draft.
        auto choices = controller.postChoices(std::nullopt, {});
        EXPECT_EQ(choices.size(), 1u);
        return choices.front();
    }
};

// The path stays unset, as planning gets by with the type and size. The test that renders bytes
// fills it in.
ClipImage image(QString type = "png", QSize pixels = {200, 100})
{
    ClipImage made;
    made.type = std::move(type);
    made.pixels = pixels;
    return made;
}

// Rows are filled by position. The last three fields have defaults, so a row that needs none of
// them can stop after the link.
struct PlacementRow {
    const char* name;
    SiteSystem system;
    std::vector<PostFile> posts;  // the draft is the one saved into
    std::optional<QString> setRule;
    // Each value is passed as the last argument of plan(), and the row's expected result must hold
    // for all of them.
    std::vector<bool> wishes;
    QString file;
    QString link;
    // Where a single-file post moves when it becomes a folder of its own, as from trip.md to
    // trip/index.md; no value means that the post stays.
    std::optional<QString> folderPost = std::nullopt;
    QString staticDir = "static";
    bool postAssets = false;
};

// An image named without a folder lies next to its post. A site with such a post teaches the
// controller to put new images there too.
const QString beside = "![](x.png)\n";

// For a single Hugo file the wish decides only if the site gives a reason to move it: another post
// with an image beside it, or two of three other posts being folders. Then true moves trip.md to
// trip/index.md with a.png beside it, and false uses static/images/trip. A set rule with a leading
// slash counts from the static folder and one without from the post's folder, so "/img" gives
// static/img/a.png and "img" gives content/posts/img/a.png. The Jekyll date is not part of the
// folder name.
std::vector<PlacementRow> rows()
{
    // For rows with this list the wish must make no difference.
    const std::vector<bool> either{false, true};
    return {
        {"HugoSingleFiles",
         SiteSystem::hugo,
         {{"content/posts/trip.md", "", true}},
         {},
         either,
         "static/images/trip/a.png",
         "/images/trip/a.png"},
        {"HugoBundle",
         SiteSystem::hugo,
         {{"content/posts/trip/index.md", "", true}},
         {},
         either,
         "static/images/trip/a.png",
         "/images/trip/a.png"},
        {"HugoLearnedBesideBundle",
         SiteSystem::hugo,
         {{"content/posts/trip/index.md", beside, true}},
         {},
         either,
         "content/posts/trip/a.png",
         "a.png"},
        {"HugoLearnedBesideMoves",
         SiteSystem::hugo,
         {{"content/posts/trip.md", "", true}, {"content/posts/old/index.md", beside}},
         {},
         {true},
         "content/posts/trip/a.png",
         "a.png",
         "content/posts/trip/index.md"},
        {"HugoLearnedBesideStays",
         SiteSystem::hugo,
         {{"content/posts/trip.md", "", true}, {"content/posts/old/index.md", beside}},
         {},
         {false},
         "static/images/trip/a.png",
         "/images/trip/a.png"},
        {"HugoBundlesMoves",
         SiteSystem::hugo,
         {{"content/posts/trip.md", "", true},
          {"content/posts/b/index.md", ""},
          {"content/posts/c/index.md", ""},
          {"content/posts/d.md", ""}},
         {},
         {true},
         "content/posts/trip/a.png",
         "a.png",
         "content/posts/trip/index.md"},
        {"HugoBundlesStays",
         SiteSystem::hugo,
         {{"content/posts/trip.md", "", true},
          {"content/posts/b/index.md", ""},
          {"content/posts/c/index.md", ""},
          {"content/posts/d.md", ""}},
         {},
         {false},
         "static/images/trip/a.png",
         "/images/trip/a.png"},
        {"HugoSetRelative",
         SiteSystem::hugo,
         {{"content/posts/trip.md", "", true}},
         "img",
         either,
         "content/posts/img/a.png",
         "img/a.png"},
        {"HugoSetStatic",
         SiteSystem::hugo,
         {{"content/posts/trip.md", "", true}},
         "/img",
         either,
         "static/img/a.png",
         "/img/a.png"},
        {"Jekyll",
         SiteSystem::jekyll,
         {{"_posts/2024-05-01-trip.md", "", true}},
         {},
         either,
         "assets/images/trip/a.png",
         "/assets/images/trip/a.png"},
        {"Hexo",
         SiteSystem::hexo,
         {{"source/_posts/trip.md", "", true}},
         {},
         either,
         "source/images/trip/a.png",
         "/images/trip/a.png",
         {},
         "source"},
        {"HexoSet",
         SiteSystem::hexo,
         {{"source/_posts/trip.md", "", true}},
         "/img",
         either,
         "source/img/a.png",
         "/img/a.png",
         {},
         "source"},
        {"HexoAssetFolders",
         SiteSystem::hexo,
         {{"source/_posts/trip.md", "", true}},
         {},
         either,
         "source/_posts/trip/a.png",
         "a.png",
         {},
         "source",
         true},
        {"Markdown",
         SiteSystem::markdown,
         {{"posts/trip.md", "", true}},
         {},
         either,
         "posts/images/trip/a.png",
         "images/trip/a.png"},
        {"Astro",
         SiteSystem::astro,
         {{"src/content/blog/trip.md", "", true}},
         {},
         either,
         "src/content/blog/a.png",
         "a.png"},
        {"EleventySetStatic",
         SiteSystem::eleventy,
         {{"posts/trip.md", "", true}},
         "/img",
         either,
         "img/a.png",
         "/img/a.png"},
    };
}

class WhereTheImageGoes : public ::testing::TestWithParam<PlacementRow> {};

}  // namespace

// The set rule is in place and the site's posts are read before the first plan, since both feed
// into it. The plan is made once per wish on the same fixture, so making one must not change the
// next.
TEST_P(WhereTheImageGoes, PlansTheFileTheLinkAndTheMove)
{
    const PlacementRow& row = GetParam();
    HugoSite site;
    site.system = row.system;
    site.staticDir = row.staticDir;
    site.postAssets = row.postAssets;
    SiteFixture fixture(QString("R-") + row.name, site, row.posts);
    fixture.setRule = row.setRule;
    fixture.learned();
    for (const bool wish : row.wishes) {
        const auto plan = fixture.controller.plan(fixture.choice(), image(), "a", "", wish);
        // Stops here without a plan, because the checks below dereference it.
        ASSERT_TRUE(plan) << wish;
        EXPECT_EQ(plan->image, (RootPath{fixture.root, row.file})) << wish;
        EXPECT_EQ(plan->markdown, "![](" + row.link + ")") << wish;
        EXPECT_EQ(plan->folderPost.has_value(), row.folderPost.has_value()) << wish;
        if (row.folderPost) {
            EXPECT_EQ(plan->folderPost->path, *row.folderPost);
        }
    }
}

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Sites, WhereTheImageGoes, ::testing::ValuesIn(rows()),
                         [](const auto& test) { return std::string(test.param.name); });

// A set rule that climbs out of the site gives no plan, so there is nothing to save.
TEST(PostSavingTest, ARuleThatLeavesTheFolderGivesNoPlan)
{
    SiteFixture fixture("R-climb", {}, {{"content/posts/trip.md", "", true}});
    // From a static folder one level deep, this rule leads to ../x, which is above the site.
    fixture.setRule = "/../../x";
    EXPECT_FALSE(fixture.controller.plan(fixture.choice(), image(), "a", "", false));
    // The same post and image with an ordinary rule do give a plan, so the refusal above comes
    // from the rule alone.
    fixture.setRule = "/img";
    EXPECT_TRUE(fixture.controller.plan(fixture.choice(), image(), "a", "", false));
}

// The suggestion is the slug with the lowest free number in the image's folder, in any case.
TEST(PostSavingTest, SuggestedNamesSkipTakenFilesWhateverTheirCase)
{
    SiteFixture fixture("R-names", {}, {{"content/posts/trip/index.md", beside, true}});
    // Makes the post's own folder the image folder, which is where the files below are written.
    fixture.learned();
    EXPECT_EQ(fixture.controller.suggestedName(fixture.choice(), image(), false), "trip-1");
    // The folder is looked at again for each suggestion. With trip-1 taken, and trip-2 taken in
    // capitals, the next free name is trip-3.
    fixture.write("content/posts/trip/trip-1.png", "x");
    fixture.write("content/posts/trip/TRIP-2.png", "x");
    EXPECT_EQ(fixture.controller.suggestedName(fixture.choice(), image(), false), "trip-3");
}

// Forty unchanged posts are read once; a new post makes the site learn again.
TEST(PostSavingTest, AnUnchangedSiteIsLearnedOnce)
{
    // One draft and 39 further posts make forty, each with an image beside it.
    std::vector<PostFile> posts{{"content/posts/trip/index.md", beside, true}};
    for (int i = 0; i < 39; ++i)
        posts.push_back({QString("content/posts/p%1/index.md").arg(i), beside});
    SiteFixture fixture("R-once", {}, posts);
    EXPECT_TRUE(fixture.learned().learned);
    for (const auto& post : posts) QFile::remove(fixture.dir.filePath("w/" + post.path));
    // Answered at once, so from what was learned rather than from the files now gone.
    EXPECT_TRUE(fixture.controller.imageRule(fixture.site()).learned);
    // A copy of the site is extended and put into the snapshot, as the fixture only hands out a
    // const reference. The added post has no file on disk; its place in the list is enough to make
    // the learned rule outdated.
    auto site = fixture.site();
    Post added;
    added.file = RootPath{fixture.root, "content/posts/new.md"};
    site.posts.push_back(added);
    fixture.snapshot->setSites({site});
    EXPECT_FALSE(fixture.controller.imageRule(fixture.site()).learned);
}

namespace {

// An uncompressed 8-bit RGB TIFF in one strip, as a program puts one on the clipboard.
QByteArray tiff(QSize size)
{
    // Three bytes per pixel. The width is widened first, so the product is not computed in int.
    const QByteArray pixels(qsizetype(size.width()) * size.height() * 3, '\x40');
    // The length is given because the header contains a zero byte, at which a plain C string would
    // end. The letters II announce little-endian numbers, so the helpers below write the low byte
    // first.
    QByteArray out("II\x2a\0", 4);
    const auto u16 = [&out](quint32 v) {
        out += char(v & 0xff);
        out += char((v >> 8) & 0xff);
    };
    const auto u32 = [&](quint32 v) {
        u16(v & 0xffff);
        u16(v >> 16);
    };
    const quint32 entries = 8;
    // The directory follows the 8-byte header: 2 bytes for the count, 8 entries of 12 bytes and 4
    // for the next offset, so the bit depths start at 8 + 2 + 96 + 4 = 110 and the pixels at 116.
    // Adding an entry means raising the count above, or both offsets are wrong.
    const quint32 bitsAt = 8 + 2 + entries * 12 + 4;
    const quint32 pixelsAt = bitsAt + 6;
    u32(8);
    u16(entries);
    // An entry takes 12 bytes whatever its type. A single 16-bit value fills the first half of the
    // value field and is padded with zeros.
    const auto entry = [&](quint16 tag, quint16 type, quint32 count, quint32 value) {
        u16(tag);
        u16(type);
        u32(count);
        if (type == 3 && count == 1) {
            u16(value);
            u16(0);
        } else {
            u32(value);
        }
    };
    // TIFF wants the entries in ascending order of tag. The three bit depths take 6 bytes and do
    // not fit the 4-byte value field, so that entry holds their offset.
    entry(256, 4, 1, quint32(size.width()));
    entry(257, 4, 1, quint32(size.height()));
    entry(258, 3, 3, bitsAt);
    entry(259, 3, 1, 1);
    entry(262, 3, 1, 2);
    entry(273, 4, 1, pixelsAt);
    entry(277, 3, 1, 3);
    entry(279, 4, 1, quint32(pixels.size()));
    // A next offset of zero ends the chain of directories; the three depths that follow then land
    // at bitsAt.
    u32(0);
    u16(8);
    u16(8);
    u16(8);
    return out + pixels;
}

// The file is named after the format, so a second case of the same format replaces the first one's
// file. TIFF is written by hand and so does not depend on Qt being able to write it.
QString imageFile(const QTemporaryDir& dir, const char* format, QSize size)
{
    const QString path = dir.filePath(QString("copy.") + format);
    if (QByteArray(format) == "tiff") {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(tiff(size));
        return path;
    }
    QImage pixels(size, QImage::Format_RGB32);
    pixels.fill(Qt::darkCyan);
    EXPECT_TRUE(pixels.save(path, format));
    return path;
}

}  // namespace

// The bytes saved match their extension: a JPEG keeps its bytes, a TIFF becomes PNG, and a
// small image flagged half keeps its bytes, since Half Size counts from 64 pixels.
TEST(PostSavingTest, SavedBytesMatchTheirExtension)
{
    QTemporaryDir dir;
    // The flag sameBytes is checked both ways: where it is false, the rendered bytes must differ
    // from the file.
    struct Case {
        const char* format;
        QSize size;
        bool half;
        QString ext;
        bool sameBytes;
        QByteArray written;
    };
    // Only the last row is really halved, from 200 by 100 to 100 by 50, which forces a new
    // encoding although the type stays PNG.
    const Case cases[] = {
        {"jpeg", {200, 100}, false, "jpg", true, "jpeg"},
        {"tiff", {200, 100}, false, "png", false, "png"},
        {"jpeg", {40, 40}, true, "jpg", true, "jpeg"},
        {"png", {200, 100}, true, "png", false, "png"},
    };
    for (const Case& c : cases) {
        ClipImage copied = image(c.format, c.size);
        copied.path = imageFile(dir, c.format, c.size);
        copied.half = c.half;
        EXPECT_EQ(PostImageBytes::extension(copied), c.ext) << c.format;
        const auto bytes = PostImageBytes::render(copied);
        ASSERT_TRUE(bytes) << c.format;
        QFile original(copied.path);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        EXPECT_EQ(*bytes == original.readAll(), c.sameBytes) << c.format;
        // The buffer carries no file name, so the reader has to tell the format from the bytes
        // themselves.
        QBuffer buffer;
        buffer.setData(*bytes);
        QImageReader reader(&buffer);
        EXPECT_EQ(reader.format(), c.written) << c.format;
        if (c.half && c.size.width() >= 64) {
            EXPECT_EQ(reader.size(), c.size / 2);
        }
    }
}
