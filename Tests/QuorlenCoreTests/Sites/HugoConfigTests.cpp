/*
 * Checks how a Hugo site's settings are read from TOML, YAML and JSON without running Hugo. The
 * file name picks the format, and a handful of top-level keys are kept as optional values, where
 * no value means the file does not set the key. That difference is what merging relies on to fill
 * gaps from another file. The last two tests use recorded sites, one of them held against Hugo's
 * own printed configuration.
 */
#include "Sites/HugoConfig.h"

#include "Support/Fixtures.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

using Strings = std::optional<QStringList>;
using Text = std::optional<QString>;

}  // namespace

TEST(HugoConfig, CandidatesAndModuleFiles)
{
    // The sixteen names form four groups of four. The indexes checked here pin the order: `hugo.*`
    // before `config.*`, and the site root before `config/_default`.
    const QStringList& candidates = HugoConfig::candidates();
    ASSERT_EQ(candidates.size(), 16);
    EXPECT_EQ(candidates.first(), "hugo.toml");
    EXPECT_EQ(candidates[3], "hugo.json");
    EXPECT_EQ(candidates[4], "config.toml");
    EXPECT_EQ(candidates[8], "config/_default/hugo.toml");
    EXPECT_EQ(candidates.last(), "config/_default/config.json");
    EXPECT_EQ(HugoConfig::moduleFiles(),
              QStringList({"config/_default/module.toml", "config/_default/module.yaml",
                           "config/_default/module.yml", "config/_default/module.json"}));
}

TEST(HugoConfig, ReadsFiles)
{
    // The constructor takes contentDir, baseURL, ignoreFiles, theme and themesDir, in that order.
    // A single theme is stored as a list of one. A `#` starts a comment only after a space, so
    // `c#d` stays whole while `themes #x` is cut. Double quotes decode escapes, single quotes keep
    // backslashes, and a repeated key takes its last value. In JSON a value of the wrong type
    // leaves its key unset, and `["a",1]` is dropped as a whole instead of keeping `a`.
    const struct {
        const char* name;
        const char* text;
        HugoConfig expected;
    } cases[] = {
        {"hugo.toml",
         "# site\nbaseURL = 'https://example.org/blog/'\ncontentDir = \"posts\" # where\n"
         "theme = \"ananke\"\nthemesDir = themes #x\nignoreFiles = [\"\\\\.bak$\", 'drafts/']\n",
         HugoConfig(QString("posts"), QString("https://example.org/blog/"),
                    QStringList{"\\.bak$", "drafts/"}, QStringList{"ananke"}, QString("themes"))},
        // Only keys before the first table count; a key under a table is not read.
        {"hugo.toml", "[params]\nbaseURL = \"x\"\n", HugoConfig()},
        {"hugo.toml", "# only a comment\n[[menu.main]]\ntheme = \"a\"\n", HugoConfig()},
        {"hugo.toml", "title = \"T\"\n[params]\ntheme = \"a\"\n", HugoConfig()},
        {"config.yaml",
         "baseURL: https://a.b/\ntheme:\n  - one\n\n  # note\n  - \"two\"\ntitle: x\n",
         HugoConfig(std::nullopt, QString("https://a.b/"), std::nullopt, QStringList{"one", "two"},
                    std::nullopt)},
        // Nested keys are not read; the next top-level key ends a dash list.
        {"hugo.yml", "params:\n  contentDir: nested\ntheme:\n- a\nthemesDir: t\n- b\n",
         HugoConfig(std::nullopt, std::nullopt, std::nullopt, QStringList{"a"}, QString("t"))},
        {"hugo.yaml", "theme: [a, \"b, c\", 'd']\n",
         HugoConfig(std::nullopt, std::nullopt, std::nullopt, QStringList{"a", "b, c", "d"},
                    std::nullopt)},
        // A bracket list over several lines.
        {"hugo.toml", "theme = [\n  \"a\",\n  \"b\"\n]\ncontentDir = \"c\"\n",
         HugoConfig(QString("c"), std::nullopt, std::nullopt, QStringList{"a", "b"}, std::nullopt)},
        // A bracket list that never closes leaves the key unset and swallows the rest.
        {"hugo.toml", "theme = [\"a\",\ncontentDir = \"c\"\n", HugoConfig()},
        {"hugo.toml", "contentDir = c#d\nbaseURL = \"a\\\"b\\\\c\\n\"\nthemesDir = 'a\\b'\n",
         HugoConfig(QString("c#d"), QString("a\"b\\c\n"), std::nullopt, std::nullopt,
                    QString("a\\b"))},
        // An unterminated quote is kept as written; a scalar ignoreFiles is ignored.
        {"hugo.toml", "contentDir = \"open\nignoreFiles = \"x\"\n",
         HugoConfig(QString("\"open"), std::nullopt, std::nullopt, std::nullopt, std::nullopt)},
        // A name without extension is TOML.
        {"config", "contentDir = \"c\"\n",
         HugoConfig(QString("c"), std::nullopt, std::nullopt, std::nullopt, std::nullopt)},
        {"config", "contentDir: c\n", HugoConfig()},
        {"HUGO.JSON",
         R"({"contentDir":"c","baseURL":"b","ignoreFiles":["x"],"theme":"t","themesDir":3})",
         HugoConfig(QString("c"), QString("b"), QStringList{"x"}, QStringList{"t"}, std::nullopt)},
        {"hugo.json", R"({"theme":["a",1]})", HugoConfig()},
        {"hugo.json", R"({"theme":["a","b"]})",
         HugoConfig(std::nullopt, std::nullopt, std::nullopt, QStringList{"a", "b"}, std::nullopt)},
        {"hugo.json", "[1]", HugoConfig()},
        {"hugo.json", "{oops", HugoConfig()},
        {"hugo.toml", "contentDir = \"a\"\r\ncontentDir = \"b\"\r\n",
         HugoConfig(QString("b"), std::nullopt, std::nullopt, std::nullopt, std::nullopt)},
    };
    // Broken input gives an empty configuration, not an error, so the malformed rows need no
    // separate check.
    for (const auto& c : cases)
        EXPECT_EQ(HugoConfig::parse(QString::fromUtf8(c.text), QString::fromUtf8(c.name)),
                  c.expected)
            << c.name << ": " << c.text;
}

