#include "Ignore/IgnoreRules.h"

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

struct ParseCase {
    QString line;
    bool hasRule;
    QString pattern = {};
    bool negated = false;
    bool directoryOnly = false;
};

}  // namespace

TEST(IgnoreRules, ParsesLines)
{
    const std::vector<ParseCase> cases = {
        {"", false},
        {"    ", false},
        {"# comment", false},
        {"/", false},
        {"!", false},
        {"!///", false},
        {"\\", false},
        {"\r", false},
        {"\\#drafts", true, "#drafts"},
        {"\\!keep", true, "!keep"},
        {"!keep", true, "keep", true},
        {"!\\#drafts", true, "#drafts", true},
        {"build/", true, "build", false, true},
        {"build///", true, "build", false, true},
        {"/build", true, "/build"},
        {"docs/*.md", true, "/docs/*.md"},
        {"docs/", true, "docs", false, true},
        {"/docs/", true, "/docs", false, true},
        {"name   ", true, "name"},
        {"name\\ ", true, "name "},
        {"name\\    ", true, "name "},
        {"a\\ b", true, "a b"},
        {"*.log\r", true, "*.log"},
        {"  lead", true, "  lead"},
        {"**/cache", true, "/**/cache"},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const auto rule = IgnoreRules::Rule::make(c.line, QStringLiteral("base"));
        ASSERT_EQ(rule.has_value(), c.hasRule);
        if (!rule) continue;
        EXPECT_EQ(rule->glob.pattern, c.pattern);
        EXPECT_EQ(rule->negated, c.negated);
        EXPECT_EQ(rule->directoryOnly, c.directoryOnly);
        EXPECT_EQ(rule->base, QStringLiteral("base"));
    }
}

namespace {

struct MatchCase {
    QStringList global;
    QStringList root;
    // (text, base) pairs added in order
    std::vector<std::pair<QString, QString>> gitignores;
    QString path;
    bool isDirectory;
    bool ignores;
    bool ignoresAnywhere;
};

}  // namespace

