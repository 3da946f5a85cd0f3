/*
 * Checks how settings text is read, from the string and bracket helpers up to whole configs. The
 * helper tests fix the quoting rules that the line reading depends on. The table-driven tests then
 * parse complete texts and compare lists, editor, task formats and problem messages, including
 * which line a problem points to. A last test covers the paths taken from Git's submodule file.
 */
#include "Config/GitModules.h"
#include "Config/RootConfig.h"

#include "Support/TestText.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

// The messages are compared as whole strings, so both the ids and their order have to match what
// the reader prints.
const QString kEditorIds =
    "vscode, cursor, windsurf, vscodium, zed, bbedit, nova, xcode, obsidian, ia-writer, typora, "
    "markedit, jetbrains";

}  // namespace

// The helpers share one set of quoting rules: in double quotes a backslash escapes the next
// character, in single quotes it is an ordinary character, and outside quotes it has no effect.
TEST(RootConfigReader, Helpers)
{
    // The space before the # stays; stripping doesn't trim.
    EXPECT_EQ(RootConfig::stripComment(u"a = 1 # c"), "a = 1 ");
    EXPECT_EQ(RootConfig::stripComment(u"a = \"x # y\" # c"), "a = \"x # y\" ");
    EXPECT_EQ(RootConfig::stripComment(u"a = \"x \\\" # y\" # c"), "a = \"x \\\" # y\" ");
    // The backslash doesn't escape the single quote, so the string ends there and the # after it
    // starts a comment.
    EXPECT_EQ(RootConfig::stripComment(u"a = 'x \\' # c"), "a = 'x \\' ");
    EXPECT_EQ(RootConfig::stripComment(u"a \\# b"), "a \\");
    EXPECT_EQ(RootConfig::stripComment(u"no comment"), "no comment");

    EXPECT_TRUE(RootConfig::bracketsClosed(u"[\"a\", \"]\"]"));
    EXPECT_FALSE(RootConfig::bracketsClosed(u"[\"a\", \"]\""));
    // Only brackets still open count as unclosed. Surplus closing ones pass, so a stray ] doesn't
    // make the reader pull in further lines.
    EXPECT_TRUE(RootConfig::bracketsClosed(u"]]"));
    EXPECT_FALSE(RootConfig::bracketsClosed(u"[ [ ]"));
    // An escaped double quote stays inside its string.
    EXPECT_FALSE(RootConfig::bracketsClosed(u"[\"a\\\"]"));
    EXPECT_TRUE(RootConfig::bracketsClosed(u"[\"a\\\"\"]"));
    EXPECT_TRUE(RootConfig::bracketsClosed(u"['a\\']"));

    // Skips to the first quote and returns the decoded string with the text left after the closing
    // quote. An unknown escape loses its backslash and keeps its letter, so \q becomes q.
    const auto scanned = RootConfig::scanString(u"x = \"a\\nb\\tc\\\"d\\\\e\\q\" rest");
    ASSERT_TRUE(scanned);
    EXPECT_EQ(scanned->first, s(u"a\nb\tc\"d\\eq"));
    EXPECT_EQ(scanned->second, u" rest");
    const auto unicode = RootConfig::scanString(u"\"\\u000D\\u0001\\U0001F600\\u12\\uD800x\"");
    ASSERT_TRUE(unicode);
    EXPECT_EQ(unicode->first, s(u"\r\u0001\U0001F600u12uD800x"));
    const auto single = RootConfig::scanString(u"'a\\nb' x");
    ASSERT_TRUE(single);
    EXPECT_EQ(single->first, "a\\nb");
    // A string that isn't closed, or a text without quotes, gives no result rather than a partial
    // one.
    EXPECT_FALSE(RootConfig::scanString(u"\"open"));
    EXPECT_FALSE(RootConfig::scanString(u"bare"));

    using V = RootConfig::Value;
    // Once the text starts with a bracket, each quoted string in it is collected, even one behind
    // the closing bracket, while numbers and bare words are passed over.
    EXPECT_EQ(RootConfig::value(u"[\"a\", 1, bare, 'b'] \"after\""),
              V::makeArray({"a", "b", "after"}));
    EXPECT_EQ(RootConfig::value(u"[]"), V::makeArray({}));
    // The unclosed last string is dropped and the entries before it are kept.
    EXPECT_EQ(RootConfig::value(u"[\"a\", \"b"), V::makeArray({"a"}));
    EXPECT_EQ(RootConfig::value(u"x \"a\" y \"b\""), V::makeString("a"));
    EXPECT_EQ(RootConfig::value(u"\"open"), V::makeOther());
    EXPECT_EQ(RootConfig::value(u"true"), V::makeOther());
}

