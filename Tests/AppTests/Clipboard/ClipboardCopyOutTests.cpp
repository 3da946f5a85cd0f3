/*
 * Drives a ClipboardController with a fake clipboard, a fixed clock and hand-stepped timers, and
 * checks what it copies out, lists and opens. In the controller tests, take() puts contents on the
 * fake clipboard and ticks the controller, which makes the copy its front entry; the test hands
 * that entry back to the controller and reads the clipboard, the settings or a recorded call.
 * Hooks such as openLink are replaced by lambdas, so targets are recorded instead of opened. The
 * RTF round trip stands apart and calls RichText directly.
 */
#include "Clipboard/ClipboardController.h"
#include "Clipboard/RichText.h"
#include "FakeClipboard.h"
#include "Panel/SteppedTimers.h"

#include "Support/FixedClock.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;
using namespace std::chrono_literals;

namespace {

// Members are destroyed in reverse order, so the controller goes first, while the clipboard,
// clock, timers and settings it was given still exist, and the temporary folder goes last. The
// settings file and the image store both lie in that folder, which keeps the user's own settings
// out of the tests.
struct CopyOut {
    QTemporaryDir dir;
    FakeClipboard clipboard;
    FixedClock clock{QDateTime(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC)};
    SteppedTimers timers;
    QSettings defaults{dir.filePath("defaults.ini"), QSettings::IniFormat};
    std::unique_ptr<ClipboardController> controller;

    CopyOut()
    {
        controller = std::make_unique<ClipboardController>(
            clipboard, clock, ClipImageStore(dir.filePath("Clipboard Images")));
        controller->setTimers(timers);
        controller->setDefaults(&defaults);
        // Paths that begin with ~ resolve against this folder, so a test can create the file they
        // name.
        controller->home = dir.path();
        // Every root id maps to /w, so a copy made in folder shop of root r gets the scope
        // /w/shop.
        controller->rootFolder = [](const QString&) { return QStringLiteral("/w"); };
        controller->start();
    }
    // The result refers to the front of the controller's list, which the next copy changes. A
    // caller that takes further copies has to keep the entry by value or keep its id.
    const ClipboardController::Entry& take(const QMap<QString, QByteArray>& contents)
    {
        clipboard.copy(contents);
        controller->tick();
        return controller->entries().front();
    }
    const ClipboardController::Entry& take(const QString& text)
    {
        return take({{ClipTypes::plain, text.toUtf8()}});
    }
};

}  // namespace

// A copy goes out as plain text with HTML and RTF forms and its project's folder, and the watch
// does not take it back in, even when made to look again.
TEST(ClipboardCopyOutTest, OneItemOfEveryFormMarkedAsOurs)
{
    CopyOut c;
    c.controller->currentProject = [] { return std::optional(RootPath{"r", "shop"}); };
    const auto entry = c.take("not **really** markdown");
    c.controller->copy(entry);
    const QStringList types = c.clipboard.types();
    for (const QString& type : {ClipTypes::plainUtf8, ClipTypes::plain, ClipTypes::html,
                                ClipTypes::rtf, ClipTypes::scope})
        EXPECT_TRUE(types.contains(type)) << type.toStdString();
    EXPECT_EQ(c.clipboard.data(ClipTypes::plain), "not **really** markdown");
    EXPECT_EQ(c.clipboard.data(ClipTypes::scope), "/w/shop");
    // The RTF is parsed back into runs and written as Markdown, so the check is on what a reader
    // of the RTF gets and not on its exact source.
    const auto rtf = RichText::fromRtf(c.clipboard.data(ClipTypes::rtf));
    ASSERT_TRUE(rtf);
    EXPECT_EQ(ClipFormats::markdown(*rtf), "not **really** markdown");

    // Counted after the copy went out, so only the tick and the restart below could change it.
    const auto count = c.controller->entries().size();
    c.controller->tick();
    c.controller->stop();
    c.controller->start();
    EXPECT_EQ(c.controller->entries().size(), count);
    EXPECT_FALSE(ClipboardController::item("plain", std::nullopt)->hasFormat(ClipTypes::scope));
}

