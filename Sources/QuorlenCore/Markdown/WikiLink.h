#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <span>
#include <vector>

namespace quorlen {

// One wiki link ("[[Note#Heading|shown]]") or embed ("![[file.png]]") read at a position of a
// line. Positions count user-perceived characters (grapheme clusters), not code units.
struct WikiLink {
    std::optional<QString> note;  // the page part as written, trimmed; none for an embed
    QString shown;                // what to show in place of the link; empty for an embed
    qsizetype end = 0;            // the character position just after the link

    bool operator==(const WikiLink&) const = default;

    // The line as a list of characters, each a view into the line's text.
    static std::vector<QStringView> characters(QStringView line);

    // The link that starts at character position `at`, or none.
    static std::optional<WikiLink> make(std::span<const QStringView> chars, qsizetype at);

    // The one Markdown file among `paths` that `note` names; none when no file or more than one
    // does (an ambiguous name resolves to nothing).
    static std::optional<QString> resolve(QStringView note, const QStringList& paths);
};

}  // namespace quorlen
