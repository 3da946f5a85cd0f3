#pragma once

#include "Markdown/MarkdownDocument.h"
#include "Markdown/Utf8Document.h"
#include "Model/Anchor.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace quorlen {

// Fills the anchors of one read of a document. An item's anchor needs the normalised content of
// its own line and of its nearest non-blank neighbours, and neighbouring items share those lines,
// so each line's normalised content is worked out once per read. Gives exactly what
// `ItemText::normalized` and `Anchor::neighbourHash` give. Reads a MarkdownDocument or a
// Utf8Document alike.
template <typename Document>
class AnchorMaker {
public:
    AnchorMaker(const Document& document, const QString& path);

    // `ItemText::normalized` of the line's content; the reference is good until the next call.
    const QString& normalized(qsizetype line);

    // The anchor of an item on `line` under `section`.
    Anchor anchor(qsizetype line, const std::optional<QString>& section);

    // `Anchor::neighbourHash` of the line.
    quint64 neighbourHash(qsizetype line);

private:
    enum class Blank : signed char { unknown, yes, no };

    bool isBlank(qsizetype line);
    // The nearest line from `from` on, going by `step`, that is not blank.
    std::optional<qsizetype> nonBlank(qsizetype from, qsizetype step);

    const Document& m_document;
    QString m_path;
    // Only the lines of items and their neighbours, and of those only the ones near the line
    // last asked for: a few of a big file's lines, by line, kept in a short sorted list (not a
    // tree, whose every line would be a node of its own, made and let go).
    using Normalized = std::pair<qsizetype, QString>;
    std::vector<Normalized> m_normalized;
    std::vector<Blank> m_blank;
};

extern template class AnchorMaker<MarkdownDocument>;
extern template class AnchorMaker<Utf8Document>;

}  // namespace quorlen
