#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringView>
#include <QVarLengthArray>
#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

namespace quorlen {

// Strings made one after another with their units side by side in a few shared blocks: each
// string is a QString or QByteArray like any other, but it views its part of a block and holds
// a reference to it instead of an allocation of its own. Many short strings that live as long
// as each other (the texts of one file's items, the search texts of a list) cost one allocation
// per block rather than a header and an allocation each. Every part ends in a terminating zero,
// as the string's own storage would. A string that is changed later copies itself out, as any
// shared Qt string does; a block goes when the last string viewing it goes.
//
// Used by one thread while it makes strings; the strings may go anywhere.
template <class String>
class SliceBlocks {
public:
    using Pointer = typename String::DataPointer;
    using Unit = std::remove_cvref_t<decltype(*std::declval<Pointer&>().data())>;

    // The first block holds `first` units (a caller that knows how much it will add sizes it
    // so); later ones start at `then` and double up to `largest`. A string longer than that
    // gets a block of its own size.
    explicit SliceBlocks(qsizetype first = 256, qsizetype then = 256, qsizetype largest = 16384)
        : m_next(first), m_then(then), m_largest(largest)
    {
    }

    // A string of a copy of `size` units.
    String add(const Unit* units, qsizetype size)
    {
        Unit* at = room(size);
        if (size > 0) std::memcpy(at, units, size_t(size) * sizeof(Unit));
        return take(at, size);
    }

    // The text `utf8` spells, as QString::fromUtf8 gives it (an initial byte order mark
    // dropped, invalid sequences replaced).
    String decoded(QByteArrayView utf8) requires std::is_same_v<String, QString>
    {
        if (utf8.isEmpty()) return QString::fromUtf8(utf8);
        Unit* at = room(utf8.size());
        return take(at, decode(at, utf8));
    }

    // The text `utf8` spells as `decoded` gives it, but when `whole` holds it, a `part` of
    // `whole` (nothing added to the blocks).
    String decodedWithin(QByteArrayView utf8,
                         const QString& whole) requires std::is_same_v<String, QString>
    {
        if (utf8.isEmpty()) return QString::fromUtf8(utf8);
        QVarLengthArray<Unit, 256> units(utf8.size());
        const qsizetype size = decode(units.data(), utf8);
        const qsizetype found = QStringView(whole).indexOf(QStringView(units.data(), size));
        if (found >= 0) return part(whole, found, size);
        return add(units.data(), size);
    }

    // A string that views the units [from, from + size) of `whole`, sharing its storage: no
    // copy and no allocation. Unlike the others it ends in no zero of its own, so it is for
    // texts that are read through their size, as every Qt string is.
    static String part(const String& whole, qsizetype from, qsizetype size)
    {
        Q_ASSERT(from >= 0 && size >= 0 && from + size <= whole.size());
        if (size == whole.size()) return whole;
        Pointer view = const_cast<String&>(whole).data_ptr();
        if (!view.d_ptr()) return String(whole.constData() + from, size);
        view.setBegin(view.data() + from);
        view.size = size;
        return String(std::move(view));
    }

private:
    static qsizetype decode(Unit* at, QByteArrayView utf8)
    {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QChar* end = decoder.appendToBuffer(reinterpret_cast<QChar*>(at), utf8);
        return qsizetype(reinterpret_cast<Unit*>(end) - at);
    }

    // Room for `size` units and their zero in the current block, or in a new one.
    Unit* room(qsizetype size)
    {
        if (m_free < size + 1) {
            const qsizetype units = std::max(m_next, size + 1);
            m_next = m_block.isNull() ? m_then : std::min(m_next * 2, m_largest);
            m_block = String(units, Qt::Uninitialized);
            m_at = m_block.data_ptr().data();
            m_free = units;
        }
        return m_at;
    }

    String take(Unit* at, qsizetype size)
    {
        at[size] = Unit(0);
        m_at = at + size + 1;
        m_free -= size + 1;
        Pointer view = m_block.data_ptr();
        view.setBegin(at);
        view.size = size;
        return String(std::move(view));
    }

    String m_block;
    Unit* m_at = nullptr;
    qsizetype m_free = 0;
    qsizetype m_next;
    qsizetype m_then;
    qsizetype m_largest;
};

}  // namespace quorlen
