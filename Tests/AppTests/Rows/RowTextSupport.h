/*
 * Gives row text tests one ready style with fixed colours, font and clock time, so that expected
 * results can be written down as constants.
 */
#pragma once

#include "Rows/RowColours.h"
#include "Rows/TaggedTextStyle.h"

#include <QFont>

namespace quorlen::support {

// Distinct, easily told apart colours for row text tests.
inline RowColours rowColours()
{
    RowColours c;
    c.text = QColor(0x2F2A24);
    c.dim = QColor(0x7A6B5C);
    c.faint = QColor(0x8C8173);
    c.overlay = QColor(0xEBE3D8);
    c.sage = QColor(0x0D7895);
    c.terracotta = QColor(0xD63A31);
    c.clay = QColor(0xB04E2B);
    c.amber = QColor(0xB57609);
    c.oak = QColor(0x3D7A3F);
    return c;
}

// An empty search is the default, so only tests about search matches pass one. The fixed noon in
// UTC keeps date texts independent of the machine's clock and zone.
inline TaggedTextStyle rowStyle(const QString& search = {})
{
    TaggedTextStyle style;
    style.family = QFont(QStringLiteral("DejaVu Sans"));
    style.search = SearchQuery(search);
    style.colours = rowColours();
    style.now = QDateTime(QDate(2025, 6, 1), QTime(12, 0), QTimeZone::utc());
    return style;
}

}  // namespace quorlen::support
