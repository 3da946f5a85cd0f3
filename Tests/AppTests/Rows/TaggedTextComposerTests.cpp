/*
 * Turns single lines of tagged text into composed strings and checks their chips, links, formats
 * and search marks, then lays some of them out and checks the shapes to be painted. A line is
 * parsed, composed into a ComposedText, laid out at a width by the static ChipRenderer::lay, and
 * turned into shapes by a renderer with a search and a hover point of its own. Ranges leave out
 * the unit at their end and count code units of the composed string, whose joiners and chip
 * padding shift it against the source line.
 */
#include "RowTextSupport.h"

#include "Rows/ChipRenderer.h"
#include "Rows/TaggedTextComposer.h"

#include <QFontDatabase>
#include <QTextLine>

#include <gtest/gtest.h>

using namespace quorlen;
using support::rowColours;
using support::rowStyle;

namespace {

const QString kJoiner = QStringLiteral("\u2060");
// U+2060 has no width and forbids a line break on either side, so the two hair spaces between the
// pair show as a gap at which the line can't wrap.
const QString kSpaced = QStringLiteral("\u2060\u200A\u200A\u2060");

// Parses with hiding off, so tags such as #snooze stay in as chips. `from` and `through` are
// character positions in the shown text, where chips count for nothing: with `through` at 6, "one
// #p1 two three" ends on "tw", since "one tw" are the first six shown characters.
ComposedText composed(const QString& line, const TaggedTextStyle& style, qsizetype from = 0,
                      std::optional<qsizetype> through = std::nullopt, bool marking = false)
{
    return TaggedTextComposer(style).compose(*TaggedTextParsed::of(line, false), from, through,
                                             marking);
}

QString slice(const ComposedText& text, qsizetype from, qsizetype to)
{
    return text.text.mid(from, to - from);
}

// Gives the first format that covers the unit, or null where none does. The pointer leads into
// text.formats, so the ComposedText has to outlive it; the tests keep theirs in a local for that.
const QTextLayout::FormatRange* formatAt(const ComposedText& text, qsizetype unit)
{
    for (const auto& range : text.formats)
        if (unit >= range.start && unit < range.start + range.length) return &range;
    return nullptr;
}

TEST(TaggedTextComposer, chipsSitBetweenJoinersThatHoldThemToTheWordsTheyTouch)
{
    const TaggedTextStyle style = rowStyle();
    // A tag followed by a comma gets the spaced joiner after it; one followed by a space not.
    EXPECT_EQ(composed(QStringLiteral("Fix #p1, then #bug now"), style).text,
              QStringLiteral("Fix ") + kJoiner + QStringLiteral("\u2007#p1\u2007") + kSpaced +
                  QStringLiteral(", then ") + kJoiner + QStringLiteral("\u2007#bug\u2007 now"));
    // A tag right after a word gets room from it; after "(" only the joiner.
    EXPECT_EQ(composed(QStringLiteral("(#p2)"), style).text, QStringLiteral("(") + kJoiner +
                                                                 QStringLiteral("\u2007#p2\u2007") +
                                                                 kSpaced + QStringLiteral(")"));
    // At the end of the line no joiner follows the chip, as there is nothing to hold it to. A
    // mention gets the same figure-space padding as a tag.
    EXPECT_EQ(composed(QStringLiteral("Ask @ops"), style).text,
              QStringLiteral("Ask ") + kJoiner + QStringLiteral("\u2007@ops\u2007"));
}

TEST(TaggedTextComposer, chipsTakeTheirRolesColours)
{
    const RowColours palette = rowColours();
    const ComposedText text = composed(QStringLiteral("a #p0 b #snooze/2025-09-01 c"), rowStyle());
    ASSERT_EQ(text.chips.size(), 2u);
    QColor tint = palette.terracotta;
    // The fill is the text colour at 14 % opacity. QColor stores alpha as an integer, so the
    // expected tint goes through setAlphaF and its rounding before the exact comparison.
    tint.setAlphaF(0.14f);
    EXPECT_EQ(text.chips[0].look.fill, tint);
    EXPECT_EQ(formatAt(text, text.chips[0].range.from)->format.foreground().color(),
              palette.terracotta);
    EXPECT_TRUE(text.chips[1].look.dashed);
    EXPECT_EQ(text.chips[1].look.fill, palette.faint);

    // Once the snooze day has begun: faint with a solid outline; on a done row the done look.
    TaggedTextStyle later = rowStyle();
    // Midnight is the first instant of the snooze day, so this checks that the boundary itself
    // counts as begun.
    later.now = QDateTime(QDate(2025, 9, 1), QTime(0, 0), QTimeZone::utc());
    const ComposedText over = composed(QStringLiteral("b #snooze/2025-09-01"), later);
    EXPECT_TRUE(over.chips[0].look.outlined);
    EXPECT_FALSE(over.chips[0].look.dashed);
    EXPECT_NEAR(over.chips[0].look.fill.alphaF(), 0.6, 0.001);
    // Done outranks the role: both chips get the overlay fill, the snooze loses its outline and
    // #p0 its terracotta.
    later.done = true;
    const ComposedText done = composed(QStringLiteral("b #snooze/2025-09-01 #p0"), later);
    EXPECT_FALSE(done.chips[0].look.outlined);
    EXPECT_EQ(done.chips[0].look.fill, palette.overlay);
    EXPECT_EQ(done.chips[1].look.fill, palette.overlay);
    EXPECT_EQ(formatAt(done, done.chips[1].range.from)->format.foreground().color(), palette.faint);
}

TEST(TaggedTextComposer, codeIsSmallerAndMonospacedBoldIsSemiboldAndDoneIsStruckFaint)
{
    TaggedTextStyle style = rowStyle();
    const ComposedText text = composed(QStringLiteral("run `make` **now**"), style);
    const auto* code = formatAt(text, text.text.indexOf(QStringLiteral("make")));
    const auto* bold = formatAt(text, text.text.indexOf(QStringLiteral("now")));
    EXPECT_EQ(code->format.font().pointSizeF(), 12);
    EXPECT_EQ(code->format.font().family(),
              QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    EXPECT_EQ(bold->format.font().weight(), QFont::DemiBold);
    EXPECT_FALSE(bold->format.fontStrikeOut());
    style.done = true;
    const ComposedText done = composed(QStringLiteral("run `make` **now**"), style);
    const auto* struck = formatAt(done, 0);
    EXPECT_TRUE(struck->format.fontStrikeOut());
    EXPECT_EQ(struck->format.foreground().color(), rowColours().faint);
}

TEST(TaggedTextComposer, linksCarryTheirTargetAndAnInvalidLinkFallsBackToTheWikiNote)
{
    TaggedTextStyle style = rowStyle();
    // An empty result means there is no such note, and [[Gone]] is then composed without a link.
    // That leaves two links out of three candidates, in the order of the text.
    style.resolveWiki = [](const QString& name) -> std::optional<QUrl> {
        if (name == u"Plan") return QUrl::fromLocalFile(QStringLiteral("/notes/Plan.md"));
        return std::nullopt;
    };
    const ComposedText text =
        composed(QStringLiteral("see [docs](https://x.org/a) and [[Plan]] or [[Gone]]"), style);
    ASSERT_EQ(text.links.size(), 2u);
    EXPECT_EQ(slice(text, text.links[0].range.from, text.links[0].range.to), u"docs");
    EXPECT_EQ(text.links[0].url, QUrl(QStringLiteral("https://x.org/a")));
    EXPECT_EQ(text.links[1].url, QUrl::fromLocalFile(QStringLiteral("/notes/Plan.md")));
    EXPECT_EQ(formatAt(text, text.links[0].range.from)->format.foreground().color(),
              rowColours().sage);
}

TEST(TaggedTextComposer, aShortenedLineStartsWithAnEllipsisAndLeavesOutChipsBeforeIt)
{
    // Position 4 counts in the shown text "one two three four", so it is the "t" of "two". #p1
    // adds no characters there and falls before the start.
    const ComposedText text = composed(QStringLiteral("one #p1 two three #p2 four"), rowStyle(), 4);
    EXPECT_EQ(text.text, QStringLiteral("\u2026two three ") + kJoiner +
                             QStringLiteral("\u2007#p2\u2007 four"));
    ASSERT_EQ(text.chips.size(), 1u);
    // A budget stops the line after that many characters.
    EXPECT_EQ(composed(QStringLiteral("one #p1 two three"), rowStyle(), 0, 6).text,
              QStringLiteral("one ") + kJoiner + QStringLiteral("\u2007#p1\u2007 tw"));
}

TEST(TaggedTextComposer, chipsMatchTheSearchEitherNowOrWhenDrawn)
{
    const TaggedTextStyle style = rowStyle(QStringLiteral("#p1"));
    // With marking on, the composer compares the chips with the search itself and settles
    // look.found. With marking off, as further down, it leaves the chip's text in look.match for
    // the renderer to compare while it makes the shapes.
    const ComposedText marked = composed(QStringLiteral("a #p1 #p2"), style, 0, std::nullopt, true);
    EXPECT_TRUE(marked.chips[0].look.found);
    EXPECT_FALSE(marked.chips[1].look.found);
    const ComposedText plain = composed(QStringLiteral("a #p1 #p2"), style);
    EXPECT_EQ(plain.chips[0].look.match, std::optional<QString>(QStringLiteral("#p1")));

    ChipRenderer renderer;
    // The search is handed to the renderer separately. lay takes neither search nor hover, so one
    // layout can serve while both change.
    renderer.search = style.search;
    const ChipRenderer::Laid laid = ChipRenderer::lay(plain, 400);
    int found = 0;
    for (const auto& shape : renderer.shapes(laid, plain))
        if (shape.kind == ChipRenderer::Shape::Kind::chipFound) {
            ++found;
            EXPECT_EQ(shape.from, plain.chips[0].range.from);
        }
    EXPECT_EQ(found, 1);
}

TEST(ChipRenderer, searchMarksCoverExactlyTheHitAcrossAForcedWrap)
{
    // The hit is one long word after an emoji and holds a combining mark, so its characters and
    // its code units differ; the width forces the word to break inside the hit.
    const QString line = QStringLiteral(
        "go \U0001F44D\U0001F3FD #p1 "
        "xxab\u0301cdefghijklmnopqrstuvwx end");
    // The search has 20 plain letters and still matches the accented "b"; the hit is 21 code units
    // long, since U+0301 is a unit of its own. The "xx" before it and "uvwx" after it keep its
    // ends off the word's ends.
    const TaggedTextStyle style = rowStyle(QStringLiteral("abcdefghijklmnopqrst"));
    const ComposedText text = composed(line, style);
    // Both ends are looked up in the composed text, because the joiners and padding of #p1 come
    // before them and move them away from their source offsets.
    const qsizetype hitFrom = text.text.indexOf(QStringLiteral("ab\u0301c"));
    const qsizetype hitTo = text.text.indexOf(QStringLiteral("uvwx"));
    ASSERT_EQ(text.marks.size(), 1u);
    EXPECT_EQ(text.marks[0].from, hitFrom);
    EXPECT_EQ(text.marks[0].to, hitTo);

    ChipRenderer renderer;
    renderer.search = style.search;
    const qreal width = QFontMetricsF(text.font).horizontalAdvance(QStringLiteral("abcdefghi"));
    const ChipRenderer::Laid laid = ChipRenderer::lay(text, width);
    std::vector<ChipRenderer::Shape> marks;
    for (const auto& shape : renderer.shapes(laid, text))
        if (shape.kind == ChipRenderer::Shape::Kind::mark) marks.push_back(shape);

    // A single piece would mean that the hit didn't break, and front() and back() need a list that
    // isn't empty.
    ASSERT_GE(marks.size(), 2u);
    EXPECT_EQ(marks.front().from, hitFrom);
    EXPECT_EQ(marks.back().to, hitTo);
    QString covered;
    for (size_t i = 0; i < marks.size(); ++i) {
        const auto& mark = marks[i];
        // Neighbouring pieces meet exactly, so no unit of the hit is skipped or painted twice.
        if (i > 0) {
            EXPECT_EQ(mark.from, marks[i - 1].to);
        }
        covered += slice(text, mark.from, mark.to);
        // Each piece lies on one line and spans exactly its characters there, grown by a point.
        const QTextLine lineOf = laid.layout->lineForTextPosition(int(mark.from));
        EXPECT_LE(mark.to, lineOf.textStart() + lineOf.textLength());
        EXPECT_NEAR(mark.rect.left() + 1, lineOf.cursorToX(int(mark.from)), 0.01);
        EXPECT_NEAR(mark.rect.right() - 1, lineOf.cursorToX(int(mark.to)), 0.01);
        // y grows downwards, so these two checks put the baseline strictly inside the box.
        EXPECT_LT(mark.rect.top(), lineOf.y() + lineOf.ascent());
        EXPECT_GT(mark.rect.bottom(), lineOf.y() + lineOf.ascent());
        if (i > 0) {
            EXPECT_GT(mark.rect.top(), marks[i - 1].rect.top());
        }
    }
    EXPECT_EQ(covered, QStringLiteral("ab\u0301cdefghijklmnopqrst"));
}

TEST(ChipRenderer, chipBoxesCoverTheirChipsTextAndGrowOnlyUpAndDown)
{
    const ComposedText text = composed(QStringLiteral("\U0001F44D tag #p1 here"), rowStyle());
    const ChipRenderer::Laid laid = ChipRenderer::lay(text, 400);
    const auto shapes = ChipRenderer().shapes(laid, text);
    ASSERT_EQ(shapes.size(), 1u);
    const QTextLine line = laid.layout->lineAt(0);
    EXPECT_EQ(slice(text, shapes[0].from, shapes[0].to), QStringLiteral("\u2007#p1\u2007"));
    // No point is added at the sides, unlike for search marks: the figure spaces inside the range
    // already give the room.
    EXPECT_NEAR(shapes[0].rect.left(), line.cursorToX(int(shapes[0].from)), 0.01);
    EXPECT_NEAR(shapes[0].rect.right(), line.cursorToX(int(shapes[0].to)), 0.01);
    const QFontMetricsF chip(text.chipFont);
    // The height comes from the chip's font plus 3 and not from the line, which the emoji may make
    // taller.
    EXPECT_NEAR(shapes[0].rect.height(), chip.ascent() + chip.descent() + 3, 0.01);
}

TEST(ChipRenderer, aPlainLineHasNothingToPaint)
{
    const ComposedText text = composed(QStringLiteral("just words"), rowStyle());
    EXPECT_FALSE(text.decorated());
    EXPECT_TRUE(ChipRenderer().shapes(ChipRenderer::lay(text, 400), text).empty());
    // A search decorates even a line without chips.
    const ComposedText searched =
        composed(QStringLiteral("just words"), rowStyle(QStringLiteral("word")));
    EXPECT_TRUE(searched.decorated());
}

TEST(ChipRenderer, hoveringOnePieceOfALinkUnderlinesEveryPiece)
{
    const ComposedText text =
        composed(QStringLiteral("read [the **long** guide](https://x.org) today"), rowStyle());
    // The bold word splits the link text into "the ", "long" and " guide", three entries with one
    // target.
    ASSERT_EQ(text.links.size(), 3u);
    ChipRenderer renderer;
    const ChipRenderer::Laid laid = ChipRenderer::lay(text, 600);
    const QTextLine line = laid.layout->lineAt(0);
    // The hover point is in the layout's coordinates, here two points into "long", the middle
    // piece.
    renderer.hover = QPointF(line.cursorToX(int(text.links[1].range.from)) + 2, line.y() + 2);
    EXPECT_EQ(renderer.hovered(laid, text), std::optional<size_t>(1));
    int underlines = 0;
    for (const auto& shape : renderer.shapes(laid, text))
        if (shape.kind == ChipRenderer::Shape::Kind::underline) ++underlines;
    EXPECT_EQ(underlines, 3);
    renderer.hover = QPointF(1, line.y() + 2);  // over "read"
    EXPECT_EQ(renderer.hovered(laid, text), std::nullopt);
    // A link that isn't hovered has no shape, so the list is empty altogether.
    EXPECT_TRUE(renderer.shapes(laid, text).empty());
}

}  // namespace

namespace {

TEST(ComposedText, markingAPlainStringMarksOnlyTheHits)
{
    const QFont font(QStringLiteral("DejaVu Sans"));
    const ComposedText none =
        ComposedText::marking(QStringLiteral("Crème brûlée"), SearchQuery(), font, Qt::black);
    EXPECT_TRUE(none.marks.empty());
    EXPECT_EQ(none.text, QStringLiteral("Crème brûlée"));
    // The accents are separate combining marks here, so the six letters of "brulee" match eight
    // code units and the range has to take in both marks.
    const QString title = QStringLiteral("Cre\u0300me bru\u0302le\u0301e");
    const ComposedText marked =
        ComposedText::marking(title, SearchQuery(QStringLiteral("brulee")), font, Qt::black);
    ASSERT_EQ(marked.marks.size(), 1u);
    EXPECT_EQ(title.mid(marked.marks[0].from, marked.marks[0].to - marked.marks[0].from),
              QStringLiteral("bru\u0302le\u0301e"));
}

}  // namespace

namespace {

TEST(ChipRenderer, aLineLimitEndsTheLastLineWithRoomForAnEllipsis)
{
    const ComposedText text =
        composed(QStringLiteral("one two three four five six seven eight nine ten eleven twelve"),
                 rowStyle());
    const qreal width = QFontMetricsF(text.font).horizontalAdvance(QStringLiteral("one two three"));
    const ChipRenderer::Laid all = ChipRenderer::lay(text, width);
    const ChipRenderer::Laid two = ChipRenderer::lay(text, width, 2);
    EXPECT_FALSE(all.cut);
    EXPECT_FALSE(all.ellipsis);
    ASSERT_TRUE(two.cut);
    ASSERT_TRUE(two.ellipsis);
    const QTextLine last = two.layout->lineAt(1);
    // The position is where the ellipsis is drawn from: its own width has to fit as well, so the
    // last line must end early enough, and its y is the baseline of that line.
    EXPECT_LE(two.ellipsis->x() + QFontMetricsF(text.font).horizontalAdvance(QChar(0x2026)),
              width + 0.01);
    EXPECT_NEAR(two.ellipsis->y(), last.y() + last.ascent(), 0.01);
    EXPECT_LT(two.size.height(), all.size.height());
}

}  // namespace
