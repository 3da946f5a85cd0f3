/*
 * Feeds Markdown strings to InlineMarkdown::spans and compares the whole list it returns, so the
 * text, the styles, the targets and the places where spans are cut are checked together. Small
 * builders make the expected spans, and describe turns both lists into text when they differ. One
 * table covers the syntax rules; the other covers long runs of openers, with input and expected
 * result both built by repetition.
 */
#include "Markdown/InlineMarkdown.h"

#include "Support/TestText.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;
using InlineMarkdown::Span;

namespace {

// Span takes text, bold, italic, code, link and wiki note in that order, so each builder passes
// false for the flags that come before the one it sets.
Span plain(QString text)
{
    return Span(std::move(text));
}
Span bold(QString text)
{
    return Span(std::move(text), true);
}
Span italic(QString text)
{
    return Span(std::move(text), false, true);
}
Span code(QString text)
{
    return Span(std::move(text), false, false, true);
}
Span linked(QString text, QString target, bool isBold = false)
{
    return Span(std::move(text), isBold, false, false, std::move(target));
}
// The note has a slot apart from the link's, which stays empty. [[Plan#Next|the plan]] gives the
// text "the plan" and the note "Plan", without the heading.
Span wiki(QString text, std::optional<QString> note)
{
    return Span(std::move(text), false, false, false, std::nullopt, std::move(note));
}

// Writes each span as its text and its marks in brackets: bold code holding *x* reads [*x* b c],
// and a link reads [docs ->u]. An empty list gives an empty string.
std::string describe(const std::vector<Span>& spans)
{
    std::string out;
    for (const auto& span : spans) {
        out += "[" + span.text.toStdString() + (span.bold ? " b" : "") + (span.italic ? " i" : "") +
               (span.code ? " c" : "") + (span.link ? " ->" + span.link->toStdString() : "") +
               (span.wiki ? " w:" + span.wiki->toStdString() : "") + "]";
    }
    return out;
}

}  // namespace

TEST(InlineMarkdown, CutsTextIntoStyledSpans)
{
    // Used by the bare address cases: a closing full stop, parenthesis or quote stays outside the
    // link, and an address glued to a letter before it is no link at all.
    const QString address = "https://example.com/a";
    struct Case {
        QString text;
        std::vector<Span> spans;
    };
    // Markers that can't pair stay as text: the underscores in snake_case_name sit between
    // letters, and the stars in "a * b *" have a space before them, the first one after it too.
    // Neighbouring plain pieces are expected as one span, so "a ![[pic.png]] b" gives the single
    // span "a b", with the embed gone and one space left.
    const std::vector<Case> cases = {
        {"", {}},
        {"Fix **the** login", {plain("Fix "), bold("the"), plain(" login")}},
        {"*a **b** c*", {italic("a "), Span("b", true, true), italic(" c")}},
        {"__strong__ and _em_", {bold("strong"), plain(" and "), italic("em")}},
        {"snake_case_name", {plain("snake_case_name")}},
        {"a * b *", {plain("a * b *")}},
        {"_a_b", {plain("_a_b")}},
        {"\\*not italic\\*", {plain("*not italic*")}},
        {"a \\q \\\\ b", {plain("a \\q \\ b")}},
        {"see " + address + ".", {plain("see "), linked(address, address), plain(".")}},
        {"(" + address + ")", {plain("("), linked(address, address), plain(")")}},
        {"x" + address, {plain("x" + address)}},
        {address + "!?\"", {linked(address, address), plain("!?\"")}},
        {"[docs](u) and `x`", {linked("docs", "u"), plain(" and "), code("x")}},
        {"[**a** b](u)", {linked("a", "u", true), linked(" b", "u")}},
        // A label runs to the first closing bracket.
        {"[a [b](v)](u)", {linked("a [b", "v"), plain("](u)")}},
        {"[a](b c)", {plain("[a](b c)")}},
        {"[](u)", {plain("[](u)")}},
        {"[a] (u)", {plain("[a] (u)")}},
        {"[a](", {plain("[a](")}},
        {"<https://x.org/p>", {linked("https://x.org/p", "https://x.org/p")}},
        {"<mailto:a@b.c>", {linked("mailto:a@b.c", "mailto:a@b.c")}},
        {"<name>", {plain("<name>")}},
        {"<https://a b>", {plain("<https://a b>")}},
        {"``", {plain("``")}},
        {"`a`", {code("a")}},
        {"a ` b", {plain("a ` b")}},
        {"**`*x*`**", {Span("*x*", true, false, true)}},
        {"*a `b*` c*", {italic("a "), Span("b*", false, true, true), italic(" c")}},
        {"**a", {plain("**a")}},
        {"a *b", {plain("a *b")}},
        // A closing run must not touch another marker, so three markers on each side never pair.
        {"***x***", {plain("***x***")}},
        // Bold that is already on leaves an inner opening run as text.
        {"**a **b**", {bold("a **b")}},
        {"See [[Plan#Next|the plan]] now",
         {plain("See "), wiki("the plan", QString("Plan")), plain(" now")}},
        // A link to a heading of the same note names no note, so plain text after it joins it.
        {"[[#Top]] x", {plain("Top x")}},
        {"[[#Top]]`x`", {plain("Top"), code("x")}},
        {"a ![[pic.png]] b", {plain("a b")}},
        {"**[[Plan]]**", {Span("Plan", true, false, false, std::nullopt, QString("Plan"))}},
        {"[[[a]]", {plain("["), wiki("a", QString("a"))}},
        {"a [[b]] c", {plain("a "), wiki("b", QString("b")), plain(" c")}},
        // Emphasis markers next to letters with combining marks count whole characters.
        {s(u"_e\u0301_"), {italic(s(u"e\u0301"))}},
    };
    for (const auto& c : cases) {
        const auto got = InlineMarkdown::spans(c.text);
        EXPECT_EQ(got, c.spans) << c.text.toStdString() << "\n got " << describe(got) << "\n want "
                                << describe(c.spans);
    }
}