// "Copied" ends 1.2 seconds after the first copy of a copy; a flash of another copy is left
// alone by the earlier timer.
TEST(ClipboardCopyOutTest, CopiedFlashes)
{
    CopyOut c;
    const QUuid a = c.take("a").id;
    const QUuid b = c.take("b").id;
    // Looks the entry up afresh and returns it by value. The id must be in the list, since the
    // found position is dereferenced at once.
    const auto entry = [&](const QUuid& id) {
        return *std::ranges::find(c.controller->entries(), id, &ClipboardController::Entry::id);
    };
    // The second copy of the same entry at 600 ms does not restart the flash: it is still on at
    // 600 + 599 = 1199 ms and off at 1200 ms.
    c.controller->copy(entry(a));
    c.timers.advance(600ms);
    c.controller->copy(entry(a));
    c.timers.advance(599ms);
    EXPECT_EQ(c.controller->copied(), a);
    c.timers.advance(1ms);
    EXPECT_EQ(c.controller->copied(), std::nullopt);

    // Here the entry changes at 600 ms. At 1200 ms the time of the first flash is up but b stays
    // marked, and b's own 1.2 seconds end at 1800 ms.
    c.controller->copy(entry(a));
    c.timers.advance(600ms);
    c.controller->copy(entry(b));
    c.timers.advance(600ms);
    EXPECT_EQ(c.controller->copied(), b);
    c.timers.advance(600ms);
    EXPECT_EQ(c.controller->copied(), std::nullopt);
}

TEST(ClipboardCopyOutTest, PathsAndStyle)
{
    CopyOut c;
    // The URI list separates its lines with CRLF, while the copied paths are joined by a single
    // line feed with none at the end.
    const auto files =
        c.take({{ClipTypes::uriList, "file:///a/one\r\nfile:///a/two\r\nfile:///a/3"}});
    c.controller->copyPath(files);
    EXPECT_EQ(c.clipboard.data(ClipTypes::plainUtf8), "/a/one\n/a/two\n/a/3");
    EXPECT_EQ(c.controller->pathCopied(), files.id);

    // A value is stored only if the string has characters, so the loop covers a setting that was
    // never written as well as a word that names no style.
    for (const char* stored : {"", "fancy"}) {
        if (*stored) c.defaults.setValue("clipboard.markdownStyle", stored);
        EXPECT_EQ(c.controller->markdownStyle(), MarkdownStyle::standard) << stored;
    }
    c.controller->setMarkdownStyle(MarkdownStyle::stars);
    EXPECT_EQ(c.defaults.value("clipboard.markdownStyle").toString(), "stars");
    EXPECT_EQ(c.controller->markdownStyle(), MarkdownStyle::stars);
}

// A link opens as a link, an existing file by its path, and nothing else opens.
TEST(ClipboardCopyOutTest, WhatACopyOpens)
{
    CopyOut c;
    // Opening for writing creates the file, and the temporary QFile closes it at the end of the
    // statement. The cases below need it to exist, since a path to a missing file gives no target.
    QFile(c.dir.filePath("here.txt")).open(QIODevice::WriteOnly);
    using T = ClipboardController::OpenTarget;
    // The link case ends in a space that its target lacks, so text is trimmed first. A line break
    // inside a path and a bare relative name both give no target.
    struct Case {
        QString text;
        std::optional<T> target;
    } cases[] = {
        {"https://x.org/a ", T{T::link, QUrl("https://x.org/a")}},
        {"~/here.txt", T{T::file, QUrl::fromLocalFile(c.dir.filePath("here.txt"))}},
        {"~/gone.txt", std::nullopt},
        {c.dir.filePath("here.txt"), T{T::file, QUrl::fromLocalFile(c.dir.filePath("here.txt"))}},
        {"file://" + c.dir.filePath("here.txt"),
         T{T::file, QUrl::fromLocalFile(c.dir.filePath("here.txt"))}},
        {c.dir.path() + "/here\n.txt", std::nullopt},
        {"here.txt", std::nullopt},
    };
    for (const Case& one : cases)
        EXPECT_EQ(c.controller->openTarget(c.take(one.text)), one.target) << one.text.toStdString();
    // The text inside the bold tags is the path of a file that exists, so it is the rich form
    // alone that keeps this copy from opening.
    const auto& rich =
        c.take({{ClipTypes::html, ("<b>" + c.dir.filePath("here.txt") + "</b>").toUtf8()}});
    ASSERT_TRUE(rich.isRich);
    EXPECT_EQ(c.controller->openTarget(rich), std::nullopt);
}

