/*
 * Checks which editors are offered for a file, in what order and for what reason. The resolver
 * gets the user's choices and a callback that tells whether an editor is installed; resolve then
 * takes a path and the marker names found around it. Explicit choices come first, then hints from
 * the project, then the general Markdown and code editors, and the system default closes the list.
 * An editor is listed once, under the first reason that brings it up, and is left out if not
 * installed.
 */
#include "Open/EditorResolver.h"

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

using Choice = EditorResolver::Choice;
using Kind = EditorResolver::Reason::Kind;
using Reason = EditorResolver::Reason;

// No editor means that the system decides. The name is filled in for reasons that rest on a
// marker, and holds that marker.
Choice choice(std::optional<Editor> editor, Kind kind, QString name = {})
{
    return {editor, Reason::of(kind, std::move(name))};
}

// Ends each expected list, so there is a way to open the file even when nothing is chosen or
// installed.
const Choice kSystem = choice(std::nullopt, Kind::systemDefault);

// Defaults let a case name only the picks it needs. Designated initialisers must follow the order
// of these fields, so moving a field breaks the cases below.
struct Picks {
    std::optional<Editor> project = std::nullopt;
    std::optional<Editor> root = std::nullopt;
    bool vault = false;
    std::optional<Editor> code = std::nullopt;
    std::optional<Editor> markdown = std::nullopt;
};

EditorResolver::Choices choices(const Picks& p)
{
    EditorResolver::Choices c;
    c.projectOverride = p.project;
    c.rootEditor = p.root;
    c.vaultMarkdownInObsidian = p.vault;
    c.codeEditor = p.code;
    c.markdownEditor = p.markdown;
    return c;
}

struct ResolveCase {
    const char* name;
    EditorResolver::Choices choices;
    // What the callback answers from; an editor missing here must not appear in the result, even
    // as the project override.
    QSet<Editor> installed;
    QString path;
    // Bare names, not paths. Unknown ones have no effect, and the whole ending must fit:
    // x.xcodeprojx is no Xcode project.
    QSet<QString> markers;
    std::vector<Choice> expected;
};

