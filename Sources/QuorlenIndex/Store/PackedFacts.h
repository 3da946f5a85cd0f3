#pragma once

#include "Store/FileFactsCoding.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstring>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace quorlen {

// An optional fact of a file row kept in its compact stored form (as `FileFactsCoding` writes
// it) and decoded each time it is read. Most facts of most files are never read after a
// launch reads the row of every file, or are read once into a snapshot's own tables; kept this
// way each is one allocation of a few bytes behind a single pointer instead of a tree of
// strings, lists and maps. It reads and writes like std::optional<T>, but gives the value by
// value (a member changed through `->` is packed again): hold `*facts` (or a std::optional copy)
// when reading it more than once, and never an iterator or reference into `facts->member` beyond
// one expression.
template <class T>
class PackedFacts {
public:
    PackedFacts() = default;
    PackedFacts(std::nullopt_t) {}
    PackedFacts(const T& value) { store(FileFactsCoding::toBinary(value)); }
    PackedFacts(const std::optional<T>& value)
    {
        if (value) store(FileFactsCoding::toBinary(*value));
    }
    PackedFacts(const PackedFacts& other)
    {
        if (other) store(other.bytes());
    }
    PackedFacts(PackedFacts&&) noexcept = default;
    PackedFacts& operator=(const PackedFacts& other)
    {
        if (this != &other) {
            if (other)
                store(other.bytes());
            else
                m_block.reset();
        }
        return *this;
    }
    PackedFacts& operator=(PackedFacts&&) noexcept = default;
    ~PackedFacts() = default;

    // Takes bytes in the compact form when they read as a T; none when they do not.
    static std::optional<PackedFacts> fromBinary(QByteArrayView bytes)
    {
        if (!FileFactsCoding::fits(bytes, std::type_identity<T>())) return std::nullopt;
        PackedFacts packed;
        packed.store(bytes);
        return packed;
    }

    bool has_value() const { return bool(m_block); }
    explicit operator bool() const { return bool(m_block); }
    // The compact form; empty when there is no value.
    QByteArrayView bytes() const
    {
        if (!m_block) return {};
        quint32 size = 0;
        std::memcpy(&size, m_block.get(), sizeof size);
        return QByteArrayView(m_block.get() + sizeof size, qsizetype(size));
    }

    // The decoded value; requires one.
    T operator*() const
    {
        // The bytes were checked when they were taken, or written from a value.
        auto value = FileFactsCoding::fromBinary(bytes(), std::type_identity<T>());
        Q_ASSERT(value.has_value());
        return value ? std::move(*value) : T();
    }
    T value() const
    {
        if (!m_block) throw std::bad_optional_access();
        return **this;
    }
    // The decoded value, alive until the end of the expression that reads a member of it.
    class Arrow {
    public:
        explicit Arrow(T value) : m_value(std::move(value)) {}
        const T* operator->() const { return &m_value; }

    private:
        T m_value;
    };
    Arrow operator->() const { return Arrow(**this); }
    // The decoded value to change a member of, packed again at the end of the expression;
    // requires a value.
    class Writer {
    public:
        explicit Writer(PackedFacts& owner) : m_owner(owner), m_value(*owner) {}
        Writer(const Writer&) = delete;
        Writer& operator=(const Writer&) = delete;
        ~Writer() { m_owner.store(FileFactsCoding::toBinary(m_value)); }
        T* operator->() { return &m_value; }

    private:
        PackedFacts& m_owner;
        T m_value;
    };
    Writer operator->() { return Writer(*this); }
    operator std::optional<T>() const
    {
        if (!m_block) return std::nullopt;
        return **this;
    }

    void reset() { m_block.reset(); }

    // Equal values have equal compact forms: the form of a value is one sequence of bytes.
    bool operator==(const PackedFacts& other) const
    {
        return bool(m_block) == bool(other.m_block) && bytes() == other.bytes();
    }
    bool operator==(std::nullopt_t) const { return !m_block; }
    bool operator==(const T& other) const { return m_block && **this == other; }
    bool operator==(const std::optional<T>& other) const
    {
        if (!m_block || !other) return !m_block && !other;
        return **this == *other;
    }

private:
    // The size, then the bytes, in one allocation.
    void store(QByteArrayView bytes)
    {
        const auto size = quint32(bytes.size());
        m_block = std::make_unique_for_overwrite<char[]>(sizeof size + size_t(size));
        std::memcpy(m_block.get(), &size, sizeof size);
        if (size > 0) std::memcpy(m_block.get() + sizeof size, bytes.data(), size);
    }

    std::unique_ptr<char[]> m_block;
};

}  // namespace quorlen
