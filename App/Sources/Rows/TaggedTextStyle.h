#pragma once

#include "Model/Calendar.h"
#include "Model/SearchQuery.h"
#include "Rows/RowColours.h"

#include <QDateTime>
#include <QFont>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace quorlen {

// Everything besides the parsed line that decides how one line of row text is composed.
struct TaggedTextStyle {
    // The item is done and the short lag after ticking is over: faint, struck through.
    bool done = false;
    // The words in the dim colour.
    bool dim = false;
    // The point size of the row text before scaling, and its weight.
    qreal size = 13;
    QFont::Weight weight = QFont::Normal;
    // The body text size every size is scaled by (a size s is drawn at s × base ÷ 13).
    qreal base = 13;
    // The family the row fonts start from (the application font).
    QFont family;
    SearchQuery search;
    RowColours colours;
    // The file of a wiki-linked note, when the host knows one.
    std::function<std::optional<QUrl>(const QString&)> resolveWiki;
    // When snooze chips are judged as over.
    QDateTime now;
    Calendar calendar;

    qreal scaled(qreal points) const { return points * base / 13; }
    // Faint when done, dim when dim, otherwise the accent.
    QColor linkColour() const { return done ? colours.faint : dim ? colours.dim : colours.sage; }
};

}  // namespace quorlen
