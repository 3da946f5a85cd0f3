#pragma once

#include <QStringView>

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quorlen {

// Finding a unit or two in UTF-16 text eight units at a time, inline: for the searches made on
// every line of every file (a line's end, a "#" that could start a tag), where the work around
// a call into the library costs more than the search of a short line.
namespace UnitScan {

// The first unit from `from` on, before `to`, that is `a` or `b`; `to` when there is none.
inline const char16_t* findEither(const char16_t* from, const char16_t* to, char16_t a, char16_t b)
{
#if defined(__SSE2__)
    const __m128i wantA = _mm_set1_epi16(static_cast<short>(a));
    const __m128i wantB = _mm_set1_epi16(static_cast<short>(b));
    for (; to - from >= 8; from += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i hits =
            _mm_or_si128(_mm_cmpeq_epi16(units, wantA), _mm_cmpeq_epi16(units, wantB));
        // Two mask bits a unit.
        if (const int mask = _mm_movemask_epi8(hits))
            return from + __builtin_ctz(static_cast<unsigned>(mask)) / 2;
    }
#endif
    for (; from < to; ++from) {
        if (*from == a || *from == b) return from;
    }
    return to;
}

inline const char16_t* find(const char16_t* from, const char16_t* to, char16_t unit)
{
    return findEither(from, to, unit, unit);
}

// How many units from `from` on, before `to`, are `unit`.
inline qsizetype count(const char16_t* from, const char16_t* to, char16_t unit)
{
    qsizetype found = 0;
#if defined(__SSE2__)
    const __m128i want = _mm_set1_epi16(static_cast<short>(unit));
    while (to - from >= 8) {
        // Each of the eight lanes counts its hits, at most one a block: the lanes are added up
        // before any could pass 65535.
        const qsizetype blocks = std::min<qsizetype>((to - from) / 8, 65535);
        __m128i lanes = _mm_setzero_si128();
        for (qsizetype b = 0; b < blocks; ++b, from += 8) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
            lanes = _mm_sub_epi16(lanes, _mm_cmpeq_epi16(units, want));
        }
        alignas(16) quint16 sums[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(sums), lanes);
        for (const quint16 sum : sums) found += sum;
    }
#endif
    for (; from < to; ++from) found += *from == unit ? 1 : 0;
    return found;
}

inline bool contains(QStringView text, char16_t unit)
{
    const char16_t* const end = text.utf16() + text.size();
    return find(text.utf16(), end, unit) != end;
}

inline bool containsEither(QStringView text, char16_t a, char16_t b)
{
    const char16_t* const end = text.utf16() + text.size();
    return findEither(text.utf16(), end, a, b) != end;
}

}  // namespace UnitScan
}  // namespace quorlen