TEST(HugoConfig, ValueReaders)
{
    EXPECT_EQ(HugoConfig::scalar(u"\"a\" # c"), "a");
    EXPECT_EQ(HugoConfig::scalar(u"a # c"), "a");
    // The string ends at the next single quote and the rest is ignored; a doubled quote is not
    // read as an escaped one.
    EXPECT_EQ(HugoConfig::scalar(u"'it''s'"), "it");
    EXPECT_EQ(HugoConfig::scalar(u"\"tab\\tx\""), "tab\tx");
    // Without a closing quote the text stays as written, opening quote included.
    EXPECT_EQ(HugoConfig::scalar(u"'open"), "'open");
    EXPECT_EQ(HugoConfig::list(u"["), QStringList());
    // Empty items are dropped, so stray commas do not produce blank entries.
    EXPECT_EQ(HugoConfig::list(u"[a, , b]"), QStringList({"a", "b"}));
    // A bracket inside quotes does not end the list, and whatever follows the real one is ignored.
    EXPECT_EQ(HugoConfig::list(u"[\"a]\", 'b'] tail"), QStringList({"a]", "b"}));
    // The escaped quote keeps the string open past the `]`. The list is never closed, so the
    // unfinished `b` after the comma is left out.
    EXPECT_EQ(HugoConfig::list(u"[\"a\\\"]\", b"), QStringList({"a\"]"}));
    EXPECT_TRUE(HugoConfig::closes(u"[a]"));
    // The only bracket here sits inside the quotes, so the list is still open and would need
    // further lines.
    EXPECT_FALSE(HugoConfig::closes(u"[\"a]\""));
    EXPECT_TRUE(HugoConfig::closes(u"['a]', b]"));
}

