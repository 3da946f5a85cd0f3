#pragma once

#include "Model/TriageChoice.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace quorlen {

// One numbered item of a triage list that a coding agent copies: its text, and from a final
// parenthesised tail the reasons and the agent's recommended choice. Reading and writing back
// are each other's inverse for the text and tail the app cares about.
struct TriageListItem {
    qint64 number = 0;                        // as written; numbers may skip or repeat
    QString text;                             // without the tail
    std::optional<QString> reason;            // the tail's other pieces joined with "; "
    std::optional<TriageChoice> recommended;  // from a "recommended: <choice>" piece

    // Reads an item's text: a leading bold run loses its markers, and a final "(...)" group is
    // the tail. An unmatched ")" leaves the text whole, as does a text that is only the group.
    static TriageListItem make(qint64 number, QStringView text);

    // The text, then " (reason; recommended: <raw value>)" with whichever of the two is there.
    QString written() const;

    // What a tail's pieces (the text inside its brackets, split at ";") say: the other pieces
    // joined with "; ", and the last "recommended: <choice>" piece naming a choice.
    struct Tail {
        std::optional<QString> reason;
        std::optional<TriageChoice> recommended;
    };
    static Tail readTail(QStringView inside);

    // Where the "(" opening the text's final bracketed group stands, nested pairs skipped; none
    // when it is unmatched.
    static std::optional<qsizetype> closingBracketStart(QStringView text);

    bool operator==(const TriageListItem&) const = default;
};

}  // namespace quorlen
