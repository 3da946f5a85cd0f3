#pragma once

#include <QString>
#include <QStringView>

#include <vector>

namespace quorlen {

// Where the characters (grapheme clusters) of one text start, in UTF-16 units, so that
// character offsets (what search offsets and lead-ins count) and code-unit positions (what
// layouts index by) can be turned into each other without segmenting the text again. Plain
// ASCII keeps no table: there a character is a unit.
class CharacterBounds {
public:
    CharacterBounds() = default;
    explicit CharacterBounds(QStringView text);

    // The bounds of two texts written one after the other.
    void append(const CharacterBounds& other);

    qsizetype characters() const { return m_identity ? m_units : qsizetype(m_starts.size()) - 1; }
    qsizetype units() const { return m_units; }

    // The unit at which character `offset` starts; the text's end for an offset at or past it.
    qsizetype unit(qsizetype offset) const;
    // The character that holds unit `unit` (the count of characters that start at or before it,
    // less one); the character count for a unit at or past the end.
    qsizetype character(qsizetype unit) const;

private:
    bool m_identity = true;
    qsizetype m_units = 0;
    std::vector<qsizetype>
        m_starts;  // every character's start and then the end; unused if identity
};

}  // namespace quorlen