// Long runs of openers without closers (found by fuzzing, where they took quadratic time) read
// as what they are: the benchmark bench_inline times them, this checks what they give.
TEST(InlineMarkdown, LongRunsOfOpeners)
{
    const auto times = [](QStringView piece, int n) {
        QString out;
        for (int i = 0; i < n; ++i) out += piece;
        return out;
    };
    constexpr int n = 2000;
    struct Case {
        const char* name;
        QString text;
        std::vector<Span> spans;
    };
    // In the glued bold case, four stars in a row can't close the bold, so only the last pair
    // does: with n = 2, x**a****a** gives plain "x" and bold "a****a". In the case after it,
    // openers met while bold is on stay as text: "**a **a b**" gives bold "a **a b".
    std::vector<Case> cases = {
        {"stars", times(u"*", n), {plain(times(u"*", n))}},
        {"underscores", times(u"_", n), {plain(times(u"_", n))}},
        {"open brackets", times(u"[", n), {plain(times(u"[", n))}},
        {"open angles",
         times(u"<", n) + "http://x>",
         {plain(times(u"<", n - 1)), linked("http://x", "http://x")}},
        {"underscore words", times(u"_a ", n), {plain(times(u"_a ", n))}},
        {"labels without targets",
         times(u"[a](x y ", n) + ")",
         {plain(times(u"[a](x y ", n) + ")")}},
        {"glued bold", "x" + times(u"**a**", n), {plain("x"), bold(times(u"a****", n - 1) + "a")}},
        {"bold after spaces", times(u"**a ", n) + "b**", {bold(times(u"a **", n - 1) + "a b")}},
    };
    // Code spans stay apart even when they touch and share a style, unlike plain text. With n = 2
    // the list is a, *, *, b, all italic because the outer stars enclose them.
    std::vector<Span> codeSpans{italic("a")};
    for (int i = 0; i < n; ++i) codeSpans.push_back(Span("*", false, true, true));
    codeSpans.push_back(italic("b"));
    cases.push_back({"code spans between stars", "*a" + times(u"`*`", n) + "b*", codeSpans});
    for (const auto& c : cases) {
        const auto got = InlineMarkdown::spans(c.text);
        // The longest expected list has n + 2 spans, so the message shows just the first 200
        // characters of the result.
        EXPECT_EQ(got, c.spans) << c.name << "\n got " << describe(got).substr(0, 200);
    }
}
