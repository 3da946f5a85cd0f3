#include "Open/ObsidianLink.h"

#include <gtest/gtest.h>

using namespace quorlen;
using ObsidianLink::Candidate;
using ObsidianLink::Reveal;

namespace {

TEST(ObsidianLink, Open)
{
    // An empty string and an absent optional both drop their key, not just the value, and with
    // nothing left the `?` still stays. The kept keys come in a fixed order: vault, path, line,
    // text, heading. The escaping leaves `'()!~*` bare but escapes `/`, `&`, `=`, `#` and `+`, so
    // a value cannot end its own parameter early.
    const struct {
        const char* name;
        QUrl link;
        const char* expected;
    } cases[] = {
        {"the example", ObsidianLink::open("Notes", "/Users/me/Notes/Plan.md", 12, "Ship it", {}),
         "obsidian://quorlen?vault=Notes&path=%2FUsers%2Fme%2FNotes%2FPlan.md&line=12&text=Ship%"
         "20it"},
        {"empty text and no heading or line", ObsidianLink::open("V", "/v/a.md", {}, "", {}),
         "obsidian://quorlen?vault=V&path=%2Fv%2Fa.md"},
        {"every value absent", ObsidianLink::open("", "", {}, {}, {}), "obsidian://quorlen?"},
        {"encodeURIComponent's set",
         ObsidianLink::open("V", "/v/a.md", 1, "a&b=c#d+e 'f'(g)!~*", "Ünïcode"),
         "obsidian://quorlen?vault=V&path=%2Fv%2Fa.md&line=1&text=a%26b%3Dc%23d%2Be%20'f'(g)!~*&"
         "heading=%C3%9Cn%C3%AFcode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The encoded bytes are compared because a decoded form of the URL could hide a difference
        // in the escaping.
        EXPECT_EQ(c.link.toEncoded(), QByteArray(c.expected));
    }
}

TEST(ObsidianLink, Reveal)
{
    // Scheme and host ignore case, but the key `path` does not. Only the path is required: if it
    // is absent, empty or badly escaped, there is no result. A bad line or text is merely dropped,
    // so `line=12a`, `line=0` and 99999999999, which does not fit an `int`, still reveal the file.
    // The first of two `line` keys wins, and a `+` in the text stays a plus instead of turning
    // into a space.
    const struct {
        const char* link;
        std::optional<Reveal> expected;
    } cases[] = {
        {"quorlen://reveal?path=%2Fn%2Fa.md&line=3", Reveal{"/n/a.md", 3, {}, {}}},
        {"QUORLEN://Reveal?path=%2Fn%2Fa.md&line=3", Reveal{"/n/a.md", 3, {}, {}}},
        {"quorlen://reveal?Path=%2Fn%2Fa.md", std::nullopt},
        {"other://reveal?path=%2Fn%2Fa.md", std::nullopt},
        {"quorlen://open?path=%2Fn%2Fa.md", std::nullopt},
        {"quorlen://reveal?line=3", std::nullopt},
        {"quorlen://reveal?path=", std::nullopt},
        {"quorlen://reveal?path=/n/a.md", Reveal{"/n/a.md", {}, {}, {}}},
        {"quorlen://reveal?path=a&line=0", Reveal{"a", {}, {}, {}}},
        {"quorlen://reveal?path=a&line=-4", Reveal{"a", {}, {}, {}}},
        {"quorlen://reveal?path=a&line=12a", Reveal{"a", {}, {}, {}}},
        {"quorlen://reveal?path=a&line=99999999999", Reveal{"a", {}, {}, {}}},
        {"quorlen://reveal?path=a&line=+7", Reveal{"a", 7, {}, {}}},
        {"quorlen://reveal?path=a&line=7&line=9", Reveal{"a", 7, {}, {}}},
        {"quorlen://reveal?path=a&text=%E2%9C%93%20done+x&heading=Later",
         Reveal{"a", {}, QString::fromUtf8("✓ done+x"), "Later"}},
        {"quorlen://reveal?path=a&text=%G1&heading", Reveal{"a", {}, {}, {}}},
        {"quorlen://reveal?path=%G1", std::nullopt},
        {"quorlen://reveal?path=%FF", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(ObsidianLink::reveal(QString(c.link)), c.expected);
    }
}

TEST(ObsidianLink, Land)
{
    const QString fix = "Fix login";
    const std::vector<Candidate> two = {{8, fix, "Now"}, {30, fix, "Later"}, {12, "Other", {}}};
    const QString composed = QString::fromUtf8("Caf\u00e9");
    const QString decomposed = QString::fromUtf8("Cafe\u0301");
    const struct {
        const char* name;
        std::vector<Candidate> candidates;
        std::optional<int> line;
        std::optional<QString> text;
        std::optional<QString> heading;
        int lineCount;
        std::optional<int> expected;
    } cases[] = {
        {"clamped down", {}, 40, {}, {}, 25, 25},
        {"clamped up", {}, 0, {}, {}, 25, 1},
        {"line count below 1", {}, 5, {}, {}, 0, 1},
        {"nothing", {}, {}, {}, {}, 25, std::nullopt},
        {"nearest match", two, 28, fix, {}, 40, 30},
        {"tie broken by heading", two, 19, fix, "Later", 40, 30},
        {"tie broken by smaller line", two, 19, fix, {}, 40, 8},
        {"match on the target line", two, 30, fix, "Now", 40, 30},
        {"no match keeps the line", two, 17, "Gone", {}, 40, 17},
        {"no line, text matches", two, {}, fix, "Later", 40, 30},
        {"no line, no match", two, {}, "Gone", {}, 40, std::nullopt},
        {"NFC and NFD are equal", {{5, decomposed, {}}}, 9, composed, {}, 40, 5},
        {"empty text", two, {}, "", {}, 40, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ObsidianLink::land(c.candidates, c.line, c.text, c.heading, c.lineCount),
                  c.expected);
    }
}

TEST(ObsidianLink, Versions)
{
    // Components compare as numbers, so 0.100.0 is newer than 0.60.0, and missing ones count as
    // zero. A component that is not a number also counts as zero, empty ones are skipped, and a
    // suffix such as `-beta.3` does not lower the version.
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"0.60", "0.60.0", 0},
        {"0.59.9", "0.60.0", -1},
        {"0.100.0", "0.60.0", 1},
        {"1.2.0-beta.3", "1.2.0", 0},
        {"", "0", 0},
        {"x.1", "0.1", 0},
        {"1..2", "1.2", 0},
        {"-1", "1", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ObsidianLink::compare(QString(c.a), QString(c.b)), c.expected)
            << c.a << " vs " << c.b;
    // For this plugin line support starts at 0.60.0, so 0.59.12 fails on its second component, 59
    // against 60. The `quorlen` plugin passes even at 0.1, while an unknown one fails at 9.0.
    const QString other = ObsidianLink::otherPluginID.toString();
    EXPECT_TRUE(ObsidianLink::pluginOpensLines(u"quorlen", u"0.1"));
    EXPECT_FALSE(ObsidianLink::pluginOpensLines(other, u"0.59.12"));
    EXPECT_TRUE(ObsidianLink::pluginOpensLines(other, u"0.60.0"));
    EXPECT_TRUE(ObsidianLink::pluginOpensLines(other, u"1.0"));
    EXPECT_FALSE(ObsidianLink::pluginOpensLines(u"something-else", u"9.0"));
    EXPECT_EQ(ObsidianLink::pluginIDs(), (QStringList{other, "quorlen"}));
}

}  // namespace