TEST(IgnoreRules, MatchesPaths)
{
    const QStringList defaults = IgnoreRules::defaultGlobal();
    const std::vector<MatchCase> cases = {
        // Folder-only rules hold for folders only.
        {{}, {"build/"}, {}, "a/build", true, true, true},
        {{}, {"build/"}, {}, "a/build", false, false, false},
        // Anchored rules match only where they are spelled out.
        {{}, {"/build"}, {}, "build", false, true, true},
        {{}, {"/build"}, {}, "a/build", false, false, false},
        {{}, {"docs/*.md"}, {}, "docs/x.md", false, true, true},
        {{}, {"docs/*.md"}, {}, "docs/sub/x.md", false, false, false},
        {{}, {"docs/*.md"}, {}, "other/docs/x.md", false, false, false},
        // Trailing spaces: unescaped go, an escaped one stays.
        {{}, {"name   "}, {}, "name", false, true, true},
        {{}, {"name\\ "}, {}, "dir/name ", false, true, true},
        {{}, {"name\\ "}, {}, "name", false, false, false},
        // The last matching .gitignore rule wins.
        {{}, {}, {{"*.log\n!keep.log\n", ""}}, "keep.log", false, false, false},
        {{}, {}, {{"*.log\n!keep.log\n", ""}}, "a.log", false, true, true},
        {{}, {}, {{"!keep.log\n*.log\n", ""}}, "keep.log", false, true, true},
        // Deeper files, added later, win over those above them.
        {{}, {}, {{"*.md\n", ""}, {"!a.md\n", "docs"}}, "docs/a.md", false, false, false},
        {{}, {}, {{"*.md\n", ""}, {"!a.md\n", "docs"}}, "b.md", false, true, true},
        // A based rule sees the rest of the path, and never the base itself or outside it.
        {{}, {}, {{"/a/b.md\n", "docs"}}, "docs/a/b.md", false, true, true},
        {{}, {}, {{"*\n", "docs"}}, "src/a.md", false, false, false},
        {{}, {}, {{"*\n", "docs"}}, "docs", true, false, false},
        {{}, {}, {{"*\n", "docs"}}, "docsx/a.md", false, false, false},
        // Absolute rules can't be undone by a negation, and ignore even when written negated.
        {{".*"}, {}, {{"!.github\n", ""}}, ".github", true, true, true},
        {{}, {"!tmp"}, {}, "tmp", false, true, true},
        // An ignored ancestor ignores everything below it.
        {defaults, {}, {}, "x/.git/config", false, false, true},
        {{}, {}, {{"out/\n!out/\n", ""}}, "out/a.md", false, false, false},
        {{}, {}, {{"out/\n", ""}}, "out/a.md", false, false, true},
        {{}, {}, {{"out/\n!out/keep/\n", ""}}, "out/keep/a.md", false, false, true},
        // A negated rule keeps an ancestor; the next ancestor is still checked.
        {{}, {}, {{"tmp/\n!a/\n", ""}}, "a/tmp/x", false, false, true},
        // The default global ignores; matching is case-sensitive.
        {defaults, {}, {}, ".DS_Store", false, true, true},
        {defaults, {}, {}, "a/b/node_modules", true, true, true},
        {defaults, {}, {}, "a/node_modules/x.md", false, false, true},
        {defaults, {}, {}, ".build", true, true, true},
        {defaults, {}, {}, "DerivedData", true, true, true},
        {defaults, {}, {}, "Build", true, false, false},
        {defaults, {}, {}, "notes/a.md", false, false, false},
        // Double stars cross folders.
        {{}, {"**/cache"}, {}, "a/b/cache", true, true, true},
        {{}, {"**/cache"}, {}, "cache", true, true, true},
        // A .gitignore with CRLF endings and a BOM.
        {{},
         {},
         {{QStringView(u"\uFEFF*.tmp\r\n# c\r\n").toString(), ""}},
         "a.tmp",
         false,
         true,
         true},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const MatchCase& c = cases[i];
        SCOPED_TRACE(QStringLiteral("case %1: %2").arg(i).arg(c.path).toStdString());
        IgnoreRules rules(c.global, c.root);
        for (const auto& [text, base] : c.gitignores) rules.addGitignore(text, base);
        EXPECT_EQ(rules.ignores(c.path, c.isDirectory), c.ignores);
        EXPECT_EQ(rules.ignoresAnywhere(c.path, c.isDirectory), c.ignoresAnywhere);
    }
}

TEST(IgnoreRules, KeepsRuleOrderAndDropsEmptyLines)
{
    IgnoreRules rules({"a", "", "# x"}, {"b/"});
    ASSERT_EQ(rules.absolute().size(), 2u);
    EXPECT_EQ(rules.absolute()[0].glob.pattern, "a");
    EXPECT_EQ(rules.absolute()[1].glob.pattern, "b");
    EXPECT_TRUE(rules.gitignore().empty());
    rules.addGitignore(u"x\n\ny\n", QStringLiteral("sub"));
    rules.addGitignore(u"z", QString());
    ASSERT_EQ(rules.gitignore().size(), 3u);
    EXPECT_EQ(rules.gitignore()[0].base, "sub");
    EXPECT_EQ(rules.gitignore()[2].glob.pattern, "z");
    EXPECT_EQ(rules.gitignore()[2].base, "");
}

