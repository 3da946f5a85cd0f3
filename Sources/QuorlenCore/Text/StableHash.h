#pragma once

#include <QStringView>
#include <QtGlobal>

namespace quorlen {

// Hashes that give the same value for the same text on every run and every machine, so values
// stored by the index compare equal to values computed from the same text later.
namespace StableHash {

// 64-bit FNV-1a over the text's UTF-8 bytes, unchanged (no normalisation of any kind).
quint64 fnv1a(QStringView text);

}  // namespace StableHash

}  // namespace quorlen
