#pragma once

#include "Model/SearchQuery.h"
#include "Rows/TagChip.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>
#include <QUrl>

#include <vector>

namespace quorlen {

// One line of row text made ready to lay out: the text with its character formats, and the
// stretches the renderer decorates (chips, search marks, links), in UTF-16 units of `text`.
struct ComposedText {
    struct Stretch {
        qsizetype from = 0;
        qsizetype to = 0;
    };
    struct ChipStretch {
        Stretch range;
        TagChip::Look look;
    };
    struct LinkStretch {
        Stretch range;
        QUrl url;
    };

    QString text;
    QList<QTextLayout::FormatRange> formats;
    QFont font;      // the row font: the layout's default and the font of gaps and joiners
    QFont chipFont;  // the font of tag and mention chips
    std::vector<ChipStretch> chips;
    std::vector<Stretch> marks;
    std::vector<LinkStretch> links;

    // A plain string in one font and colour, with the search's hits marked (unmarked without a
    // search or a hit). Post, document and board rows draw their titles with it.
    static ComposedText marking(const QString& text, const SearchQuery& search, const QFont& font,
                                const QColor& colour);

    // Whether anything is painted besides the glyphs.
    bool decorated() const { return !chips.empty() || !marks.empty(); }
};

}  // namespace quorlen
