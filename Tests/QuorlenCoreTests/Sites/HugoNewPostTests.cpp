/*
 * Checks the steps that plan and write a new Hugo post. Existing page paths yield sections and
 * their usual layout, a title yields a slug, and section, slug and layout together yield the
 * post's path. The front matter format is taken from given texts, and an archetype's fields and
 * body are filtered by kept() before draft() puts them under the new title and date. adjusted()
 * covers the other route, where text that already exists only has its title and draft fields
 * settled.
 */
#include "Sites/HugoNewPost.h"
#include "Text/QuotedText.h"

#include <gtest/gtest.h>

using namespace quorlen;
using HugoNewPost::Layout;
using HugoNewPost::Section;
using Format = FrontMatter::Format;

TEST(HugoNewPost, Sections)
{
    EXPECT_EQ(HugoNewPost::sectionPath(u"posts/a.md"), "posts");
    // An index file stands for the folder it is in, so the section is one level further up. The
    // name is matched without regard to case, as INDEX.MD below shows.
    EXPECT_EQ(HugoNewPost::sectionPath(u"posts/a/index.md"), "posts");
    EXPECT_EQ(HugoNewPost::sectionPath(u"about.md"), "");
    EXPECT_EQ(HugoNewPost::sectionPath(u"blog/2024/x/INDEX.MD"), "blog/2024");
    // One folder post and one single file are a tie, which counts as single files. The flag in a
    // Section is true for folders.
    EXPECT_EQ(HugoNewPost::sections({"posts/a/index.md", "posts/b.md"}),
              std::vector<Section>({{"posts", false}}));
    // The path x/index.md belongs to the top level, whose section path is empty. It ties there
    // with top.md, so the flag is false.
    EXPECT_EQ(HugoNewPost::sections({"notes/a.md", "posts/a/INDEX.MD", "posts/b/index.markdown",
                                     "posts/_index.md", "top.md", "x/index.md"}),
              std::vector<Section>({{"notes", false}, {"posts", true}, {"", false}}));
}

TEST(HugoNewPost, Summaries)
{
    const std::vector<Section> mixed{{"posts", true}, {"notes", false}};
    EXPECT_EQ(HugoNewPost::summary({}, Layout::matchSection), "Single files everywhere");
    EXPECT_EQ(HugoNewPost::summary(mixed, Layout::folders), "Folders everywhere");
    EXPECT_EQ(HugoNewPost::summary(mixed, Layout::singleFiles), "Single files everywhere");
    // The wording starts from the more common layout and names the sections that differ. One
    // against one is a tie and starts from single files; four folders against two single files, as
    // in the next case, start from folders.
    EXPECT_EQ(HugoNewPost::summary(mixed, Layout::matchSection),
              "Single files, except posts/ (folders)");
    EXPECT_EQ(
        HugoNewPost::summary(
            {{"a", true}, {"", false}, {"b", true}, {"notes", false}, {"c", true}, {"d", true}},
            Layout::matchSection),
        "Folders, except the top level and notes/ (single files)");
    // A fixed layout ignores the mix of the sections, even where most of them use folders.
    EXPECT_EQ(HugoNewPost::summary({{"a", true}, {"b", true}, {"c", true}, {"d", false}},
                                   Layout::singleFiles),
              "Single files everywhere");
    EXPECT_EQ(HugoNewPost::summary({{"a", true},
                                    {"b", true},
                                    {"c", true},
                                    {"d", false},
                                    {"e", false},
                                    {"f", false},
                                    {"g", false}},
                                   Layout::matchSection),
              "Single files, except a/, b/, and c/ (folders)");
    EXPECT_EQ(HugoNewPost::summary({{"a", true}}, Layout::matchSection), "Folders everywhere");
}

TEST(HugoNewPost, Layouts)
{
    EXPECT_EQ(toRaw(Layout::matchSection), "matchSection");
    EXPECT_EQ(fromRaw<Layout>(u"singleFiles"), Layout::singleFiles);
    // Raw names have to match exactly, including case, so "Folders" isn't read as folders.
    EXPECT_EQ(fromRaw<Layout>(u"Folders"), std::nullopt);
    EXPECT_EQ(allCases<Layout>().size(), 3u);
}

