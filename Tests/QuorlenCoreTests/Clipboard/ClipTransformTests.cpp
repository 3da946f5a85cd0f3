/*
 * Tests the set of transforms as a whole: their names and order, which of them exclude each other,
 * how turning one on or off changes a set, and what applying a set or a single transform gives.
 * The order of the vocabulary is also the order of application, so the result does not depend on
 * how a set was built. Toggling keeps clashing transforms apart before a set is applied.
 */
#include "Clipboard/ClipTransform.h"
#include "Clipboard/LinkCleaner.h"

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

using T = ClipTransform;

// Fixes the style, unindent mode and link rules, so that the cases using it differ in set and text
// alone.
QString applySet(const ClipTransformSet& set, const QString& text)
{
    return ClipTransforms::apply(set, text, MarkdownStyle::standard, UnindentMode::common,
                                 LinkCleaner::defaults());
}

}  // namespace

TEST(ClipTransform, VocabularyInApplyOrder)
{
    // Rows stand in apply order. verbatim comes last because its fence has to enclose the finished
    // text. The raw name and the title are separate things: unwrap is shown as "Reflow".
    const std::vector<std::pair<T, std::pair<const char*, const char*>>> table = {
        {T::cleanLink, {"cleanLink", "Clean Link"}},
        {T::stripPrompts, {"stripPrompts", "Strip prompts"}},
        {T::unindent, {"unindent", "Unindent"}},
        {T::unwrap, {"unwrap", "Reflow"}},
        {T::notion, {"notion", "Notion"}},
        {T::markdown, {"markdown", "Markdown"}},
        {T::plain, {"plain", "Plain"}},
        {T::slack, {"slack", "Slack"}},
        {T::typography, {"typography", "Smart Quotes"}},
        {T::verbatim, {"verbatim", "Verbatim"}},
    };
    // Has to hold before the loop, which indexes both lists by the same i. It also makes a newly
    // added transform fail until it has a row here.
    ASSERT_EQ(ClipTransforms::allCases().size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        const auto& [t, names] = table[i];
        EXPECT_EQ(ClipTransforms::allCases()[i], t);
        EXPECT_EQ(ClipTransforms::toRaw(t), QLatin1String(names.first));
        EXPECT_EQ(ClipTransforms::title(t), QLatin1String(names.second));
        EXPECT_EQ(ClipTransforms::fromRaw(QLatin1String(names.first).toString()), t);
    }
    // Raw names must match exactly: a title, other capitals or empty text give no transform.
    EXPECT_EQ(ClipTransforms::fromRaw(u"Unwrap"), std::nullopt);
    EXPECT_EQ(ClipTransforms::fromRaw(u"CLEANLINK"), std::nullopt);
    EXPECT_EQ(ClipTransforms::fromRaw(u""), std::nullopt);
    EXPECT_EQ(ClipTransforms::formats(), (std::vector<T>{T::markdown, T::plain, T::slack}));
}

TEST(ClipTransform, ClashesAreTheFixedSymmetricTable)
{
    // These two clash with nothing, so they can be combined with any format or with verbatim.
    EXPECT_TRUE(ClipTransforms::clashes(T::cleanLink).empty());
    EXPECT_TRUE(ClipTransforms::clashes(T::stripPrompts).empty());
    EXPECT_EQ(ClipTransforms::clashes(T::markdown), (ClipTransformSet{T::plain, T::slack}));
    EXPECT_EQ(
        ClipTransforms::clashes(T::verbatim),
        (ClipTransformSet{T::unindent, T::unwrap, T::plain, T::slack, T::notion, T::typography}));
    // Every clash has to be listed on both sides: markdown names plain, so plain must name
    // markdown.
    for (T a : ClipTransforms::allCases()) {
        for (T b : ClipTransforms::clashes(a)) {
            EXPECT_TRUE(ClipTransforms::clashes(b).contains(a))
                << ClipTransforms::toRaw(a).toStdString();
        }
    }
}

