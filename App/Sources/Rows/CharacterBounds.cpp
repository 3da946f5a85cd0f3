/*
 * Turns character offsets into UTF-16 units and back through a sorted table of starts closed by
 * the text's length, or by clamping alone while the text is ASCII. Appending reuses both tables
 * instead of segmenting again, so the seam counts as a boundary.
 */
#include "CharacterBounds.h"

#include "Text/Unicode.h"

#include <algorithm>

namespace quorlen {

CharacterBounds::CharacterBounds(QStringView text) : m_units(text.size())
{
    if (Unicode::isAscii(text)) return;
    m_identity = false;
    const std::vector<Unicode::Grapheme> graphemes = Unicode::graphemes(text);
    m_starts.reserve(graphemes.size() + 1);
    for (const Unicode::Grapheme& g : graphemes) m_starts.push_back(g.start);
    m_starts.push_back(text.size());
}

void CharacterBounds::append(const CharacterBounds& other)
{
    if (m_identity && other.m_identity) {
        m_units += other.m_units;
        return;
    }
    if (m_identity) {
        m_starts.clear();
        for (qsizetype i = 0; i <= m_units; ++i) m_starts.push_back(i);
        m_identity = false;
    }
    // The first text's end is also the second's start, so it goes before the shifted starts put it
    // back: "ab" and {0, 2} give {0, 1, 2, 4}.
    m_starts.pop_back();
    if (other.m_identity) {
        for (qsizetype i = 0; i <= other.m_units; ++i) m_starts.push_back(m_units + i);
    } else {
        for (qsizetype start : other.m_starts) m_starts.push_back(m_units + start);
    }
    m_units += other.m_units;
}

qsizetype CharacterBounds::unit(qsizetype offset) const
{
    if (offset <= 0) return 0;
    if (m_identity) return std::min(offset, m_units);
    if (offset >= qsizetype(m_starts.size())) return m_units;
    return m_starts[size_t(offset)];
}

qsizetype CharacterBounds::character(qsizetype unit) const
{
    if (unit <= 0) return 0;
    if (m_identity) return std::min(unit, m_units);
    if (unit >= m_units) return characters();
    // With starts {0, 2, 3}, unit 1 finds entry 1 and so belongs to character 0.
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), unit);
    return qsizetype(after - m_starts.begin()) - 1;
}

}  // namespace quorlen
