/*
 * Checks the folding of a phase's finished items into a single line. A phase is found by its title
 * and a line number near it, which gives the range of lines to work on. Preview proposes the
 * wording and counts the blocks, while squash takes the final wording and returns the new file
 * text or a refusal with a sentence. The two helpers split that result in half, so one table can
 * hold the text, the refusal and the preview side by side. Files are built as text, and nothing is
 * shared between tests.
 */
#include "Mutations/PhaseSquash.h"

#include "Support/TestText.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace quorlen;
using namespace quorlen::support;

namespace {

// A plan whose phase Build holds the given lines, followed by another phase.
QString build(std::initializer_list<const char*> lines)
{
    QString out = text({"# Plan", "", "## Build"});
    out += text(lines);
    // This finished item belongs to the next phase. It is in each expected text too, so a squash
    // that ran past its phase would show.
    out += text({"", "## Next", "- [x] Later"});
    return out;
}

// A refusal becomes nullopt here, which lets a row say that no new text is expected.
std::optional<QString> squashed(const QString& file, const QString& line = "Done (squashed): x")
{
    const auto result = PhaseSquash::squash(file, u"Build", 2, line);
    if (!result) return std::nullopt;
    return *result;
}

// An empty string means the squash went through, so rows that succeed give "" as their refusal.
QString refusal(const QString& file, const QString& line = "Done (squashed): x")
{
    const auto result = PhaseSquash::squash(file, u"Build", 2, line);
    if (result) return QString();
    return result.error().sentence();
}

}  // namespace

TEST(PhaseSquash, PreviewAndSquashTable)
{
    const struct {
        const char* name;
        QString file;
        std::optional<PhaseSquash::Preview> preview;
        std::optional<QString> result;  // squashed with "Done (squashed): x"
        QString refusal;
    } cases[] = {
        {"three finished items",
         build({"- [x] Parser", "- [x] Importer: CSV and JSON.", "- [x] Docs."}),
         PhaseSquash::Preview{"Done (squashed): Parser; Importer; Docs", 3},
         build({"- [x] Done (squashed): x"}), ""},
        {"earlier squash is merged",
         build({"- [x] Done (squashed): Parser; Importer", "- [x] Docs"}),
         PhaseSquash::Preview{"Done (squashed): Parser; Importer; Docs", 2},
         build({"- [x] Done (squashed): x"}), ""},
        {"deeper lines go with their block",
         build({"- [x] Parser", "  note one", "", "  note two", "- [x] Docs"}),
         PhaseSquash::Preview{"Done (squashed): Parser; Docs", 2},
         build({"- [x] Done (squashed): x"}), ""},
        {"open task", build({"- [x] Parser", "- [ ] Tests", "- [x] Docs"}), std::nullopt,
         std::nullopt, "Build has an open task again."},
        {"nested open task", build({"- [x] Parser", "  - [ ] Tests", "- [x] Docs"}), std::nullopt,
         std::nullopt, "Build has an open task again."},
        {"empty open box", build({"- [x] Parser", "- [ ] ", "- [x] Docs"}),
         PhaseSquash::Preview{"Done (squashed): Parser; Docs", 2},
         build({"- [x] Done (squashed): x", "- [ ] "}), ""},
        {"todone box", build({"- [ ] Spike #todone", "- [x] Docs"}),
         PhaseSquash::Preview{"Done (squashed): Spike; Docs", 2},
         build({"- [x] Done (squashed): x"}), ""},
        {"todone bullet is no block", build({"- Spike #todone", "- [x] Docs"}), std::nullopt,
         std::nullopt, "Build has nothing left to squash."},
        {"numbered items", build({"1. [x] First", "2. [x] Second"}),
         PhaseSquash::Preview{"Done (squashed): First; Second", 2},
         build({"1. [x] Done (squashed): x"}), ""},
        {"other done marks", build({"- [X] Parser", "  * [-] Docs", "- [-] Docs"}),
         PhaseSquash::Preview{"Done (squashed): Parser; Docs", 2},
         build({"- [x] Done (squashed): x"}), ""},
        {"indented marker kept", build({"  * [x] Parser", "  * [x] Docs"}),
         PhaseSquash::Preview{"Done (squashed): Parser; Docs", 2},
         build({"  * [x] Done (squashed): x"}), ""},
        {"one finished item", build({"- [x] Parser", "text"}), std::nullopt, std::nullopt,
         "Build has nothing left to squash."},
        {"blank lines around a removed block collapse",
         build({"- [x] Parser", "", "- [x] Docs", "", "Notes"}),
         PhaseSquash::Preview{"Done (squashed): Parser; Docs", 2},
         build({"- [x] Done (squashed): x", "", "Notes"}), ""},
    };
    // Preview and squash must agree: where one has nothing to offer, the other refuses.
    for (const auto& c : cases) {
        EXPECT_EQ(PhaseSquash::preview(c.file, u"Build", 2), c.preview) << c.name;
        EXPECT_EQ(squashed(c.file), c.result) << c.name;
        EXPECT_EQ(refusal(c.file), c.refusal) << c.name;
    }
}

