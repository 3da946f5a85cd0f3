/*
 * Keeps the table of transforms and runs a chosen set of them over a text. The order of allCases
 * is also the order of work: apply for a set walks that list and hands each result to the next
 * transform. The toggling function keeps clashing choices apart with the help of clashes, while
 * apply runs whatever set it is given and does not check for clashes itself.
 */
#include "Clipboard/ClipTransform.h"

#include "Clipboard/LinkCleaner.h"

namespace quorlen::ClipTransforms {

const std::vector<ClipTransform>& allCases()
{
    // A new transform must be listed here, or fromRaw will not find it and apply for a set will
    // skip it. Its place matters too: verbatim comes last so that its fences enclose what the
    // others have made.
    static const std::vector<ClipTransform> cases = {
        ClipTransform::cleanLink, ClipTransform::stripPrompts, ClipTransform::unindent,
        ClipTransform::unwrap,    ClipTransform::notion,       ClipTransform::markdown,
        ClipTransform::plain,     ClipTransform::slack,        ClipTransform::typography,
        ClipTransform::verbatim,
    };
    return cases;
}

QString toRaw(ClipTransform transform)
{
    // The names must stay distinct, as fromRaw returns the first transform whose name fits.
    // Changing one changes what fromRaw accepts.
    switch (transform) {
        case ClipTransform::cleanLink:
            return QStringLiteral("cleanLink");
        case ClipTransform::stripPrompts:
            return QStringLiteral("stripPrompts");
        case ClipTransform::unindent:
            return QStringLiteral("unindent");
        case ClipTransform::unwrap:
            return QStringLiteral("unwrap");
        case ClipTransform::notion:
            return QStringLiteral("notion");
        case ClipTransform::markdown:
            return QStringLiteral("markdown");
        case ClipTransform::plain:
            return QStringLiteral("plain");
        case ClipTransform::slack:
            return QStringLiteral("slack");
        case ClipTransform::typography:
            return QStringLiteral("typography");
        case ClipTransform::verbatim:
            return QStringLiteral("verbatim");
    }
    return {};
}

std::optional<ClipTransform> fromRaw(QStringView raw)
{
    for (ClipTransform t : allCases()) {
        // The comparison is exact and minds case: "plain" is found, "Plain" gives nullopt.
        if (toRaw(t) == raw) return t;
    }
    return std::nullopt;
}

QString title(ClipTransform transform)
{
    // These are labels and not keys. Some differ from the raw name altogether, such as "Reflow"
    // for unwrap, so a title must not be passed to fromRaw.
    switch (transform) {
        case ClipTransform::cleanLink:
            return QStringLiteral("Clean Link");
        case ClipTransform::stripPrompts:
            return QStringLiteral("Strip prompts");
        case ClipTransform::unindent:
            return QStringLiteral("Unindent");
        case ClipTransform::unwrap:
            return QStringLiteral("Reflow");
        case ClipTransform::notion:
            return QStringLiteral("Notion");
        case ClipTransform::markdown:
            return QStringLiteral("Markdown");
        case ClipTransform::plain:
            return QStringLiteral("Plain");
        case ClipTransform::slack:
            return QStringLiteral("Slack");
        case ClipTransform::typography:
            return QStringLiteral("Smart Quotes");
        case ClipTransform::verbatim:
            return QStringLiteral("Verbatim");
    }
    return {};
}

const ClipTransformSet& clashes(ClipTransform transform)
{
    using T = ClipTransform;
    // The sets are static because the function returns references to them, which stay valid after
    // the call.
    static const ClipTransformSet none;
    static const ClipTransformSet onlyVerbatim = {T::verbatim};
    // Clashes are listed on both sides: markdown names plain, and plain names markdown. A change
    // to one set needs its counterpart, or the result of toggling would depend on which of the two
    // was turned on first.
    static const ClipTransformSet ofMarkdown = {T::plain, T::slack};
    static const ClipTransformSet ofPlain = {T::verbatim, T::markdown, T::slack};
    static const ClipTransformSet ofSlack = {T::verbatim, T::markdown, T::plain};
    static const ClipTransformSet ofVerbatim = {T::unindent, T::unwrap, T::plain,
                                                T::slack,    T::notion, T::typography};
    switch (transform) {
        case T::cleanLink:
        case T::stripPrompts:
            return none;
        case T::unindent:
        case T::unwrap:
        case T::notion:
        case T::typography:
            return onlyVerbatim;
        case T::markdown:
            return ofMarkdown;
        case T::plain:
            return ofPlain;
        case T::slack:
            return ofSlack;
        case T::verbatim:
            return ofVerbatim;
    }
    return none;
}

const std::vector<ClipTransform>& formats()
{
    static const std::vector<ClipTransform> list = {ClipTransform::markdown, ClipTransform::plain,
                                                    ClipTransform::slack};
    return list;
}

ClipTransformSet toggling(ClipTransform transform, const ClipTransformSet& in)
{
    ClipTransformSet out = in;
    // Turning a transform off ends here. Those it pushed out when it was turned on do not come
    // back.
    if (out.erase(transform) > 0) return out;
    // Toggling slack in a set of markdown and cleanLink removes markdown and leaves cleanLink and
    // slack. The set passed in is not changed.
    for (ClipTransform clash : clashes(transform)) out.erase(clash);
    out.insert(transform);
    return out;
}

QString apply(const ClipTransformSet& transforms, QStringView text, MarkdownStyle style,
              UnindentMode unindent, const QStringList& linkParameters)
{
    // Only verbatim starts from the text exactly as copied; the other choices, and an empty set,
    // start without a lone final line break.
    QString out =
        transforms.contains(ClipTransform::verbatim) ? text.toString() : droppingLoneNewline(text);
    // The walk follows allCases and not the set, so the result does not depend on how the set
    // orders its members.
    for (ClipTransform t : allCases()) {
        if (transforms.contains(t)) out = apply(t, out, style, unindent, linkParameters);
    }
    return out;
}

QString apply(ClipTransform transform, QStringView text, MarkdownStyle style, UnindentMode unindent,
              const QStringList& linkParameters)
{
    // Of the settings, cleanLink alone reads linkParameters, unindent alone reads the unindent
    // mode and markdown alone reads the style.
    switch (transform) {
        case ClipTransform::cleanLink:
            return LinkCleaner::clean(text, linkParameters);
        case ClipTransform::stripPrompts:
            return stripPrompts(text);
        case ClipTransform::unindent:
            return unindent.apply(text);
        case ClipTransform::unwrap:
            return unwrap(text);
        case ClipTransform::notion:
            return notion(text);
        case ClipTransform::markdown:
            return style.apply(text);
        case ClipTransform::plain:
            return plain(text);
        case ClipTransform::slack:
            return slack(text);
        case ClipTransform::typography:
            return typography(text);
        case ClipTransform::verbatim:
            // The line feeds put both fences on lines of their own, so "ls" becomes three lines
            // with "ls" in the middle.
            return QStringLiteral("```\n") + trimTrailing(text) + QStringLiteral("\n```");
    }
    // Reached only by a value outside the enumerators, which leaves the text as it is.
    return text.toString();
}

}  // namespace quorlen::ClipTransforms