TEST(IgnoreRules, ScopedToAFolderDecidesItsEntriesAlike)
{
    IgnoreRules rules({"node_modules"}, {"*.tmp"});
    rules.addGitignore(u"*.log\n!keep.log", QString());
    rules.addGitignore(u"out/", "a");
    rules.addGitignore(u"keep.log\n*.md", "a/b");
    rules.addGitignore(u"*.md", "ab");
    rules.addGitignore(u"*", "c");

    const IgnoreRules scoped = rules.scopedTo(u"a/b");
    EXPECT_EQ(scoped.absolute(), rules.absolute());
    QStringList bases;
    for (const IgnoreRules::Rule& rule : scoped.gitignore()) bases << rule.base;
    EXPECT_EQ(bases, (QStringList{"", "", "a", "a/b", "a/b"}));

    for (const QString folder : {"", "a", "a/b", "ab", "c", "a/b/c"}) {
        const IgnoreRules here = rules.scopedTo(folder);
        for (const QString name : {"x.md", "x.log", "keep.log", "out", "x.tmp", "node_modules"}) {
            const QString path = folder.isEmpty() ? name : folder + "/" + name;
            for (const bool isDirectory : {false, true})
                EXPECT_EQ(here.ignores(path, isDirectory), rules.ignores(path, isDirectory))
                    << path.toStdString() << (isDirectory ? " (folder)" : "");
        }
    }
}

TEST(IgnoreRules, FolderEntries)
{
    const std::vector<std::pair<QString, QString>> entries = {
        {"node_modules", "node_modules/"},
        {"#drafts", "\\#drafts/"},
        {"!x", "\\!x/"},
        {"x", "x/"},
    };
    for (const auto& [folder, entry] : entries) {
        EXPECT_EQ(IgnoreRules::entry(folder), entry);
        EXPECT_EQ(IgnoreRules::folder(entry), folder);
    }
    EXPECT_EQ(IgnoreRules::folder(u"build//"), "build");
    EXPECT_EQ(IgnoreRules::folder(u"/build/"), "/build");
    // The entry of a folder names that folder when read back as a rule.
    for (const QString& name : {QStringLiteral("#drafts"), QStringLiteral("!x")}) {
        IgnoreRules rules({}, {IgnoreRules::entry(name)});
        EXPECT_TRUE(rules.ignores(QStringLiteral("a/") + name, true));
        EXPECT_FALSE(rules.ignores(QStringLiteral("a/") + name, false));
    }
    // Names the rule reader would otherwise change: a leading backslash, and a backslash
    // before a space (at the end or inside), are escaped so the entry names that folder alone.
    const std::vector<std::pair<QString, QString>> escaped = {
        {"\\back", "back"},
        {"a\\ ", "a "},
        {"a\\ b", "a b"},
        {"x\\\\ ", "x\\ "},
        {"\\#x", "#x"},
        {"a b", "a\\ b"},
        // Wildcards and brackets in a name stand for themselves.
        {"a*b", "axb"},
        {"a?b", "axb"},
        {"x[1]", "x1"},
        {"a**b", "a/x/b"},
        {"new\nline", "new"},
        // Spaces that end a name are kept, not trimmed as a rule's trailing blanks.
        {"a b ", "a b"},
        {"  ", "x"},
    };
    for (const auto& [name, other] : escaped) {
        SCOPED_TRACE(name.toStdString());
        const QString line = IgnoreRules::entry(name);
        EXPECT_EQ(IgnoreRules::folder(line), name);
        IgnoreRules rules({}, {line});
        EXPECT_TRUE(rules.ignores(QStringLiteral("p/") + name, true)) << line.toStdString();
        EXPECT_FALSE(rules.ignores(QStringLiteral("p/") + other, true)) << line.toStdString();
    }
    const std::vector<std::pair<QString, QString>> written = {
        {"a*b", "a\\*b/"},
        {"[old]", "\\[old]/"},
        {"a b ", "a b\\ /"},
        {"notes/archive", "notes/archive/"},
    };
    for (const auto& [folder, entry] : written) EXPECT_EQ(IgnoreRules::entry(folder), entry);
    EXPECT_EQ(IgnoreRules::defaultGlobal(),
              QStringList({".*", "node_modules", ".build", "DerivedData"}));
}
