/*
 * Checks two independent helpers for copied text and files. AnswerDrop joins a caption, the
 * answers and a filing folder into a record, then writes it as JSON. ClaudeCopy makes plain file
 * names, names images by time and finds a name not yet taken. Fixed times, zones and home folders
 * are passed in, so results don't depend on the machine.
 */
#include "Clipboard/AnswerDrop.h"
#include "Clipboard/ClaudeCopy.h"

#include "Support/TestText.h"

#include <QProcess>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

const QDateTime kAt = QDateTime(QDate(2026, 3, 1), QTime(9, 15, 42), Qt::UTC);

QString caption(const char* scope)
{
    return s(u"\u2423\u2318 Questions \u00B7 review \u00B7 in ") + scope;
}

}  // namespace

// The folder comes from the marker when it names a path, expanded against the home folder;
// otherwise from the project the copy is filed under.
TEST(AnswerDropTest, FolderFromMarkerOrFiling)
{
    struct Case {
        std::optional<QString> caption;
        std::optional<QString> filed;
        std::optional<QString> folder;
        std::optional<QString> session;
    };
    // "~/code/app" becomes /Users/u/code/app and wins over the filed folder, while "/srv/app/"
    // loses its last slash. "code/app" is not rooted, so the filed folder is used, but the session
    // is still read from the marker. With neither source there is no drop at all.
    const Case cases[] = {
        {caption("~/code/app"), "/Users/u/work", "/Users/u/code/app", "review"},
        {caption("~"), std::nullopt, "/Users/u", "review"},
        {caption("/srv/app/"), std::nullopt, "/srv/app", "review"},
        {caption("code/app"), "/Users/u/work", "/Users/u/work", "review"},
        {QString("Questions for you"), "/Users/u/work", "/Users/u/work", std::nullopt},
        {QString("Questions for you"), std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto drop = AnswerDrop::make(c.caption, "1. B", c.filed, u"/Users/u", kAt);
        ASSERT_EQ(drop.has_value(), c.folder.has_value());
        if (!drop) continue;
        EXPECT_EQ(drop->folder, *c.folder);
        EXPECT_EQ(drop->session, c.session);
        EXPECT_EQ(drop->caption, c.caption);
    }
    // Empty answers give no drop, even though the folder is known.
    EXPECT_FALSE(AnswerDrop::make(caption("~"), "", "/x", u"/Users/u", kAt));
}

// The file's JSON is canonical: what `jq -cS .` would make of it, slashes as they are.
TEST(AnswerDropTest, EncodedIsCanonicalJson)
{
    const auto drop =
        AnswerDrop::make(std::nullopt, "1. B\n2. \"yes\"", "/Users/u/code/app", u"/Users/u", kAt);
    ASSERT_TRUE(drop);
    const auto bytes = drop->encoded();
    ASSERT_TRUE(bytes);
    // The keys come in sorted order, and the absent caption and session are left out rather than
    // written as null.
    EXPECT_EQ(*bytes, QByteArray(R"({"answers":"1. B\n2. \"yes\"","at":"2026-03-01T09:15:42Z",)"
                                 R"("folder":"/Users/u/code/app"})"));
    QProcess jq;
    jq.start("jq", {"-cS", "."});
    if (!jq.waitForStarted()) GTEST_SKIP() << "jq is not installed";
    jq.write(*bytes);
    jq.closeWriteChannel();
    ASSERT_TRUE(jq.waitForFinished());
    // jq ends its output with a line break, which is trimmed before comparing.
    EXPECT_EQ(jq.readAllStandardOutput().trimmed(), *bytes);
}

TEST(ClaudeCopyTest, PlainNames)
{
    struct Case {
        const char16_t* name;
        std::optional<QString> plain;
    };
    // Accents and case are folded, and a run of other characters becomes one hyphen: " (" and ") "
    // each give one. A name with nothing left before its extension gives no result.
    const Case cases[] = {
        {u"R\u00E9sum\u00E9 Final.PDF", "resume-final.pdf"},
        {u"Report (final) draft 2.docx", "report-final-draft-2.docx"},
        {u"a--b.md", "a-b.md"},
        {u"\u65E5\u672C\u8A9E.png", std::nullopt},
        {u"Notes", "notes"},
    };
    for (const Case& c : cases) EXPECT_EQ(ClaudeCopy::plain(c.name), c.plain);
}

TEST(ClaudeCopyTest, ImageNamesAndFreeNames)
{
    const QTimeZone zone("Europe/Paris");
    const QDateTime at(QDate(2026, 3, 5), QTime(9, 7, 30), zone);
    // The time goes in as UTC, 08:07, and comes out as 0907, so the name follows the zone passed
    // in. Seconds are dropped, so two images from one minute share a name and need free() to part
    // them.
    const QString first = ClaudeCopy::imageName(true, at.toUTC(), u"png", zone);
    EXPECT_EQ(first, "screenshot-2026-03-05-0907.png");
    EXPECT_EQ(ClaudeCopy::imageName(false, at, u"jpg", zone), "image-2026-03-05-0907.jpg");
    EXPECT_EQ(ClaudeCopy::free(first, {first}), "screenshot-2026-03-05-0907-2.png");
    // The number goes before the extension and counts up from 2 past taken names; without an
    // extension it goes at the end.
    EXPECT_EQ(ClaudeCopy::free("notes.md", {"notes.md", "notes-2.md"}), "notes-3.md");
    EXPECT_EQ(ClaudeCopy::free("README", {"README"}), "README-2");
    EXPECT_EQ(ClaudeCopy::folder(1000), "/tmp/quorlen-1000");
    // A JPEG halved is saved as PNG; one too small to halve keeps its kind.
    EXPECT_EQ(ClaudeCopy::imageExtension(false, ClaudeCopy::halves(true, 64, 80), true), "png");
    // One pixel decides it: 64 by 80 is halved, 63 by 80 is not.
    EXPECT_EQ(ClaudeCopy::imageExtension(false, ClaudeCopy::halves(true, 63, 80), true), "jpg");
    EXPECT_EQ(ClaudeCopy::imageExtension(true, true, false), "jpg");
}