TEST(RichTextTest, RtfWrittenReadsBack)
{
    // The first run holds braces and a backslash, which are RTF's own control characters and must
    // be escaped to survive the round trip.
    const std::vector<ClipFormats::Run> runs{
        {"plain {braces} \\ and\n", false, false, {}},
        {QString::fromUtf16(u"caf\u00e9 \U0001F600"), true, false, {}},
        {"tilted", false, true, {}},
        {"the site", false, false, "https://example.com/?a=1&b=2"},
    };
    const QByteArray rtf = RichText::toRtf(runs);
    // RTF writes a character as a signed 16-bit number. U+00E9 is 233; U+1F600 starts with the
    // surrogate 0xD83D, which is 55357, and 55357 - 65536 = -10179.
    for (const char* part : {"\\u233?", "\\u-10179?", "HYPERLINK \"https://example.com/?a=1&b=2\""})
        EXPECT_TRUE(rtf.contains(part)) << part;
    // Every byte must be plain ASCII. The cast matters where char is signed, because such a value
    // could never reach 0x80.
    EXPECT_FALSE(std::ranges::any_of(rtf, [](char c) { return uchar(c) >= 0x80; }));
    EXPECT_EQ(RichText::fromRtf(rtf), runs);
}

// The tab's list: every search word in any order and case, files by their media words, and
// the saved choice lists what all does.
TEST(ClipboardCopyOutTest, FilteredCopies)
{
    CopyOut c;
    c.take("Alpha beta gamma");
    c.take("only beta here");
    c.take("https://example.com/page");
    // This copy carries plain text beside its file URL. The file is what gets listed, so a search
    // for zzz has to find nothing.
    c.take({{ClipTypes::uriList, "file:///docs/report.pdf"}, {ClipTypes::plain, "zzz"}});
    c.take(QString::fromUtf16(u"\u2423\u2318 Questions\n1. Ship it? (yes/no)\n"));
    using Show = PanelState::ClipShow;
    // Reduces each entry to the first line of its original text, which keeps the many-line
    // question copy comparable as one string.
    const auto originals = [&](Show show, const QString& search) {
        QStringList words;
        for (const auto& entry : c.controller->entriesIn(std::nullopt, show, search))
            words << entry.original.section(u'\n', 0, 0);
        return words;
    };
    EXPECT_EQ(originals(Show::all, "  GAMMA   alpha "), QStringList{"Alpha beta gamma"});
    EXPECT_EQ(originals(Show::all, "report file"), QStringList{"file:/docs/report.pdf"});
    EXPECT_TRUE(originals(Show::all, "zzz").isEmpty());
    EXPECT_EQ(originals(Show::links, ""), QStringList{"https://example.com/page"});
    EXPECT_EQ(originals(Show::qa, "").size(), 1);
    EXPECT_EQ(originals(Show::saved, ""), originals(Show::all, ""));
    EXPECT_EQ(originals(Show::all, "").size(), 5);
}

// Links open only for web and mail addresses; a folder opens as a folder with or without its
// final slash, a file as a file.
TEST(ClipboardCopyOutTest, OpeningTargets)
{
    CopyOut c;
    QStringList opened;
    c.controller->openLink = [&](const QUrl& url) { opened << "link " + url.toString(); };
    c.controller->openFile = [&](const QUrl& url) { opened << "file " + url.toLocalFile(); };
    c.controller->openFolder = [&](const QUrl& url) { opened << "folder " + url.toLocalFile(); };
    QDir(c.dir.path()).mkdir("sub");
    QFile(c.dir.filePath("a.txt")).open(QIODevice::WriteOnly);
    using T = ClipboardController::OpenTarget;
    for (const T& target : {T{T::link, QUrl("https://x.org/")}, T{T::link, QUrl("file:///bin/sh")},
                            T{T::link, QUrl("mailto:a@b.org")},
                            T{T::file, QUrl::fromLocalFile(c.dir.filePath("sub"))},
                            T{T::file, QUrl::fromLocalFile(c.dir.filePath("a.txt"))}})
        c.controller->open(target);
    EXPECT_EQ(opened,
              (QStringList{"link https://x.org/", "link mailto:a@b.org",
                           "folder " + c.dir.filePath("sub"), "file " + c.dir.filePath("a.txt")}));
}
