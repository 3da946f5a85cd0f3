/*
 * Picks the colours and box style of tag chips and builds the chip's text. The role and the done
 * state give a base look, which a snooze chip whose day has begun then partly overrides. The
 * search fields are passed through from the caller untouched.
 */
#include "TagChip.h"

#include "Model/SnoozeDay.h"

namespace quorlen::TagChip {

namespace {

constexpr float kTintAlpha = 0.14f;
constexpr float kOverSnoozeAlpha = 0.6f;
// U+2007 does not allow a line break, so the padding stays attached to the chip's text.
constexpr QChar kFigureSpace(0x2007);

QColor withAlpha(QColor colour, float alpha)
{
    colour.setAlphaF(alpha);
    return colour;
}

}  // namespace

std::pair<QColor, Look> colours(TagRole role, bool done, const RowColours& palette)
{
    // Done comes before the role, so a done p0 chip looks like any other done chip.
    if (done) return {palette.faint, Look::filled(palette.overlay)};
    auto tinted = [](const QColor& colour) {
        return std::pair{colour, Look::filled(withAlpha(colour, kTintAlpha))};
    };
    switch (role.kind()) {
        case TagRole::Kind::priority:
            // The priority is dereferenced under its own kind alone; a value outside the five
            // cases falls through to the neutral look at the end.
            switch (role.priority()->value()) {
                case Priority::Value::p0:
                    return tinted(palette.terracotta);
                case Priority::Value::p1:
                    return tinted(palette.clay);
                case Priority::Value::p2:
                    return tinted(palette.amber);
                case Priority::Value::p3:
                    return tinted(palette.dim);
                case Priority::Value::p4:
                    return tinted(palette.faint);
            }
            break;
        case TagRole::Kind::fail:
            return tinted(palette.terracotta);
        case TagRole::Kind::idea:
            return tinted(palette.sage);
        case TagRole::Kind::triage:
            return tinted(palette.oak);
        case TagRole::Kind::snooze:
            return {palette.dim, Look::filled(palette.faint, true)};
        default:
            break;
    }
    return {palette.dim, Look::filled(palette.overlay)};
}

Chip text(const Tag& tag, bool done, bool found, std::optional<QString> match,
          const RowColours& palette, const QDateTime& now, const Calendar& calendar)
{
    auto [colour, look] = colours(tag.role(), done, palette);
    if (!done) {
        // The comparison includes equality: a day starting exactly at `now` has begun.
        if (const auto day = SnoozeDay::fromTag(tag); day && day->start(calendar) <= now) {
            colour = palette.faint;
            look.fill = withAlpha(palette.faint, kOverSnoozeAlpha);
            look.outlined = true;
            look.dashed = false;
        }
    }
    look.found = found;
    look.match = std::move(match);
    return {kFigureSpace + u'#' + tag.raw + kFigureSpace, colour, look};
}

}  // namespace quorlen::TagChip
