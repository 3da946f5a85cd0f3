#pragma once

#include "Model/Calendar.h"
#include "Rows/RowColours.h"
#include "Tags/Tag.h"
#include "Tags/TagRole.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>

namespace quorlen {

// How tag and mention chips look: a tinted, dashed or outlined rounded box behind the chip's
// text, by the tag's role.
namespace TagChip {

struct Look {
    QColor fill;
    bool dashed = false;
    bool outlined = false;
    // The whole chip matches the search.
    bool found = false;
    // The chip's text, for the renderer to test against the search itself.
    std::optional<QString> match;

    static Look filled(QColor fill, bool dashed = false)
    {
        Look look;
        look.fill = std::move(fill);
        look.dashed = dashed;
        return look;
    }

    bool operator==(const Look&) const = default;
};

// A chip as it is drawn: its text (figure spaces around "#raw"), its text colour and its look.
struct Chip {
    QString text;
    QColor colour;
    Look look;
};

// The text colour and look of a chip of `role`; done chips are faint on the overlay colour.
std::pair<QColor, Look> colours(TagRole role, bool done, const RowColours& palette);

// The chip of a tag. A snooze chip whose day has begun by `now` in `calendar` is drawn faint
// with a solid outline, unless the row is done.
Chip text(const Tag& tag, bool done, bool found, std::optional<QString> match,
          const RowColours& palette, const QDateTime& now, const Calendar& calendar);

}  // namespace TagChip
}  // namespace quorlen
