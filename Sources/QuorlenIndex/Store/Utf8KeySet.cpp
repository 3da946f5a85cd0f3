/*
 * Gathers keys in one byte buffer, sorts their places when sealed, and finds a key by binary
 * search. The calls go `add`, `seal`, then `find`, since the search counts on sorted, distinct
 * keys.
 */
#include "Store/Utf8KeySet.h"

#include <algorithm>
#include <numeric>

namespace quorlen {

void Utf8KeySet::add(QByteArrayView key)
{
    m_starts.push_back(m_bytes.size());
    m_lengths.push_back(quint32(key.size()));
    m_bytes.append(key);
}

void Utf8KeySet::seal()
{
    m_bytes.squeeze();
    std::vector<size_t> order(m_starts.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return at(a).compare(at(b)) < 0; });
    // Repeats stand side by side only after the sort. The dropped ones lose their place but their
    // bytes stay in the buffer.
    order.erase(
        std::unique(order.begin(), order.end(), [&](size_t a, size_t b) { return at(a) == at(b); }),
        order.end());
    std::vector<qsizetype> starts(order.size());
    std::vector<quint32> lengths(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        starts[i] = m_starts[order[i]];
        lengths[i] = m_lengths[order[i]];
    }
    m_starts = std::move(starts);
    m_lengths = std::move(lengths);
}

QByteArrayView Utf8KeySet::at(size_t i) const
{
    return {m_bytes.constData() + m_starts[i], qsizetype(m_lengths[i])};
}

std::optional<size_t> Utf8KeySet::find(QByteArrayView key) const
{
    size_t low = 0;
    size_t high = size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (at(middle).compare(key) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    // `low` is now the first key not below the one sought, or size() when there is none.
    if (low < size() && at(low) == key) return low;
    return std::nullopt;
}

}  // namespace quorlen
