#include "Markdown/InlineMarkdown.h"

#include "Support/TestText.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;
using InlineMarkdown::Span;

namespace {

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
Span wiki(QString text, std::optional<QString> note)
{
    return Span(std::move(text), false, false, false, std::nullopt, std::move(note));
}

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
    const QString address = "https://example.com/a";
    struct Case {
        QString text;
        std::vector<Span> spans;
    };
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
