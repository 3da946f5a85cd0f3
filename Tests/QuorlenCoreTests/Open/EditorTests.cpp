/*
 * Checks how each editor is asked to open a file at a given line and column. The launches function
 * returns attempts in order of preference: a link or a command-line tool that can carry the
 * position, where the editor has one, and last a plain start of the app. Whether a tool exists is
 * asked through a callback, which the tests count, since a lookup should happen only when its
 * answer matters. The remaining tests pin down the stored names, the editor lists and the desktop
 * ids.
 */
#include "Open/Editor.h"

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

struct LaunchCase {
    const char* name;
    Editor editor;
    QString path;
    std::optional<int> line;
    std::optional<int> column;
    // The callback gives this answer for whatever tool name it is asked about.
    bool toolThere;
    // In a sandbox tools are not run, so Zed and Xcode fall back to the plain app start even where
    // the tool is there.
    bool sandboxed;
    std::vector<Launch> expected;
};

// Takes the link already percent-encoded. Strict mode does not repair bad escapes, so a mistyped
// expectation is not quietly corrected.
Launch link(const char* text)
{
    return Launch::link(QUrl::fromEncoded(text, QUrl::StrictMode));
}

TEST(Editor, RawValues)
{
    // Raw values are matched exactly, including case and hyphen: the enumerator's spelling
    // "iaWriter" is not accepted, and neither is an empty string.
    EXPECT_EQ(fromRaw<Editor>(u"ia-writer"), Editor::iaWriter);
    EXPECT_EQ(fromRaw<Editor>(u"vscodium"), Editor::vscodium);
    for (const char16_t* raw : {u"iaWriter", u"VSCode", u""})
        EXPECT_EQ(fromRaw<Editor>(raw), std::nullopt) << QString::fromUtf16(raw).toStdString();
    EXPECT_EQ(name(Editor::iaWriter), "iA Writer");
    EXPECT_EQ(name(Editor::jetbrains), "JetBrains IDE");
}

TEST(Editor, FamiliesAndLists)
{
    for (const Editor editor : allCases<Editor>())
        EXPECT_EQ(isVSCodeFamily(editor), editor == Editor::vscode || editor == Editor::cursor ||
                                              editor == Editor::windsurf ||
                                              editor == Editor::vscodium);
    // Compares the order as well as the members, so moving an editor within a list fails here.
    EXPECT_EQ(std::vector(codeEditors().begin(), codeEditors().end()),
              (std::vector{Editor::vscode, Editor::cursor, Editor::zed, Editor::windsurf,
                           Editor::vscodium, Editor::nova, Editor::bbedit, Editor::xcode}));
    EXPECT_EQ(std::vector(markdownEditors().begin(), markdownEditors().end()),
              (std::vector{Editor::iaWriter, Editor::typora, Editor::markedit, Editor::obsidian}));
    // Mac-only apps have no desktop entry to be found by.
    for (const Editor editor :
         {Editor::bbedit, Editor::nova, Editor::xcode, Editor::iaWriter, Editor::markedit})
        EXPECT_TRUE(desktopIDs(editor).isEmpty());
    // The first id is checked by position, so putting another one in front of it changes the
    // result.
    EXPECT_EQ(desktopIDs(Editor::zed).first(), "dev.zed.Zed");
    EXPECT_TRUE(desktopIDs(Editor::obsidian).contains("md.obsidian.Obsidian"));
    EXPECT_EQ(desktopIDs(Editor::jetbrains).first(), "jetbrains-idea");
}