TEST(HugoConfig, Merging)
{
    const HugoConfig first(QString("one"), std::nullopt, std::nullopt, std::nullopt, QString("t"));
    const HugoConfig second(QString("two"), QString("b"), QStringList{"i"}, QStringList{"th"},
                            std::nullopt);
    // The object the call is made on wins: contentDir stays `one` although the other has `two`.
    // The other fills just the unset keys, so swapping the two changes the result.
    EXPECT_EQ(first.merged(second), HugoConfig(QString("one"), QString("b"), QStringList{"i"},
                                               QStringList{"th"}, QString("t")));
    EXPECT_EQ(HugoConfig().merged(HugoConfig()), HugoConfig());
}

TEST(HugoConfig, ReplacementTargets)
{
    // The value is split at commas and the text right of `->` is kept, without quotes or brackets;
    // a pair with no arrow or an empty target gives nothing. The key has to begin its line, apart
    // from indentation, a quote or `module.`, so the one-line JSON object yields no targets.
    // Repeated targets are kept, as in `b` twice.
    const struct {
        const char* text;
        QStringList expected;
    } cases[] = {
        {"replacements = \"github.com/a/theme -> ../theme, github.com/b/x -> ./x\"\n",
         {"../theme", "./x"}},
        {"[module]\n  replacements = 'github.com/a -> themes/a'\n", {"themes/a"}},
        {"module:\n  replacements: github.com/a -> \"local\"\n", {"local"}},
        {"{\"module\": {\"replacements\": \"a -> b\"}}\n", {}},
        {"  \"replacements\": \"a -> b,c -> d\",\n", {"b", "d"}},
        {"module.replacements = \"a -> b\"\nreplacements = \"a -> b\"\n", {"b", "b"}},
        {"replacements = \"a, b\"\n", {}},
        {"replacements = \"a -> '', c -> [d]\"\n", {"d"}},
        {"otherreplacements = \"a -> b\"\n", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HugoConfig::replacementTargets(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(HugoConfig, RecordedSite)
{
    QFile file(fixturePath(u"hugo/site/hugo.toml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const HugoConfig config = HugoConfig::parse(QString::fromUtf8(file.readAll()), u"hugo.toml");
    EXPECT_EQ(config.baseURL, Text("https://example.org/blog/"));
    // Hugo has defaults for these, but an unset key stays unset here instead of being filled in.
    EXPECT_EQ(config.contentDir, Text());
    EXPECT_EQ(config.theme, Strings());
}

// What the reader makes of a YAML site agrees with what `hugo config` printed for it.
TEST(HugoConfig, RecordedYamlSite)
{
    QFile file(fixturePath(u"hugo/yaml-site/hugo.yaml"));
    QFile printed(fixturePath(u"hugo/yaml-site-config.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const HugoConfig config = HugoConfig::parse(QString::fromUtf8(file.readAll()), u"hugo.yaml");
    const QString hugo = QString::fromUtf8(printed.readAll());
    // Hugo prints its keys in lowercase, hence `baseurl` where the file has `baseURL`.
    EXPECT_TRUE(hugo.contains(QStringLiteral("baseurl: \"%1\"").arg(config.baseURL.value_or(""))));
    EXPECT_TRUE(
        hugo.contains(QStringLiteral("contentdir: \"%1\"").arg(config.contentDir.value_or(""))));
    // Hugo prints a list with spaces between its items, as in `[one two]`, so the items are joined
    // the same way.
    EXPECT_TRUE(hugo.contains(
        QStringLiteral("theme: [%1]").arg(config.theme.value_or(QStringList()).join(u' '))));
    // Checked directly as well, because an unset theme would turn the search above into one for
    // `theme: []`.
    EXPECT_EQ(config.theme, Strings(QStringList{"one", "two"}));
    EXPECT_EQ(config.themesDir, Text());  // hugo's "themes" is its default, not a setting
}