// Covers which settings count at the top level, what a later line overrides and which mistakes are
// reported.
TEST(RootConfigReader, TopLevelKeys)
{
    struct Case {
        QString text;
        QStringList ignore;
        std::optional<Editor> editor = std::nullopt;
        QStringList problems = {};
    };
    // An unknown editor name is reported and leaves an earlier valid one in force: "ia-writer"
    // followed by "nope" keeps the first and adds a problem. An array or a bare word for editor is
    // passed over without a report. In the last case a lone carriage return ends the line;
    // otherwise the second array's "l" would be collected into ignore as well.
    const std::vector<Case> cases = {
        {"", {}},
        {"# only a comment\n\n   \n", {}},
        {"ignore = [\"a\", \"b#c\"] # comment", {"a", "b#c"}},
        {"ignore = [\n  \"a\", # first\n  \"b\",\n  # a note\n  'c'\n]\n", {"a", "b", "c"}},
        {"ignore = [1, bare, \"x\", true]", {"x"}},
        {"ignore = \"a\"", {}},
        {"ignore = [\"a\"]\nignore = [\"b\"]", {"b"}},
        // An unclosed array takes the lines after it until it balances.
        {"ignore = [\"a\",\n\n[[tasks]]\n\"b\"]\neditor = \"zed\"", {"a", "b"}, Editor::zed},
        // ... and when it never does, nothing after it counts.
        {"ignore = [\"a\"]\nignore = [\"b\",\neditor = \"zed\"\n", {"a"}},
        // Keys after a table header belong to the table; "[]" returns to the top level.
        {"[[tasks]]\nignore = [\"a\"]\n[]\nignore = [\"b\"]",
         {"b"},
         std::nullopt,
         {"tasks #1: needs a glob"}},
        {"[other]\nignore = [\"a\"]", {}},
        {"Ignore = [\"a\"]", {}},
        {"\"ignore\" = ['q']", {"q"}},
        {"ignore = [\"a\\\\b\", 'c\\d', \"e\\\"f\"]", {s(u"a\\b"), s(u"c\\d"), "e\"f"}},
        {"editor = \"cursor\"", {}, Editor::cursor},
        {"editor = \"ia-writer\"\neditor = \"nope\"",
         {},
         Editor::iaWriter,
         {"editor \"nope\" isn't one of " + kEditorIds}},
        {"editor = [\"zed\"]", {}},
        {"editor = zed", {}},
        {"editor = \"Zed\"", {}, std::nullopt, {"editor \"Zed\" isn't one of " + kEditorIds}},
        {s(u"\uFEFFignore = [\"a\"]\r\neditor = \"nova\"\r\n"), {"a"}, Editor::nova},
        {"ignore = [\"a\"]\rfollow = [\"l\"]", {"a"}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const RootConfig config = RootConfig::parse(cases[i].text);
        EXPECT_EQ(config.ignore, cases[i].ignore);
        EXPECT_EQ(config.editor, cases[i].editor);
        EXPECT_EQ(config.problems, cases[i].problems);
    }
    // Empty or comment-only text reads as a default config, with no trace of the lines that were
    // there.
    EXPECT_EQ(RootConfig::parse(u""), RootConfig());
    EXPECT_EQ(RootConfig::parse(u"# x\n\n"), RootConfig());

    const RootConfig all = RootConfig::parse(
        u"promote = [\"p\"]\nblogs = [\"b\"]\nfollow = [\"f\"]\nnot_sites = [\"n\"]\n");
    EXPECT_EQ(all.promote, QStringList{"p"});
    EXPECT_EQ(all.blogs, QStringList{"b"});
    EXPECT_EQ(all.follow, QStringList{"f"});
    EXPECT_EQ(all.notSites, QStringList{"n"});
}

// Each case is the body of a single table, which gives either a usable task format or one problem.
TEST(RootConfigReader, TaskTables)
{
    struct Case {
        QString table;  // the keys of one table, after its header
        std::optional<QString> problem;
        std::optional<TaskFormat::Reader> reader = std::nullopt;
        ItemKind kind = ItemKind::todo;
    };
    const std::vector<Case> cases = {
        {"shape = \"plan\"", "needs a glob"},
        {"glob = [\"x\"]\nshape = \"plan\"", "needs a glob"},
        {"glob = \"a.md\"\nshape = \"plan\"", std::nullopt, TaskShape::plan},
        {"glob = \"a.md\"\nshape = \"checkbox-list\"\nkind = \"bug\"", std::nullopt,
         TaskShape::checkboxList, ItemKind::bug},
        {"glob = \"a.md\"\nshape = \"plan\"\nkind = 3", std::nullopt, TaskShape::plan},
        {"glob = \"a.md\"\nshape = \"plan\"\nkind = \"Bug\"", "unknown kind \"Bug\""},
        {"glob = \"a.md\"\nkind = \"x\"\npattern = \"(\"", "unknown kind \"x\""},
        {"glob = \"a.md\"\npattern = \"(\"", "the pattern isn't a valid regex"},
        {"glob = \"a.md\"\npattern = \"- (.*)\"", "the pattern needs a (?<text>...) group"},
        {"glob = \"a.md\"\npattern = \"- (?<text>.*)\"\nshape = \"odd\"\nkind = \"idea\"",
         std::nullopt, *LinePattern::make("- (?<text>.*)"), ItemKind::idea},
        {"glob = \"a.md\"", "needs a shape or a pattern"},
        {"glob = \"a.md\"\nshape = \"pattern\"", "unknown shape \"pattern\""},
        {"glob = \"a.md\"\nshape = \"Plan\"", "unknown shape \"Plan\""},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        const RootConfig config = RootConfig::parse(QStringLiteral("[[tasks]]\n") + c.table);
        ASSERT_EQ(config.taskEntries.size(), 1u);
        const RootConfig::TaskEntry& entry = config.taskEntries[0];
        EXPECT_EQ(entry.problem, c.problem);
        // A faulty table stays in taskEntries with its problem but yields no task. The message
        // numbers tables from one.
        if (c.problem) {
            EXPECT_EQ(config.problems, QStringList{"tasks #1: " + *c.problem});
            EXPECT_TRUE(config.tasks.empty());
            EXPECT_FALSE(entry.format);
        } else {
            ASSERT_EQ(config.tasks.size(), 1u);
            EXPECT_EQ(config.tasks[0].glob, Glob("a.md"));
            // Dereferenced without a check, so a case that states no problem has to name its
            // reader.
            EXPECT_EQ(config.tasks[0].reader, *c.reader);
            EXPECT_EQ(config.tasks[0].kind, c.kind);
            EXPECT_FALSE(config.tasks[0].detectsHeaderReport);
            EXPECT_EQ(entry.format, config.tasks[0]);
        }
    }
}

// Covers the line indexes kept for each table and the order in which problems are listed.
TEST(RootConfigReader, TaskEntriesAndProblemOrder)
{
    const QString text =
        "[[tasks]]\n"                // 0
        "shape = \"plan\"\n"         // 1
        "\n"                         // 2
        "[[ tasks ]]\n"              // 3
        "glob = \"b.md\"\n"          // 4
        "shape = \"pattern\"\n"      // 5
        "[tasks]\n"                  // 6
        "kind = \"idea\"\n"          // 7
        "[[tasks]]\n"                // 8
        "glob = \"c.md\"\n"          // 9
        "kind = \"nope\"\n"          // 10
        "shape = \"plan\"\n"         // 11
        "kind = \"nope\" # again\n"  // 12
        "[]\n"                       // 13
        "editor = \"vim\"\n"         // 14
        "[[tasks]]\n"                // 15
        "glob = \"d.md\"\n"          // 16
        "pattern = \"x\"\n";         // 17
    const RootConfig config = RootConfig::parse(text);
    // The editor's problem comes first although its line is below three of the tables; the table
    // problems follow in file order.
    EXPECT_EQ(config.problems,
              QStringList({"editor \"vim\" isn't one of " + kEditorIds, "tasks #1: needs a glob",
                           "tasks #2: unknown shape \"pattern\"", "tasks #3: unknown kind \"nope\"",
                           "tasks #4: the pattern needs a (?<text>...) group"}));
    ASSERT_EQ(config.taskEntries.size(), 4u);
    const auto& e = config.taskEntries;
    EXPECT_EQ(e[0].line, 0);
    // A missing glob has no line of its own, so the problem points to the header.
    EXPECT_EQ(e[0].problemLine(), 0);
    EXPECT_FALSE(e[0].needsShape());
    EXPECT_EQ(e[1].line, 3);
    EXPECT_EQ(e[1].kind, "idea");
    EXPECT_EQ(e[1].lines, (QMap<QString, int>{{"glob", 4}, {"shape", 5}, {"kind", 7}}));
    EXPECT_EQ(e[1].problemLine(), 5);
    EXPECT_TRUE(e[1].needsShape());
    EXPECT_EQ(e[2].problemLine(), 12);
    EXPECT_FALSE(e[2].needsShape());
    EXPECT_EQ(e[3].problemLine(), 17);
    EXPECT_FALSE(e[3].needsShape());

    // A "[tasks]" header before any task table drops its keys.
    const RootConfig early = RootConfig::parse(u"[tasks]\nglob = \"a\"\n[]\nignore = [\"i\"]");
    EXPECT_TRUE(early.taskEntries.empty());
    EXPECT_EQ(early.ignore, QStringList{"i"});

    // A missing shape on a table with a glob can be mended by a shape.
    const RootConfig noShape = RootConfig::parse(u"[[tasks]]\nglob = \"a\"\n");
    EXPECT_TRUE(noShape.taskEntries[0].needsShape());
    // No shape line exists to point to, so this falls back to the header as well.
    EXPECT_EQ(noShape.taskEntries[0].problemLine(), 0);
}

TEST(RootConfigReader, GitModulesPaths)
{
    const QString text =
        "[submodule \"a\"]\n"
        "\tpath = libs/a\n"
        "\turl = https://example.com/a.git\n"
        "[submodule \"b\"]\n"
        "  path = \"libs/b\"\r\n"
        "; path = commented\n"
        "# path = commented\n"
        "path =\n"
        "Path = upper\n"
        "path = libs/a\n";
    // Paths come in file order with duplicates kept, quotes removed and the CRLF ending dropped.
    // Lines commented with ; or #, the empty path and the capitalised key give nothing.
    EXPECT_EQ(GitModules::paths(text), QStringList({"libs/a", "libs/b", "libs/a"}));
    EXPECT_TRUE(GitModules::paths(u"").isEmpty());
}
