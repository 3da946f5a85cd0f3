/*
 * Runs the clipboard transforms against a fake clipboard: contents are copied in, one transform is
 * called, and the clipboard is read back. ClipboardTools and ClipboardServices are two ways into
 * the same transforms that report a refusal differently, the first by false and a beep, the second
 * by an error text. A refusal must leave the clipboard as it was. One test also puts a
 * ClipboardController on the clipboard, to see the written result arrive there as a copy.
 */
#include "Clipboard/ClipboardServices.h"
#include "Clipboard/ClipboardTools.h"

#include "Clipboard/ClipKind.h"
#include "Clipboard/ClipboardController.h"
#include "Clipboard/LinkCleaner.h"
#include "FakeClipboard.h"
#include "Support/FixedClock.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;
using namespace Qt::StringLiterals;

namespace {

using Contents = QMap<QString, QByteArray>;

// Its Markdown differs from the plain "bold it link" copied beside it, so a result shows which of
// the two types was read.
const QByteArray richHtml = "<b>bold</b> <i>it</i> <a href=\"https://x.org/\">link</a>";

ClipboardTools::Settings settings()
{
    return {MarkdownStyle::standard, UnindentMode::flush, LinkCleaner::defaults()};
}

// Reads the one type, so a result must be found there even when the copy came in as plainUtf8.
QString plainOn(const FakeClipboard& clipboard)
{
    return QString::fromUtf8(clipboard.data(ClipTypes::plain));
}

}  // namespace

TEST(ClipboardTools, TransformsTheClipboardText)
{
    const Contents rich{{ClipTypes::html, richHtml}, {ClipTypes::plain, "bold it link"}};
    const struct {
        ClipTransform transform;
        Contents contents;
        QString result;
    } cases[] = {
        {ClipTransform::markdown, rich, u"**bold** *it* [link](https://x.org/)"_s},
        // Every other transform works on the plain text only.
        {ClipTransform::verbatim, rich, u"```\nbold it link\n```"_s},
        {ClipTransform::markdown, {{ClipTypes::plain, "just text"}}, u"just text"_s},
        {ClipTransform::stripPrompts, {{ClipTypes::plain, "$ ls\n$ pwd"}}, u"ls\npwd"_s},
        {ClipTransform::cleanLink,
         {{ClipTypes::plainUtf8, "https://x.org/?utm_source=a&id=2"}},
         u"https://x.org/?id=2"_s},
    };
    // Each case gets its own clipboard, so no result can be left over from the case before.
    for (const auto& c : cases) {
        FakeClipboard clipboard;
        clipboard.copy(c.contents);
        int beeps = 0;
        EXPECT_TRUE(ClipboardTools::transformClipboard(clipboard, c.transform, settings(),
                                                       [&] { ++beeps; }));
        EXPECT_EQ(plainOn(clipboard), c.result) << ClipTransforms::toRaw(c.transform).toStdString();
        // HTML is expected even where plain text alone was copied in, so it has to come from the
        // transform.
        EXPECT_TRUE(clipboard.types().contains(ClipTypes::html));
        EXPECT_EQ(beeps, 0);
    }
}

TEST(ClipboardTools, TheChosenMarkdownStyleApplies)
{
    // A lone bold line is a label: a heading in the standard style, bold in "Bold headings".
    const struct {
        MarkdownStyle style;
        QString result;
    } cases[] = {{MarkdownStyle::standard, u"## x"_s}, {MarkdownStyle::boldHeadings, u"**x**"_s}};
    for (const auto& c : cases) {
        FakeClipboard clipboard;
        clipboard.copy({{ClipTypes::html, "<b>x</b>"}});
        // settings() returns a fresh value, so changing the style here reaches no other case.
        ClipboardTools::Settings chosen = settings();
        chosen.style = c.style;
        ClipboardTools::transformClipboard(clipboard, ClipTransform::markdown, chosen, {});
        EXPECT_EQ(plainOn(clipboard), c.result);
    }
}

TEST(ClipboardTools, UnreadableCopiesAreLeftAlone)
{
    const Contents image{{u"image/png"_s, "png bytes"}};
    // The first two hold plain text that could be read, so the refusal has to come from the type
    // beside it; the last has no text at all.
    const Contents cases[] = {
        {{u"org.nspasteboard.ConcealedType"_s, ""}, {ClipTypes::plain, "hunter2"}},
        {{ClipTypes::passwordHint, "secret"}, {ClipTypes::plain, "hunter2"}},
        image,
    };
    for (const Contents& contents : cases) {
        FakeClipboard clipboard;
        clipboard.copy(contents);
        // Taken after the copy, so that any later difference is a write by the transform.
        const int before = clipboard.changeCount();
        int beeps = 0;
        EXPECT_FALSE(ClipboardTools::transformClipboard(clipboard, ClipTransform::plain, settings(),
                                                        [&] { ++beeps; }));
        EXPECT_EQ(beeps, 1);
        EXPECT_EQ(clipboard.changeCount(), before);
        // keys() is sorted, so this compares the order of the types as well as their names.
        EXPECT_EQ(clipboard.types(), contents.keys());
        // The same copy handed to an entry gives its error text.
        EXPECT_EQ(ClipboardServices().perform(ClipTransform::plain, clipboard, settings()),
                  u"Quorlen couldn't read the selected text."_s);
        EXPECT_EQ(clipboard.changeCount(), before);
    }
}

TEST(ClipboardTools, TheWatchTakesTheResultInAsANewCopy)
{
    QTemporaryDir dir;
    FakeClipboard clipboard;
    FixedClock clock{QDateTime(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC)};
    ClipboardController controller(clipboard, clock, ClipImageStore(dir.filePath(u"i"_s)));
    controller.tick();
    clipboard.copy({{ClipTypes::plain, "$ make"}});
    controller.tick();
    ASSERT_EQ(controller.entries().size(), 1U);
    ClipboardTools::transformClipboard(clipboard, ClipTransform::stripPrompts, settings(), {});
    // The result must not be marked as the app's own; the next tick then files "make" as a second
    // entry in front of "$ make".
    EXPECT_FALSE(clipboard.isOwn());
    controller.tick();
    ASSERT_EQ(controller.entries().size(), 2U);
    EXPECT_EQ(controller.entries().front().original, u"make"_s);
}

TEST(ClipboardServices, TenEntriesOnePerTransform)
{
    const auto& entries = ClipboardServices::entries();
    ASSERT_EQ(entries.size(), 10U);
    for (const auto& [name, transform] : entries) EXPECT_EQ(name, ClipTransforms::toRaw(transform));
    EXPECT_EQ(entries.front().first, u"unwrap"_s);
    EXPECT_EQ(entries.back().first, u"cleanLink"_s);

    FakeClipboard clipboard;
    clipboard.copy({{ClipTypes::html, richHtml}, {ClipTypes::plain, "bold it link"}});
    // No value means success, since perform() returns the error text when it refuses.
    EXPECT_EQ(ClipboardServices().perform(ClipTransform::markdown, clipboard, settings()),
              std::nullopt);
    // Unlike transformClipboard(), this leaves no HTML on the clipboard, only the two plain types.
    EXPECT_EQ(clipboard.types(), (QStringList{ClipTypes::plain, ClipTypes::plainUtf8}));
    EXPECT_EQ(plainOn(clipboard), u"**bold** *it* [link](https://x.org/)"_s);
}
