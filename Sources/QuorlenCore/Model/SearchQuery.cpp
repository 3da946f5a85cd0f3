#include "SearchQuery.h"

#include "Model/SearchFields.h"
#include "Text/Unicode.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <mutex>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quorlen {

namespace {

// A process-wide memo table, emptied whole when it reaches its bound. The lock is held only to
// look up or store; the value is computed outside it, so two threads may both compute the same
// entry and the later store wins with the same value.
template <typename Value>
class MemoTable {
public:
    explicit MemoTable(qsizetype bound) : m_bound(bound) {}

    template <typename Compute>
    Value value(QStringView key, Compute compute)
    {
        const QString text = key.toString();
        {
            std::lock_guard guard(m_lock);
            if (const auto it = m_table.constFind(text); it != m_table.cend()) return *it;
        }
        Value computed = compute(key);
        std::lock_guard guard(m_lock);
        if (m_table.size() >= m_bound) m_table.clear();
        m_table.insert(text, computed);
        return computed;
    }

private:
    const qsizetype m_bound;
    std::mutex m_lock;
    QHash<QString, Value> m_table;
};

MemoTable<QString>& foldedFields()
{
    static MemoTable<QString> table(40'000);
    return table;
}

MemoTable<QStringList>& knownFields()
{
    static MemoTable<QStringList> table(20'000);
    return table;
}

// The folded text of a string cut into its characters, with where each character's folding
// starts, so that finds in the folded text map back to whole characters.
struct FoldedCharacters {
    std::vector<Unicode::Grapheme> graphemes;
    QString text;
    std::vector<qsizetype> bounds;  // folded offset of each character's start; one more at the end

    explicit FoldedCharacters(QStringView source) : graphemes(Unicode::graphemes(source))
    {
        bounds.reserve(graphemes.size() + 1);
        bounds.push_back(0);
        for (const auto& g : graphemes) {
            const QStringView character = source.mid(g.start, g.length);
            text += SearchQuery::fold(character);
            bounds.push_back(text.size());
        }
    }

    qsizetype count() const { return static_cast<qsizetype>(graphemes.size()); }

    // The character whose folding starts at `offset`, skipping characters that fold to nothing.
    std::optional<qsizetype> characterStartingAt(qsizetype offset) const
    {
        const auto it = std::upper_bound(bounds.begin(), bounds.end() - 1, offset);
        const auto index = static_cast<qsizetype>(it - bounds.begin()) - 1;
        if (index < 0 || index >= count() || bounds[static_cast<size_t>(index)] != offset)
            return std::nullopt;
        return index;
    }

    // The first character whose folding ends at `offset`.
    std::optional<qsizetype> characterEndingAt(qsizetype offset) const
    {
        const auto it = std::lower_bound(bounds.begin() + 1, bounds.end(), offset);
        if (it == bounds.end() || *it != offset) return std::nullopt;
        return static_cast<qsizetype>(it - bounds.begin()) - 1;
    }
};

// Finds of the terms as ranges of characters [first, last], sorted by start and merged.
std::vector<std::pair<qsizetype, qsizetype>> characterRanges(const SearchQuery& query,
                                                             const FoldedCharacters& folded)
{
    std::vector<std::pair<qsizetype, qsizetype>> finds;
    for (const QString& needle : query.folded) {
        if (needle.isEmpty()) continue;
        qsizetype from = 0;
        while (from <= folded.text.size()) {
            const qsizetype at = folded.text.indexOf(needle, from);
            if (at < 0) break;
            const auto first = folded.characterStartingAt(at);
            const auto last = folded.characterEndingAt(at + needle.size());
            if (first && last && *last >= *first) {
                finds.emplace_back(*first, *last + 1);
                from = at + needle.size();
            } else {
                // A find that splits a character is no find; look on from the next position.
                from = at + 1;
            }
        }
    }
    std::stable_sort(finds.begin(), finds.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<std::pair<qsizetype, qsizetype>> merged;
    for (const auto& find : finds) {
        if (!merged.empty() && find.first <= merged.back().second) {
            merged.back().second = std::max(merged.back().second, find.second);
        } else {
            merged.push_back(find);
        }
    }
    return merged;
}

// Whether `needle` occurs in `haystack` as contiguous bytes. Matching runs over every item of a
// task list on each keystroke, so the common case (short needles, short haystacks, mostly
// misses) compares sixteen candidate starts at once on their first and last bytes.
bool containsBytes(const char* haystack, size_t size, const char* needle, size_t length)
{
    if (length == 0) return true;
    if (length > size) return false;
    if (length == 1) return std::memchr(haystack, needle[0], size) != nullptr;
    auto matchesAt = [&](size_t i) {
        return std::memcmp(haystack + i + 1, needle + 1, length - 2) == 0;
    };
    size_t i = 0;
#ifdef __SSE2__
    const __m128i first = _mm_set1_epi8(needle[0]);
    const __m128i last = _mm_set1_epi8(needle[length - 1]);
    // Candidate starts run from 0 to size - length; a block looks at sixteen of them.
    const size_t starts = size - length + 1;
    auto block = [&](size_t at, unsigned skip) {
        const __m128i firsts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(haystack + at));
        const __m128i lasts =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(haystack + at + length - 1));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(firsts, first), _mm_cmpeq_epi8(lasts, last))));
        mask &= ~((1u << skip) - 1u);
        while (mask != 0) {
            if (matchesAt(at + static_cast<size_t>(__builtin_ctz(mask)))) return true;
            mask &= mask - 1;
        }
        return false;
    };
    if (starts >= 16) {
        for (; i + 16 <= starts; i += 16) {
            if (block(i, 0)) return true;
        }
        // The last few starts: one more block that overlaps the previous one, skipping the
        // starts already looked at.
        if (i < starts) return block(starts - 16, static_cast<unsigned>(i - (starts - 16)));
        return false;
    }
