/*
 * Looks at copied text and decides which transforms to offer, which to suggest and what hint to
 * show. of() is the entry: it settles links first, then lets noticing() pick one row from an
 * ordered list of tests, and last adds unwrapping for rich text and unindenting where they apply.
 * The order of the tests matters, since a text can pass several and the first one wins. Early
 * returns leave `unindent` at its default; it is set only when unindenting is offered.
 */
#include "Clipboard/ClipAnalysis.h"

#include "Clipboard/ClipText.h"
#include "Clipboard/LinkCleaner.h"
#include "Text/LineSplit.h"
#include "Text/TextLines.h"
#include "Text/Unicode.h"

#include <algorithm>

namespace quorlen {

namespace {

using T = ClipTransform;

// The text with line breaks (only) trimmed from both ends: the analysis reads its lines.
QStringView withoutOuterLineBreaks(QStringView text)
{
    // Spaces and tabs stay, because the indentation of the first line counts in the tests that
    // follow.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && LineSplit::isBreak(text[begin], LineSplit::Breaks::unicode)) ++begin;
    while (end > begin && LineSplit::isBreak(text[end - 1], LineSplit::Breaks::unicode)) --end;
    return text.mid(begin, end - begin);
}

// A line starting, after optional white space, with "$" and a space.
bool hasShellPrompt(QStringView line)
{
    qsizetype i = 0;
    while (i < line.size()) {
        const Unicode::Scalar s = Unicode::scalarAt(line, i);
        if (!Unicode::isWhiteSpace(s.value)) break;
        i += s.width;
    }
    // Both units must be there, so "  $ ls" is a prompt while "$5" and a final "$" are not.
    return i + 1 < line.size() && line[i] == u'$' && line[i + 1] == u' ';
}

bool looksObsidian(QStringView text)
{
    static const QRegularExpression wikiOrCallout =
        ClipText::regex(QStringLiteral("\\[\\[[^\\]]+\\]\\]|(?m)^>\\s*\\[!\\w+\\]"));
    // The closing \b demands a whole tag: "#focus" matches, "#focused" does not.
    static const QRegularExpression taskTag =
        ClipText::regex(QStringLiteral("\\s*#(?:todos?|todones?|ideas?|ideation|principle|p[0-4]|"
                                       "focus|(?:snoozed?|future)(?:\\/[\\w-]+)?|moved)\\b"));
    // The cheap contains() tests spare most texts the regular expressions.
    if ((text.contains(u"[[") || text.contains(u"[!")) && ClipText::matches(wikiOrCallout, text))
        return true;
    return text.contains(u'#') && ClipText::matches(taskTag, text);
}

bool hasStraightQuotesOrDashes(QStringView text)
{
    // One mark anywhere is enough, even the apostrophe in "don't".
    static const QRegularExpression marks = ClipText::regex(QStringLiteral("--|->|\\.\\.\\.|\"|'"));
    return ClipText::matches(marks, text);
}

ClipAnalysis row(const char* hint, std::vector<T> offered, ClipTransformSet suggested, bool code)
{
    ClipAnalysis a;
    // A null hint stays unset, which lets of() fill in its own later.
    if (hint) a.hint = QString::fromUtf8(hint);
    a.offered = std::move(offered);
    a.suggested = std::move(suggested);
    a.looksLikeCode = code;
    return a;
}

}  // namespace

bool ClipAnalysis::operator==(const ClipAnalysis& other) const
{
    return hint == other.hint && offered == other.offered && suggested == other.suggested &&
           looksLikeCode == other.looksLikeCode && unindent.toRaw() == other.unindent.toRaw();
}

bool ClipAnalysis::markdown(QStringView text)
{
    static const QRegularExpression link = ClipText::regex(QStringLiteral("\\[[^\\]]+\\]\\("));
    static const QRegularExpression heading = ClipText::regex(QStringLiteral("(?m)^#{1,6} "));
    // A single "**" or backtick is enough, paired or not. A heading needs a space after its one to
    // six "#", so "#tag" is none.
    if (text.contains(u"**") || text.contains(u'`')) return true;
    if (text.contains(u"](") && ClipText::matches(link, text)) return true;
    return text.contains(u'#') && ClipText::matches(heading, text);
}

bool ClipAnalysis::isHardWrapped(const QStringList& lines)
{
    std::vector<QStringView> views(lines.begin(), lines.end());
    return isHardWrapped(views);
}

// One pair of neighbouring lines decides: two plain lines in a row, or a plain line indented
// deeper than the list item above it. "- buy" followed by "  milk" is wrapped (0 < 2), but
// followed by "milk" it is not. A blank line breaks the pair, and headings, quotes, tables and
// fences never begin one.
bool ClipAnalysis::isHardWrapped(const std::vector<QStringView>& lines)
{
    static const QRegularExpression structural =
        ClipText::prefixRegex(QStringLiteral("[-*+] |\\d+[.)] |#|>|\\||```"));
    static const QRegularExpression listItem =
        ClipText::prefixRegex(QStringLiteral("[-*+] |\\d+[.)] "));
    enum class Prev { other, plain, list };
    Prev prev = Prev::other;
    qsizetype prevIndent = 0;
    for (QStringView line : lines) {
        const QStringView t = ClipText::trimmedView(line);
        if (t.isEmpty()) {
            prev = Prev::other;
            continue;
        }
        const qsizetype indent = ClipText::indentation(line);
        // Tested on the trimmed line, so nested list items are recognised at any depth.
        if (ClipText::matches(structural, t)) {
            prev = ClipText::matches(listItem, t) ? Prev::list : Prev::other;
        } else {
            if (prev == Prev::plain || (prev == Prev::list && prevIndent < indent)) return true;
            prev = Prev::plain;
        }
        // Skipped for blank lines without harm: `prevIndent` is read only when the line directly
        // above was a list item.
        prevIndent = indent;
    }
    return false;
}

ClipAnalysis ClipAnalysis::noticing(QStringView text, const std::vector<QStringView>& lines,
                                    bool rich, bool links)
{
    // Any one line will do: one indented by two spaces or a tab, one ending in "{", "}" or ";", or
    // a shell prompt. The rich, prompt and line art rows set their own value instead.
    static const QRegularExpression codeLook =
        ClipText::regex(QStringLiteral("(?m)^( {2,}|\\t)\\S|[{};]\\s*$|^\\s*\\$ "));
    const bool code = ClipText::matches(codeLook, text);

    if (rich && links)
        return row("Rich text with a link", {T::markdown, T::plain, T::typography}, {T::markdown},
                   false);
    if (rich) return row("Rich text", {T::markdown, T::plain, T::typography}, {T::markdown}, false);
    if (std::any_of(lines.begin(), lines.end(), [](QStringView l) { return hasShellPrompt(l); })) {
        return row("Shell prompts", {T::stripPrompts, T::verbatim}, {T::stripPrompts}, true);
    }
    // Must come before the hard-wrap test: the rows of a drawing can pass for neighbouring plain
    // lines, and unwrapping would then be suggested, which joins them.
    if (ClipTransforms::looksLikeLineArt(text)) {
        return row("Line art or aligned text", {T::verbatim, T::unwrap, T::typography},
                   {T::verbatim}, true);
    }
    if (isHardWrapped(lines)) {
        if (markdown(text)) {
            return row("Hard-wrapped Markdown",
                       {T::unwrap, T::markdown, T::plain, T::slack, T::typography}, {T::unwrap},
                       code);
        }
        return row("Hard-wrapped text", {T::unwrap, T::plain, T::typography}, {T::unwrap}, code);
    }
    // Comes before the Markdown test so that a note with both "[[Page]]" and "**bold**" gets the
    // Obsidian row.
    if (looksObsidian(text))
        return row("Obsidian links and tags", {T::notion, T::slack, T::plain}, {T::notion}, code);
    // Offers transforms but suggests none.
    if (markdown(text))
        return row("Markdown", {T::markdown, T::slack, T::plain, T::typography}, {}, code);
    if (hasStraightQuotesOrDashes(text))
        return row("Straight quotes and dashes", {T::typography}, {T::typography}, code);
    return row(nullptr, {}, {}, code);
}

ClipAnalysis ClipAnalysis::of(QStringView text, bool rich, bool links, bool unindentByDefault,
                              UnindentMode unindentMode, const QStringList& linkParameters)
{
    // Rich text skips this even when it is a link, and goes on to the rows for rich text.
    if (!rich && LinkCleaner::link(text)) {
        if (LinkCleaner::cleans(text, linkParameters)) {
            return row("Link with tracking", {T::cleanLink}, {T::cleanLink}, false);
        }
        return row("Link", {}, {}, false);
    }

    const std::vector<QStringView> split = LineSplit::views(withoutOuterLineBreaks(text));
    const std::vector<QStringView>& lines = split;
    ClipAnalysis result = noticing(text, lines, rich, links);
    const auto offers = [&](T t) {
        return std::find(result.offered.begin(), result.offered.end(), t) != result.offered.end();
    };
    // True for line art only. Shell prompts offer verbatim without suggesting it, so they go on
    // and may be unindented too.
    if (offers(T::verbatim) && result.suggested.contains(T::verbatim)) return result;

    // Rich text that is not hard-wrapped ends here and is never offered unindenting. Otherwise
    // unwrap goes first in the offer, joins the Markdown suggestion and replaces the hint.
    if (rich) {
        if (!isHardWrapped(lines)) return result;
        result.offered.insert(result.offered.begin(), T::unwrap);
        result.suggested.insert(T::unwrap);
        result.hint = QStringLiteral("Hard-wrapped rich text");
    }

    // Judged on `text` cut at lengthWithoutLoneNewline(), not on `lines`, whose outer breaks are
    // already gone.
    const bool tidy =
        UnindentMode::isTidy(LineSplit::views(text.left(ClipText::lengthWithoutLoneNewline(text))));
    const auto allModes = UnindentMode::allCases();
    // Every mode is tried, not just the one passed in, so unindenting is offered when any of them
    // would change something.
    const bool anyRemoves =
        std::any_of(allModes.begin(), allModes.end(),
                    [&](UnindentMode::Value m) { return UnindentMode(m).removes(lines); });
    if (tidy && !anyRemoves) return result;

    // Unindent goes right after unwrap, or first without it: {unwrap, plain, typography} becomes
    // {unwrap, unindent, plain, typography}, and {typography} becomes {unindent, typography}.
    const auto unwrapAt = std::find(result.offered.begin(), result.offered.end(), T::unwrap);
    result.offered.insert(unwrapAt == result.offered.end() ? result.offered.begin() : unwrapAt + 1,
                          T::unindent);

    const bool atMargin = UnindentMode::firstLineAtMargin(lines);
    UnindentMode mode = unindentMode;
    // Only `common` gives way to a first line at the margin; another mode passed in is kept.
    if (mode == UnindentMode::common && atMargin) mode = UnindentMode::ignoringFirstLine;

    // An earlier hint stays: hard-wrapped text that is also indented still says "Hard-wrapped
    // text", with unindent added to its suggestions.
    const auto suggest = [&](const char* hint) {
        result.suggested.insert(T::unindent);
        if (!result.hint) result.hint = QString::fromUtf8(hint);
    };
    // Suggested here even when `unindentByDefault` is off. Elsewhere that option decides, and
    // without it unindent is offered but not suggested.
    if (atMargin) {
        suggest("Indented after the first line");
    } else if (unindentByDefault) {
        if (mode.removes(lines)) {
            suggest("Indented");
        } else if (!tidy) {
            suggest("Spaces at the ends");
        }
    }
    // Set even when nothing was suggested, so that choosing the offered transform by hand has the
    // adjusted mode.
    result.unindent = mode;
    return result;
}

}  // namespace quorlen