TEST(HugoNewPost, Slugs)
{
    // Letters are lowered and accents folded, apostrophes vanish without leaving a gap, and each
    // other run of spaces or punctuation becomes one hyphen, with none at the ends. A title of
    // punctuation alone gives an empty slug. One literal is split before its "e" because a hex
    // escape would otherwise take that letter as another digit.
    const struct {
        const char* title;
        const char* slug;
    } cases[] = {
        {"Caf\xc3\xa9\xe2\x80\x99s Best Days", "cafes-best-days"},
        {"Don't Stop", "dont-stop"},
        {"2024 Review", "2024-review"},
        {"?!... --", ""},
        {"  Hello,   World!  ", "hello-world"},
        {"\xef\xbc\xa8\xef\xbd\x89 Stra\xc3\x9f"
         "e",
         "hi-strasse"},
        {"\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \xd0\xbc\xd0\xb8\xd1\x80",
         "\xd0\xbf\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82-\xd0\xbc\xd0\xb8\xd1\x80"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HugoNewPost::slug(QString::fromUtf8(c.title)), QString::fromUtf8(c.slug))
            << c.title;
}

TEST(HugoNewPost, PathsAndArchetypes)
{
    EXPECT_EQ(HugoNewPost::path(u"", u"hello", false), "hello.md");
    EXPECT_EQ(HugoNewPost::path(u"posts", u"hello", true), "posts/hello/index.md");
    EXPECT_EQ(HugoNewPost::archetypeCandidates(u""), QStringList({"archetypes/default.md"}));
    // Only the first part of a nested section counts, so blog/2024 looks for blog. The candidates
    // run from the most specific to the default.
    EXPECT_EQ(
        HugoNewPost::archetypeCandidates(u"blog/2024"),
        QStringList({"archetypes/blog/index.md", "archetypes/blog.md", "archetypes/default.md"}));
}

TEST(HugoNewPost, Formats)
{
    // The first text doesn't open with a delimiter, so its later "+++" is ignored and the second
    // text decides. Blank lines before the delimiter are skipped.
    EXPECT_EQ(
        HugoNewPost::format(QString("Just text\n+++\n"), QString("\n+++\ntitle = 'x'\n+++\n")),
        Format::toml);
    // The first text wins when both have front matter, and spaces around its delimiter don't
    // matter.
    EXPECT_EQ(HugoNewPost::format(QString(" --- \n"), QString("+++\n")), Format::yaml);
    EXPECT_EQ(HugoNewPost::format(std::nullopt, std::nullopt), Format::yaml);
    EXPECT_EQ(HugoNewPost::format(QString(""), QString("text")), Format::yaml);
    EXPECT_EQ(QuotedText::quoted(u"a \"b\" \\c"), "\"a \\\"b\\\" \\\\c\"");
}

TEST(HugoNewPost, ArchetypeKeeps)
{
    const QString archetype = QStringLiteral(
        "---\n"
        "title: \"{{ replace .Name \"-\" \" \" | title }}\"\n"
        "date: {{ .Date }}\n"
        "- stray\n"
        "tags:\n"
        "- one\n"
        "  - two\n"
        "\n"
        "summary: {{ .Name }}\n"
        "  more\n"
        "draft=true\n"
        "author: me\n"
        "---\n"
        "\n"
        "{{ .Content }}\n"
        "Write here.\n"
        "\n");
    const HugoNewPost::Kept kept = HugoNewPost::kept(archetype);
    // Title, date, summary and draft are gone together with the lines that continue them: "-
    // stray" goes with date and "  more" with summary. The list items stay because their "tags:"
    // line does.
    EXPECT_EQ(kept.fields, QStringList({"tags:", "- one", "  - two", "", "author: me"}));
    // Template lines and the blank lines around the body are dropped. Without a front matter
    // block, as below, the whole text is treated as body.
    EXPECT_EQ(kept.body, QStringList({"Write here."}));
    const HugoNewPost::Kept noBlock = HugoNewPost::kept(u"\n{{ x }}\nBody\n\n");
    EXPECT_EQ(noBlock.fields, QStringList());
    EXPECT_EQ(noBlock.body, QStringList({"Body"}));
    // "- stray" opens an entry of its own only when nothing came before it.
    EXPECT_EQ(HugoNewPost::kept(u"+++\n- a\nkey = 1\n+++\n").fields,
              QStringList({"- a", "key = 1"}));
}

TEST(HugoNewPost, Drafts)
{
    const QDateTime date(QDate(2026, 12, 16), QTime(3, 30, 5), QTimeZone::utc());
    EXPECT_EQ(HugoNewPost::draft(u"Say \"hi\"", date, QTimeZone::utc(), Format::yaml, std::nullopt),
              "---\ntitle: \"Say \\\"hi\\\"\"\ndate: 2026-12-16T03:30:05Z\ndraft: true\n---\n");
    // The offset is 5 × 3600 + 1800 s, or +05:30, so 03:30:05 UTC is written as 09:00:05. The
    // archetype's own date gives way to this one, and its tags follow the three written fields.
    EXPECT_EQ(HugoNewPost::draft(u"T", date, QTimeZone(3600 * 5 + 1800), Format::toml,
                                 QString("+++\ntags = ['a']\ndate = {{ .Date }}\n+++\nBody\n")),
              "+++\ntitle = \"T\"\ndate = 2026-12-16T09:00:05+05:30\ndraft = true\ntags = ['a']\n"
              "+++\n\nBody\n");
    // Eight hours back from 03:30:05 falls on the day before. The body held only a template line,
    // so nothing follows the closing delimiter.
    EXPECT_EQ(HugoNewPost::draft(u"T", date, QTimeZone(-3600 * 8), Format::yaml,
                                 QString("---\ntitle: x\n---\n{{ .Content }}\n")),
              "---\ntitle: \"T\"\ndate: 2026-12-15T19:30:05-08:00\ndraft: true\n---\n");
}

TEST(HugoNewPost, AdjustingHugosText)
{
    // A missing title goes in as the first field and a missing draft as the last, while the date
    // stays as it was.
    EXPECT_EQ(HugoNewPost::adjusted(u"+++\ndate = 2026-12-16\n+++\nBody\n", u"My \"Post\""),
              "+++\ntitle = \"My \\\"Post\\\"\"\ndate = 2026-12-16\ndraft = true\n+++\nBody\n");
    // An existing title is replaced, but an existing draft value is kept, even false. The inserted
    // line uses the text's own CRLF endings.
    EXPECT_EQ(HugoNewPost::adjusted(u"---\r\ntitle: 'old'\r\ndraft: false\r\n---\r\n", u"New"),
              "---\r\ntitle: \"New\"\r\ndraft: false\r\n---\r\n");
    EXPECT_EQ(HugoNewPost::adjusted(u"---\ntitle: \"x\"\ndraft: true\n---\n", u"x"),
              "---\ntitle: \"x\"\ndraft: true\n---\n");
    EXPECT_EQ(HugoNewPost::adjusted(u"No front matter\n", u"x"), "No front matter\n");
}