#endif
    for (; i + length <= size; ++i) {
        if (haystack[i] == needle[0] && haystack[i + length - 1] == needle[length - 1] &&
            matchesAt(i))
            return true;
    }
    return false;
}

QString foldedField(QStringView field)
{
    return foldedFields().value(field, [](QStringView text) { return SearchQuery::fold(text); });
}

}  // namespace

QString SearchQuery::fold(QStringView text)
{
    return Unicode::folded(text, {.localeRules = true});
}

SearchQuery::SearchQuery(QStringView text)
{
    qsizetype start = -1;
    auto endTerm = [&](qsizetype end) {
        if (start >= 0 && end > start) terms.append(text.mid(start, end - start).toString());
        start = -1;
    };
    for (qsizetype i = 0; i < text.size();) {
        const Unicode::Scalar s = Unicode::scalarAt(text, i);
        if (Unicode::isWhiteSpace(s.value)) {
            endTerm(i);
        } else if (start < 0) {
            start = i;
        }
        i += s.width;
    }
    endTerm(text.size());

    for (const QString& term : terms) {
        QString f = fold(term);
        needles.push_back(Unicode::nfc(f).toUtf8());
        folded.append(std::move(f));
    }
}

bool SearchQuery::matches(const QStringList& fields) const
{
    if (terms.isEmpty()) return true;
    QStringList foldedTexts;
    foldedTexts.reserve(fields.size());
    for (const QString& field : fields) foldedTexts.append(foldedField(field));
    return std::all_of(folded.cbegin(), folded.cend(), [&](const QString& term) {
        return std::any_of(foldedTexts.cbegin(), foldedTexts.cend(),
                           [&](const QString& field) { return field.contains(term); });
    });
}

SearchQuery::Haystack SearchQuery::haystack(const QStringList& fields)
{
    QString joined;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) joined += QChar(u'\0');
        joined += Unicode::nfc(fold(fields[i]));
    }
    // Conversion reserves room for the longest encoding; a snapshot keeps a haystack for every
    // item, so each keeps only its bytes.
    QByteArray bytes = joined.toUtf8();
    bytes.squeeze();
    return Haystack{std::move(bytes)};
}

bool SearchQuery::matches(const Haystack& haystack) const
{
    const char* bytes = haystack.bytes.constData();
    const auto size = static_cast<size_t>(haystack.bytes.size());
    return std::all_of(needles.cbegin(), needles.cend(), [&](const QByteArray& needle) {
        return containsBytes(bytes, size, needle.constData(), static_cast<size_t>(needle.size()));
    });
}

bool SearchQuery::narrows(const SearchQuery& earlier) const
{
    return std::all_of(
        earlier.needles.cbegin(), earlier.needles.cend(), [&](const QByteArray& inner) {
            return inner.isEmpty() ||
                   std::any_of(needles.cbegin(), needles.cend(),
                               [&](const QByteArray& outer) { return outer.contains(inner); });
        });
}

QStringList SearchQuery::fields(QStringView text)
{
    return knownFields().value(text, [](QStringView source) { return SearchFields::of(source); });
}

std::vector<SearchQuery::Range> SearchQuery::ranges(QStringView text) const
{
    const FoldedCharacters folded(text);
    std::vector<Range> out;
    for (const auto& [first, last] : characterRanges(*this, folded)) {
        out.push_back({folded.graphemes[static_cast<size_t>(first)].start,
                       folded.graphemes[static_cast<size_t>(last - 1)].end()});
    }
    return out;
}

std::vector<SearchQuery::Offset> SearchQuery::offsets(QStringView text) const
{
    const FoldedCharacters folded(text);
    std::vector<Offset> out;
    for (const auto& [first, last] : characterRanges(*this, folded)) out.push_back({first, last});
    return out;
}

std::vector<SearchQuery::Piece> SearchQuery::pieces(QStringView text) const
{
    std::vector<Piece> out;
    qsizetype p = 0;
    for (const Range& range : ranges(text)) {
        if (p < range.start) out.push_back({text.mid(p, range.start - p).toString(), false});
        out.push_back({text.mid(range.start, range.end - range.start).toString(), true});
        p = range.end;
    }
    if (p < text.size() || out.empty()) out.push_back({text.mid(p).toString(), false});
    return out;
}

}  // namespace quorlen