TEST(EditorResolver, Resolve)
{
    const QSet<Editor> all(allCases<Editor>().begin(), allCases<Editor>().end());
    // The .vscode cases show how reasons interact. With Cursor as code editor, the marker itself
    // yields Cursor, and the later code editor entry is dropped as a repeat. With Zed, the marker
    // yields VS Code and Zed follows as code editor. If VS Code is not installed, just Zed is
    // left. For Apple projects the first matching marker in text order is reported, so
    // App.xcodeproj beats Package.swift, and .git, though it sorts earlier, is no such marker.
    const std::vector<ResolveCase> cases = {
        {"nothing chosen or installed", {}, {}, "/p/a.md", {".obsidian", ".vscode"}, {kSystem}},
        {"an uninstalled override is skipped",
         choices(Picks{.project = Editor::typora, .root = Editor::zed}),
         {Editor::zed},
         "/p/a.md",
         {},
         {choice(Editor::zed, Kind::rootConfig), kSystem}},
        {"first reason wins",
         choices(Picks{.project = Editor::zed, .root = Editor::zed, .code = Editor::zed}),
         all,
         "/p/a.md",
         {},
         {choice(Editor::zed, Kind::projectOverride), kSystem}},
        {"vault rule off",
         choices(Picks{.vault = false}),
         all,
         "/v/a.md",
         {".obsidian"},
         {kSystem}},
        {"vault after the explicit choices, then markdown and code editors",
         choices(Picks{.project = Editor::zed,
                       .root = Editor::cursor,
                       .vault = true,
                       .code = Editor::vscode,
                       .markdown = Editor::typora}),
         all,
         "/v/a.md",
         {".obsidian"},
         {choice(Editor::zed, Kind::projectOverride), choice(Editor::cursor, Kind::rootConfig),
          choice(Editor::obsidian, Kind::vault), choice(Editor::typora, Kind::markdownEditor),
          choice(Editor::vscode, Kind::codeEditor), kSystem}},
        {"vault rule needs Markdown",
         choices(Picks{.vault = true}),
         all,
         "/v/a.txt",
         {".obsidian"},
         {kSystem}},
        {"apple project: first marker in text order",
         {},
         all,
         "/p/Sources/App.swift",
         {"Package.swift", "App.xcodeproj", ".git"},
         {choice(Editor::xcode, Kind::appleProject, "App.xcodeproj"), kSystem}},
        {"apple markers don't apply to Markdown",
         {},
         all,
         "/p/README.md",
         {"Package.swift", "App.xcodeproj"},
         {kSystem}},
        {".vscode with a VS Code-family code editor",
         choices(Picks{.code = Editor::cursor}),
         all,
         "/p/a.ts",
         {".vscode"},
         {choice(Editor::cursor, Kind::marker, ".vscode"), kSystem}},
        {".vscode with another code editor gives VS Code, then the code editor",
         choices(Picks{.code = Editor::zed}),
         all,
         "/p/a.ts",
         {".vscode"},
         {choice(Editor::vscode, Kind::marker, ".vscode"), choice(Editor::zed, Kind::codeEditor),
          kSystem}},
        {".vscode without VS Code installed",
         choices(Picks{.code = Editor::zed}),
         {Editor::zed},
         "/p/a.ts",
         {".vscode"},
         {choice(Editor::zed, Kind::codeEditor), kSystem}},
        {".idea only with a JetBrains IDE installed",
         {},
         {Editor::jetbrains},
         "/p/a.kt",
         {".idea"},
         {choice(Editor::jetbrains, Kind::marker, ".idea"), kSystem}},
        {".idea without one", {}, {Editor::zed}, "/p/a.kt", {".idea"}, {kSystem}},
        {"markdown editor only for Markdown",
         choices(Picks{.code = Editor::zed, .markdown = Editor::typora}),
         all,
         "/p/a.txt",
         {},
         {choice(Editor::zed, Kind::codeEditor), kSystem}},
        {"unknown markers are ignored",
         {},
         all,
         "/p/a.swift",
         {"Makefile", "x.xcodeprojx"},
         {kSystem}},
    };
    for (const ResolveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Records each question put to the callback, so the test can also limit how often resolve
        // asks.
        QList<Editor> asked;
        const EditorResolver resolver(c.choices, [&](Editor editor) {
            asked << editor;
            return c.installed.contains(editor);
        });
        EXPECT_EQ(resolver.resolve(c.path, c.markers), c.expected);
        // There are more editors than this, so resolve may not simply check the whole list for
        // each file.
        EXPECT_LE(asked.size(), 8);
    }
}

TEST(EditorResolver, FileKinds)
{
    // Upper and lower case are treated alike, and a dot at the end of the name does not hide the
    // extension.
    for (const char* path : {"notes/Plan.MD", "a.markdown", "x.mdown", "y.mkd", "file.md."})
        EXPECT_TRUE(EditorResolver::isMarkdown(QString(path))) << path;
    // A name without a dot has no extension, so a file called just "md" is not Markdown.
    for (const char* path : {"README", "notes.d/README", "a.txt", "md"})
        EXPECT_FALSE(EditorResolver::isMarkdown(QString(path))) << path;
    for (const char* path :
         {"Sources/App/main.SWIFT", "a.m", "b.h", "c.c", "d.cpp", "s.metal", "folder.d/swift"})
        EXPECT_TRUE(EditorResolver::isAppleSource(QString(path))) << path;
    // Markdown is no Apple source, which keeps a README in an Xcode project from opening in Xcode.
    for (const char* path : {"Makefile", "swift", "a.md"})
        EXPECT_FALSE(EditorResolver::isAppleSource(QString(path))) << path;
}

}  // namespace
