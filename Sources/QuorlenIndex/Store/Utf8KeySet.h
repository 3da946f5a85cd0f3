#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <vector>

namespace quorlen {

// A set of UTF-8 keys held as one buffer of their bytes and their places in it, sorted: a few
// bytes a key beyond the key itself, where a hash set of UTF-16 strings holds each key twice over
// and a node beside it. A write checks every key of a big file against the stored ones, and a
// task list has a key a line. Keys are added, then sealed; only a sealed set is searched. Each
// distinct key has a number, its place in the sorted keys, so what a caller learns of a key can
// be kept in a plain vector beside the set.
class Utf8KeySet {
public:
    void add(QByteArrayView key);
    // Sorts the keys and drops repeats; call once, after the last add.
    void seal();

    size_t size() const { return m_starts.size(); }
    // The key's number, if the set holds it.
    std::optional<size_t> find(QByteArrayView key) const;
    // The key numbered `i`; `i` must be below size().
    QByteArrayView at(size_t i) const;

private:
    QByteArray m_bytes;
    // Where each key starts in the bytes and how long it is, in key order once sealed.
    std::vector<qsizetype> m_starts;
    std::vector<quint32> m_lengths;
};

}  // namespace quorlen
