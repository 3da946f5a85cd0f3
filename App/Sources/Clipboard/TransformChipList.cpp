/*
 * Decides which chips a text copy shows and which font its preview takes, as plain values without
 * widgets. visible() drops the hidden transforms from the offered ones, and the chip functions all
 * start from its result, so they agree on what is shown and in which order. Nothing is kept
 * between calls.
 */
#include "Clipboard/TransformChipList.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen::TransformChipList {

namespace {

bool isFormat(ClipTransform transform)
{
    const auto& formats = ClipTransforms::formats();
    return std::ranges::find(formats, transform) != formats.end();
}

QString plainTitle(ClipTransform transform, const ClipboardEntry& entry)
{
    // The title names the mode only while Unindent is on. A stored number that matches no mode
    // falls through to the ordinary title.
    if (transform == ClipTransform::unindent && entry.on.contains(ClipTransform::unindent)) {
        switch (UnindentMode::Value(entry.unindent)) {
            case UnindentMode::common:
                return u"Unindent"_s;
            case UnindentMode::ignoringFirstLine:
                return u"Unindent \u21B3"_s;
            case UnindentMode::flush:
                return u"Flush"_s;
        }
    }
    return ClipTransforms::title(transform);
}

}  // namespace

std::vector<ClipTransform> visible(const ClipboardEntry& entry, const ClipTransformSet& hidden)
{
    std::vector<ClipTransform> shown;
    for (ClipTransform transform : entry.analysis.offered)
        if (!hidden.contains(transform)) shown.push_back(transform);
    return shown;
}

std::vector<ClipTransform> offeredFormats(const ClipboardEntry& entry,
                                          const ClipTransformSet& hidden)
{
    std::vector<ClipTransform> formats;
    for (ClipTransform transform : visible(entry, hidden))
        if (isFormat(transform)) formats.push_back(transform);
    return formats;
}

std::vector<Chip> chips(const ClipboardEntry& entry, const ClipTransformSet& hidden)
{
    std::vector<Chip> made;
    if (entry.questions) made.push_back({Chip::Kind::qa, {}, u"Q&A"_s, entry.qa, false});
    const std::vector<ClipTransform> formats = offeredFormats(entry, hidden);
    for (ClipTransform transform : visible(entry, hidden)) {
        const bool first = !formats.empty() && transform == formats.front();
        if (isFormat(transform) && !first) continue;
        // A single format needs no menu and becomes a plain chip, except Markdown, which gets a
        // format chip even alone.
        const bool format = first && (formats.size() > 1 || transform == ClipTransform::markdown);
        if (!format) {
            made.push_back({Chip::Kind::plain, transform, plainTitle(transform, entry),
                            entry.on.contains(transform), false});
            continue;
        }
        // The title may name another format than `transform` does: with only the second format on,
        // the chip keeps the first as its transform, takes the second's title and opens the menu.
        const auto onFormat =
            std::ranges::find_if(formats, [&](ClipTransform f) { return entry.on.contains(f); });
        if (onFormat != formats.end())
            made.push_back(
                {Chip::Kind::format, transform, ClipTransforms::title(*onFormat), true, true});
        else
            made.push_back(
                {Chip::Kind::format, transform, ClipTransforms::title(transform), false, false});
    }
    return made;
}

bool showsChips(const ClipboardEntry& entry, const ClipTransformSet& hidden)
{
    // True in just the cases where chips() returns at least one chip, so the two must change
    // together.
    return entry.questions || !visible(entry, hidden).empty();
}

bool mono(const ClipboardEntry& entry, const ClipTransformSet& hidden, bool original)
{
    if (original) return !entry.isRich;
    // A hidden transform counts as off here, even when the copy still has it on.
    const auto active = [&](ClipTransform transform) {
        return entry.on.contains(transform) && !hidden.contains(transform);
    };
    const bool keepsRich =
        entry.isRich && !active(ClipTransform::markdown) && !active(ClipTransform::plain);
    // Markdown and Plain each end the rich form, so either one gives the monospaced font.
    if (!keepsRich) return true;
    return active(ClipTransform::verbatim);
}

}  // namespace quorlen::TransformChipList
