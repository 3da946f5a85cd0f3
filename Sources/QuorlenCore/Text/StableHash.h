#pragma once

#include <QStringView>
#include <QtGlobal>

namespace quorlen {

// Hashes that give the same value for the same text on every run and every machine, so values
// stored by the index compare equal to values computed from the same text later.
namespace StableHash {

inline constexpr quint64 fnv1aBasis = 0xcbf29ce484222325ULL;

// 64-bit FNV-1a over the text's UTF-8 bytes, unchanged (no normalisation of any kind). Given the
// hash of what came before, continues it: the hash of a text cut in pieces between scalars is
// the hash of the pieces fed one after the other.
quint64 fnv1a(QStringView text, quint64 hash = fnv1aBasis);

}  // namespace StableHash

}  // namespace quorlen
