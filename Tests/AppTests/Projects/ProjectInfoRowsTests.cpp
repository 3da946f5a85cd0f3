/*
 * Tests the functions that word the rows of the project info: whose a project is, what was
 * detected in it, which changelog it has and which editor opens it. They take plain values and
 * file names, so no library, widget or folder on disk is needed. Two helpers build a project
 * inside another one, and tables of cases pair an input with its exact sentence.
 */
#include "Projects/ProjectInfoRows.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace Qt::StringLiterals;

namespace {

// Sits at outer/lib and names the project of outer() as its parent. The reference alone carries no
// display name, which is why whose() is given the parent's info as well.
ProjectInfo inner(Ownership ownership)
{
    ProjectInfo info;
    info.ref = RootPath{u"a"_s, u"outer/lib"_s};
    info.project = Project(u"lib"_s, u"outer/lib"_s, {Project::Signal::git});
    info.parent = RootPath{u"a"_s, u"outer"_s};
    info.ownership = ownership;
    return info;
}

// The name "Outer" differs from the path "outer" in its capital, so a sentence with "Outer" proves
// that the name was used.
ProjectInfo outer()
{
    ProjectInfo info;
    info.ref = RootPath{u"a"_s, u"outer"_s};
    info.project = Project(u"Outer"_s, u"outer"_s, {Project::Signal::git});
    return info;
}

}  // namespace

// An ownership holds the verdict, the reason for it and whether the user overrode the detection.
// The sentence opens with the verdict; with an override it adds what the detection had said.
TEST(ProjectInfoRowsTest, WhoseReadsTheReasonAndTheOverride)
{
    struct Case {
        Ownership ownership;
        // Without the parent's info the sentence falls back to "its parent" in place of a name.
        bool withParent;
        QString sentence;
    };
    // One commit takes the singular. "github.com/ann" becomes "Ann on GitHub", while a host
    // without a known name, such as example.org, is written as it is.
    const std::vector<Case> cases{
        {{true, Ownership::CommitsHere{3}, false}, true, u"Yours. 3 commits here."_s},
        {{true, Ownership::CommitsHere{1}, false}, true, u"Yours. 1 commit here."_s},
        {{false, Ownership::OtherOwner{}, false},
         true,
         u"Someone else's, so no health checks. Another remote, no commits here."_s},
        {{true, Ownership::OtherOwner{}, true},
         true,
         u"Yours. You said so; detected as the other, from another remote, no commits here."_s},
        {{true, Ownership::SameOwner{u"github.com/ann"_s}, false},
         true,
         u"Yours. Ann on GitHub, as Outer is."_s},
        {{true, Ownership::SameOwner{u"example.org/ann"_s}, false},
         false,
         u"Yours. Ann on example.org, as its parent is."_s},
        {{false, Ownership::OtherOwner{u"gitlab.com/bo"_s}, false},
         true,
         u"Someone else's, so no health checks. Bo on GitLab, no commits here."_s},
        {{true, Ownership::NoRemote{}, false}, true, u"Yours. No remote."_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProjectInfoRows::whose(inner(c.ownership),
                                         c.withParent ? std::optional(outer()) : std::nullopt),
                  c.sentence);
    // An owner that is not exactly a host and one name, here three parts and then a single one,
    // comes back unchanged.
    EXPECT_EQ(ProjectInfoRows::owner(u"github.com/ann/extra"_s), u"github.com/ann/extra"_s);
    EXPECT_EQ(ProjectInfoRows::owner(u"ann"_s), u"ann"_s);
}

// Signals and entries are passed out of order on purpose, as the result must follow a fixed order:
// Git, vault, then Swift, Xcode and Node. The promoted signal gives no entry, since it was not
// found in any file.
TEST(ProjectInfoRowsTest, DetectedListsSignalsThenFilesInTheirFixedOrder)
{
    ProjectInfo info = outer();
    info.project.signalSet = {Project::Signal::vault, Project::Signal::git,
                              Project::Signal::promoted};
    const QStringList entries{u"package.json"_s, u"b.xcodeproj"_s, u"a.xcodeproj"_s,
                              u"Package.swift"_s, u".obsidian"_s};
    const auto found = ProjectInfoRows::detected(info, entries);
    EXPECT_EQ(found.found, (QStringList{u"Git repo"_s, u"Obsidian vault"_s, u"Swift package"_s,
                                        u"Xcode project"_s, u"Node package"_s}));
    // Runs parallel to the found list, entry by entry. Two Xcode bundles make one entry, and
    // a.xcodeproj stands for it because it sorts before b.xcodeproj.
    EXPECT_EQ(found.from, (QStringList{u".git/"_s, u".obsidian/"_s, u"Package.swift"_s,
                                       u"a.xcodeproj"_s, u"package.json"_s}));
    EXPECT_TRUE(ProjectInfoRows::detected(std::nullopt, {u"README.md"_s}).found.isEmpty());
    // How a list is joined depends on the language; US English puts a comma before the "and" of
    // three entries.
    const QLocale english(u"en_US"_s);
    EXPECT_EQ(ProjectInfoRows::listed({u"git repo"_s, u"Node package"_s}, true, english),
              u"Git repo and Node package"_s);
    EXPECT_EQ(ProjectInfoRows::listed({u".git/"_s, u"a"_s, u"b"_s}, false, english),
              u".git/, a, and b"_s);
}

TEST(ProjectInfoRowsTest, ChangelogAppleAndOpensIn)
{
    // The spelling in capitals wins even though the lower-case one comes first in the list.
    EXPECT_EQ(ProjectInfoRows::changelog({u"changelog.md"_s, u"CHANGELOG.md"_s, u"a.md"_s}),
              u"CHANGELOG.md"_s);
    EXPECT_EQ(ProjectInfoRows::changelog({u"HISTORY.md"_s}), u"HISTORY.md"_s);
    EXPECT_EQ(ProjectInfoRows::changelog({u"NOTES.md"_s}), std::nullopt);
    EXPECT_TRUE(ProjectInfoRows::isApple({u"App.xcworkspace"_s}));
    EXPECT_FALSE(ProjectInfoRows::isApple({u"main.c"_s}));

    const auto zed = Editor::zed;
    const auto code = Editor::vscode;
    struct Case {
        std::optional<Editor> markdown, source;
        bool apple;
        QString text;
    };
    // Outside Apple projects the Markdown editor alone decides, so a differing source editor goes
    // unmentioned. In Apple projects both are named when they differ, Swift first, and an unset
    // one reads "System default"; two equal ones fold into a single name.
    const std::vector<Case> cases{
        {zed, code, false, name(zed)},
        {std::nullopt, code, false, u"System default"_s},
        {std::nullopt, std::nullopt, true, u"System default"_s},
        {zed, zed, true, name(zed)},
        {zed, code, true, name(code) + u" for Swift, "_s + name(zed) + u" for Markdown"_s},
        {zed, std::nullopt, true, u"System default for Swift, "_s + name(zed) + u" for Markdown"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProjectInfoRows::opensIn(c.markdown, c.source, c.apple), c.text);
    EXPECT_EQ(ProjectInfoRows::opensInContext(true), u"Set for this project"_s);
}
