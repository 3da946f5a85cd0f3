#include "Parsers/AnchorMaker.h"

#include "Markdown/ItemText.h"
#include "Text/StableHash.h"

#include <algorithm>

namespace quorlen {

template <typename Document>
AnchorMaker<Document>::AnchorMaker(const Document& document, const QString& path)
    : m_document(document),
      m_path(path),
      m_blank(static_cast<size_t>(document.count()), Blank::unknown)
{
}

template <typename Document>
const QString& AnchorMaker<Document>::normalized(qsizetype line)
{
    Q_ASSERT(line >= 0 && line < m_document.count());
    if (m_normalized.capacity() == 0) m_normalized.reserve(8);
    auto found = std::ranges::lower_bound(m_normalized, line, {}, &Normalized::first);
    if (found == m_normalized.end() || found->first != line)
        found = m_normalized.emplace(found, line, ItemText::normalized(m_document[line]));
    return found->second;
}

template <typename Document>
Anchor AnchorMaker<Document>::anchor(qsizetype line, const std::optional<QString>& section)
{
    const std::optional<qsizetype> above = nonBlank(line - 1, -1);
    const quint64 neighbours = neighbourHash(line);
    // Readers ask in line order, so the lines before the one above are not asked for again
    // (were they, they would be worked out anew): a big file's texts are not all kept.
    m_normalized.erase(
        m_normalized.begin(),
        std::ranges::lower_bound(m_normalized, above.value_or(line), {}, &Normalized::first));
    return Anchor{m_path, normalized(line), section, neighbours};
}

template <typename Document>
quint64 AnchorMaker<Document>::neighbourHash(qsizetype line)
{
    // The hash of the line above, a line feed and the line below, fed in pieces.
    const std::optional<qsizetype> above = nonBlank(line - 1, -1);
    quint64 hash = StableHash::fnv1a(above ? normalized(*above) : QString());
    hash = StableHash::fnv1a(u"\n", hash);
    const std::optional<qsizetype> below = nonBlank(line + 1, +1);
    return StableHash::fnv1a(below ? normalized(*below) : QString(), hash);
}

template <typename Document>
bool AnchorMaker<Document>::isBlank(qsizetype line)
{
    Q_ASSERT(line >= 0 && line < m_document.count());
    Blank& slot = m_blank[static_cast<size_t>(line)];
    if (slot == Blank::unknown) {
        // A visible ASCII character settles it at once: it always starts a character of its own,
        // and only the full rule needs the line's characters.
        const QString& text = m_document[line].text;
        const bool visible = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
            const char16_t u = c.unicode();
            return u > 0x20 && u < 0x7F;
        });
        slot = (!visible && m_document[line].isBlank()) ? Blank::yes : Blank::no;
    }
    return slot == Blank::yes;
}

template <typename Document>
std::optional<qsizetype> AnchorMaker<Document>::nonBlank(qsizetype from, qsizetype step)
{
    for (qsizetype i = from; i >= 0 && i < m_document.count(); i += step) {
        if (!isBlank(i)) return i;
    }
    return std::nullopt;
}

template class AnchorMaker<MarkdownDocument>;
template class AnchorMaker<Utf8Document>;

}  // namespace quorlen