TEST(ClipTransform, TogglingDropsClashesAndNeverBringsThemBack)
{
    struct Case {
        T toggle;
        ClipTransformSet in;
        ClipTransformSet out;
    };
    // Turning verbatim on removes unwrap and plain but leaves cleanLink. The second row turns it
    // off again, and the two removed before do not return, since the set holds no memory of them.
    // verbatim and markdown may stand together; plain drops them both.
    const std::vector<Case> cases = {
        {T::verbatim, {T::unwrap, T::plain, T::cleanLink}, {T::cleanLink, T::verbatim}},
        {T::verbatim, {T::cleanLink, T::verbatim}, {T::cleanLink}},
        {T::markdown, {T::verbatim, T::stripPrompts}, {T::verbatim, T::stripPrompts, T::markdown}},
        {T::plain, {T::markdown, T::verbatim, T::cleanLink}, {T::cleanLink, T::plain}},
        {T::cleanLink,
         {T::unwrap, T::slack, T::verbatim},
         {T::unwrap, T::slack, T::verbatim, T::cleanLink}},
        {T::stripPrompts, {T::plain, T::verbatim}, {T::plain, T::verbatim, T::stripPrompts}},
        {T::stripPrompts, {T::plain, T::stripPrompts}, {T::plain}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClipTransforms::toggling(c.toggle, c.in), c.out)
            << ClipTransforms::toRaw(c.toggle).toStdString();
    }
}

TEST(ClipTransform, ApplyingASet)
{
    // Even an empty set drops one lone final line break, but leaves two in place.
    EXPECT_EQ(applySet({}, QStringLiteral("word\n")), u"word");
    EXPECT_EQ(applySet({}, QStringLiteral("word\n\n")), u"word\n\n");
    EXPECT_EQ(applySet({}, QStringLiteral("word\r\n")), u"word");
    EXPECT_EQ(applySet({T::verbatim}, QStringLiteral("word\n")), u"```\nword\n```");
    // Empty text still gets its fence, with one empty line inside.
    EXPECT_EQ(applySet({T::verbatim}, QString()), u"```\n\n```");
    // Prompts are removed before the fence goes round the text, and the final break adds no empty
    // line above the closing fence.
    EXPECT_EQ(applySet({T::stripPrompts, T::verbatim}, QStringLiteral("$ ls -l\n% make\n")),
              u"```\nls -l\nmake\n```");
    // Apply order, not the order of turning on: markdown runs before typography.
    EXPECT_EQ(applySet({T::typography, T::markdown}, QStringLiteral("__\"a\"__ -- b")),
              u"**\u201Da\u201D** \u2014 b");  // a quote after "*" closes
    // A single transform does not drop the lone line break.
    EXPECT_EQ(ClipTransforms::apply(T::plain, QStringLiteral("**a**\n"), MarkdownStyle::standard,
                                    UnindentMode::common, {}),
              u"a\n");
    // The tracking parameter goes and the other one stays, still behind the "?". The rules come in
    // through the last argument.
    EXPECT_EQ(ClipTransforms::apply(T::cleanLink, QStringLiteral("https://x.org/?utm_source=a&b=1"),
                                    MarkdownStyle::standard, UnindentMode::common,
                                    LinkCleaner::defaults()),
              u"https://x.org/?b=1");
    // The mode argument decides the result: flush takes all indentation away, where common would
    // remove the shared four spaces and leave "a\n  b".
    EXPECT_EQ(ClipTransforms::apply(T::unindent, QStringLiteral("    a\n      b"),
                                    MarkdownStyle::standard, UnindentMode::flush, {}),
              u"a\nb");
    // The style matters for the markdown transform: with plainLinks the heading loses its marks.
    EXPECT_EQ(ClipTransforms::apply(T::markdown, QStringLiteral("## T"), MarkdownStyle::plainLinks,
                                    UnindentMode::common, {}),
              u"T");
}