TEST(PhaseSquash, Refusals)
{
    const QString file = build({"- [x] Parser", "- [x] Docs"});
    // U+2029 counts as a line break too, so this text is empty once breaks and spaces are gone. It
    // would otherwise leave a finished box without words.
    EXPECT_EQ(refusal(file, " \n \r\n\u2029 "), QString("The squashed line is empty."));
    EXPECT_EQ(refusal(file, "a\nb\r\nc"), QString());
    // The line has to fit in one list item, so a run of breaks becomes a single space and the
    // space at the end is dropped.
    EXPECT_EQ(squashed(file, "a\nb\r\n\nc "), build({"- [x] a b c"}));
    EXPECT_EQ(PhaseSquash::squash(file, u"Gone", 2, u"x").error().sentence(),
              QString("The phase Gone isn't in the file any more."));
    EXPECT_EQ(PhaseSquash::kEmptyLine, u"The squashed line is empty.");
}

TEST(PhaseSquash, FindingThePhase)
{
    const MarkdownDocument twice =
        MarkdownDocument::fromLines({"## Build", "- [x] a", "## Other", "## Build", "- [x] b"});
    EXPECT_EQ(PhaseSquash::range(u"Build", 0, twice), (LineRange{1, 2}));
    EXPECT_EQ(PhaseSquash::range(u"Build", 3, twice), (LineRange{4, 5}));
    EXPECT_EQ(PhaseSquash::range(u"Build", 2, twice), (LineRange{4, 5}));
    EXPECT_EQ(PhaseSquash::range(u"Build", 1, twice), (LineRange{1, 2}));
    const MarkdownDocument tie = MarkdownDocument::fromLines({"## Build", "x", "## Build", "y"});
    EXPECT_EQ(PhaseSquash::range(u"Build", 1, tie), (LineRange{1, 2}));

    // A level-3 heading is a phase only before any level-2 heading.
    const MarkdownDocument nested =
        MarkdownDocument::fromLines({"## Phase", "### Build", "- [x] a", "## Next"});
    EXPECT_EQ(PhaseSquash::range(u"Build", 1, nested), std::nullopt);
    const MarkdownDocument levelThree = MarkdownDocument::fromLines(
        {"# Plan", "### Build", "#### Deep", "- [x] a", "```", "### Code", "```", "### Next"});
    EXPECT_EQ(PhaseSquash::range(u"Build", 1, levelThree), (LineRange{2, 7}));

    // A level-2 phase runs on through subsections, to the next level-2 or level-1 heading.
    const MarkdownDocument deep =
        MarkdownDocument::fromLines({"## Build **now**", "### Sub", "x", "# Top"});
    EXPECT_EQ(PhaseSquash::range(u"Build now", 0, deep), (LineRange{1, 3}));
}

TEST(PhaseSquash, KeepsTheFileEnding)
{
    // The last block goes, and with it the only line without a terminator. The squashed line has
    // to give up its own CRLF, or the file would gain a final line break.
    const QString unterminated = QStringView(u"\uFEFF## Build\r\n- [x] a\r\n- [x] b").toString();
    EXPECT_EQ(PhaseSquash::squash(unterminated, u"Build", 0, u"Done"),
              QStringView(u"\uFEFF## Build\r\n- [x] Done").toString());
    const QString terminated = QStringView(u"## Build\r\n- [x] a\r\n- [x] b\r\n").toString();
    EXPECT_EQ(PhaseSquash::squash(terminated, u"Build", 0, u"Done"),
              QStringView(u"## Build\r\n- [x] Done\r\n").toString());
}