TEST(Editor, Launches)
{
    const std::vector<LaunchCase> cases = {
        {"vscode encodes the path, column 1 by default",
         Editor::vscode,
         "/a b/c.md",
         3,
         {},
         false,
         false,
         {link("vscode://file/a%20b/c.md:3:1"), Launch::app()}},
        {"path set keeps its characters, escapes ; # and non-ASCII",
         Editor::vscode,
         "/p/!$&'()*+,-.=@_~;#é.md",
         2,
         5,
         false,
         false,
         {link("vscode://file/p/!$&'()*+,-.=@_~%3B%23%C3%A9.md:2:5"), Launch::app()}},
        {"cursor without a line has no suffix",
         Editor::cursor,
         "/n/x y.md",
         {},
         {},
         false,
         false,
         {link("cursor://file/n/x%20y.md"), Launch::app()}},
        {"zed runs its tool with path:line:column",
         Editor::zed,
         "/p/x.md",
         7,
         2,
         true,
         false,
         {Launch::cli("zed", {"/p/x.md:7:2"}), Launch::app()}},
        {"zed without its tool", Editor::zed, "/p/x.md", 7, 2, false, false, {Launch::app()}},
        {"zed sandboxed", Editor::zed, "/p/x.md", 7, 2, true, true, {Launch::app()}},
        {"zed without a line", Editor::zed, "/p/x.md", {}, {}, true, false, {Launch::app()}},
        {"vscodium's tool is codium",
         Editor::vscodium,
         "/p/x.md",
         4,
         {},
         true,
         false,
         {Launch::cli("codium", {"-g", "/p/x.md:4:1"}), Launch::app()}},
        {"windsurf",
         Editor::windsurf,
         "/p/x.md",
         4,
         9,
         true,
         false,
         {Launch::cli("windsurf", {"-g", "/p/x.md:4:9"}), Launch::app()}},
        {"xcode needs no lookup",
         Editor::xcode,
         "/p/a.swift",
         10,
         3,
         false,
         false,
         {Launch::cli("/usr/bin/xed", {"-l", "10", "/p/a.swift"}), Launch::app()}},
        {"xcode sandboxed", Editor::xcode, "/p/a.swift", 10, {}, true, true, {Launch::app()}},
        {"nova line with column 1",
         Editor::nova,
         "/p/x.md",
         4,
         {},
         false,
         false,
         {link("nova://open?path=/p/x.md&line=4:1"), Launch::app()}},
        {"bbedit without a line",
         Editor::bbedit,
         "/p/a b.md",
         {},
         {},
         false,
         false,
         {link("x-bbedit://open?url=file:///p/a%2520b.md"), Launch::app()}},
        {"bbedit with a line",
         Editor::bbedit,
         "/p/x.md",
         3,
         4,
         false,
         false,
         {link("x-bbedit://open?url=file:///p/x.md&line=3&column=4"), Launch::app()}},
        {"obsidian gets no line; & and + are escaped",
         Editor::obsidian,
         "/v/a&b+c.md",
         3,
         {},
         false,
         false,
         {link("obsidian://open?path=/v/a%26b%2Bc.md"), Launch::app()}},
        {"typora", Editor::typora, "/p/x.md", 3, {}, true, false, {Launch::app()}},
        {"iA Writer", Editor::iaWriter, "/p/x.md", 3, {}, true, false, {Launch::app()}},
        {"markedit", Editor::markedit, "/p/x.md", {}, {}, true, false, {Launch::app()}},
        {"jetbrains", Editor::jetbrains, "/p/x.kt", 3, 1, true, false, {Launch::app()}},
    };
    for (const LaunchCase& c : cases) {
        SCOPED_TRACE(c.name);
        int asked = 0;
        // Counts the lookups; the name asked for is ignored, as the expected launch already shows
        // which tool was chosen.
        const auto available = [&](const QString&) {
            ++asked;
            return c.toolThere;
        };
        const std::vector<Launch> got =
            launches(c.editor, c.path, c.line, c.column, available, c.sandboxed);
        // Must be fatal: the loop below reads both lists by index and would run past the end of
        // the shorter one.
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i], c.expected[i])
                << got[i].url.toEncoded().toStdString() << " " << got[i].tool.toStdString() << " "
                << got[i].arguments.join(' ').toStdString();
        }
        // One lookup per call is the limit. None is allowed where the answer could not change the
        // result: for Xcode's fixed path, in a sandbox, or without a line to pass on.
        EXPECT_LE(asked, 1);
        if (c.editor == Editor::xcode || c.sandboxed || !c.line) {
            EXPECT_EQ(asked, 0);
        }
    }
}

}  // namespace

namespace {

TEST(Editor, LinkTextIsExact)
{
    // The path adds a blank and a literal percent sign, which must become %20 and %25; left as it
    // is, the percent sign could be read as the start of an escape.
    const auto got = launches(Editor::vscode, "/p/!$&'()*+,-.=@_~;#é %.md", 12, {}, {}, false);
    // Compares the encoded bytes instead of two QUrl values, so the exact spelling handed to the
    // editor is fixed, down to the default column 1.
    EXPECT_EQ(got.front().url.toEncoded(),
              "vscode://file/p/!$&'()*+,-.=@_~%3B%23%C3%A9%20%25.md:12:1");
}

}  // namespace
