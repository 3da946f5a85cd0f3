#pragma once

#include "Paths/RootPath.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

namespace quorlen {

// A list of entries (each with the `file` it is of), kept in chunks that copies of the list
// share: changing one file's entry in a copy copies its chunk and the list of chunks, no other
// entry. Read like a list; `find` and `put` need the entries in (root, path) order.
template <class T>
class FileList {
public:
    using Chunk = std::vector<T>;

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        Iterator() = default;
        Iterator(const FileList* list, std::size_t chunk, std::size_t at)
            : m_list(list), m_chunk(chunk), m_at(at)
        {
        }
        const T& operator*() const { return (*m_list->m_chunks[m_chunk])[m_at]; }
        const T* operator->() const { return &**this; }
        Iterator& operator++()
        {
            if (++m_at == m_list->m_chunks[m_chunk]->size()) {
                ++m_chunk;
                m_at = 0;
            }
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator was = *this;
            ++*this;
            return was;
        }
        bool operator==(const Iterator& other) const
        {
            return m_chunk == other.m_chunk && m_at == other.m_at;
        }

    private:
        const FileList* m_list = nullptr;
        std::size_t m_chunk = 0;
        std::size_t m_at = 0;
    };
    using iterator = Iterator;
    using const_iterator = Iterator;
    using value_type = T;
    using size_type = std::size_t;

    FileList() = default;
    FileList(std::vector<T> entries)
    {
        m_size = entries.size();
        for (std::size_t begin = 0; begin < entries.size(); begin += kChunk) {
            const std::size_t end = std::min(entries.size(), begin + kChunk);
            m_chunks.push_back(std::make_shared<const Chunk>(
                std::make_move_iterator(entries.begin() + std::ptrdiff_t(begin)),
                std::make_move_iterator(entries.begin() + std::ptrdiff_t(end))));
        }
    }
    FileList(std::initializer_list<T> entries) : FileList(std::vector<T>(entries)) {}

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    Iterator begin() const { return Iterator(this, 0, 0); }
    Iterator end() const { return Iterator(this, m_chunks.size(), 0); }

    // The entry of `file`; null when it has none.
    const T* find(const RootPath& file) const
    {
        if (m_chunks.empty()) return nullptr;
        const Chunk& chunk = *m_chunks[chunkOf(file)];
        const auto at = std::lower_bound(chunk.begin(), chunk.end(), file, byFile);
        return at != chunk.end() && at->file == file ? &*at : nullptr;
    }

    // Puts in, replaces or takes out `file`'s entry, keeping the file order.
    void put(const RootPath& file, const std::optional<T>& entry)
    {
        if (m_chunks.empty()) {
            if (entry) *this = FileList(std::vector<T>{*entry});
            return;
        }
        const std::size_t number = chunkOf(file);
        const Chunk& was = *m_chunks[number];
        const auto at = std::lower_bound(was.begin(), was.end(), file, byFile);
        const bool had = at != was.end() && at->file == file;
        if (!had && !entry) return;
        if (had && entry && *at == *entry) return;
        const auto place = std::size_t(at - was.begin());
        auto chunk = std::make_shared<Chunk>(was);
        if (had && entry) {
            (*chunk)[place] = *entry;
        } else if (entry) {
            chunk->insert(chunk->begin() + std::ptrdiff_t(place), *entry);
            ++m_size;
        } else {
            chunk->erase(chunk->begin() + std::ptrdiff_t(place));
            --m_size;
        }
        if (chunk->empty()) {
            m_chunks.erase(m_chunks.begin() + std::ptrdiff_t(number));
        } else if (chunk->size() > 2 * kChunk) {
            // Split in two, so that a file that keeps gaining entries keeps chunks small.
            auto second = std::make_shared<const Chunk>(chunk->begin() + std::ptrdiff_t(kChunk),
                                                        chunk->end());
            chunk->resize(kChunk);
            m_chunks[number] = std::move(chunk);
            m_chunks.insert(m_chunks.begin() + std::ptrdiff_t(number) + 1, std::move(second));
        } else {
            m_chunks[number] = std::move(chunk);
        }
    }

    bool operator==(const FileList& other) const
    {
        return m_size == other.m_size && std::equal(begin(), end(), other.begin());
    }

private:
    static constexpr std::size_t kChunk = 512;

    static bool byFile(const T& entry, const RootPath& file) { return entry.file < file; }

    // The chunk that holds `file` or would: the first whose last entry is not before it, or
    // the last one.
    std::size_t chunkOf(const RootPath& file) const
    {
        const auto at =
            std::lower_bound(m_chunks.begin(), m_chunks.end(), file,
                             [](const std::shared_ptr<const Chunk>& chunk, const RootPath& key) {
                                 return chunk->back().file < key;
                             });
        return at == m_chunks.end() ? m_chunks.size() - 1 : std::size_t(at - m_chunks.begin());
    }

    std::vector<std::shared_ptr<const Chunk>> m_chunks;
    std::size_t m_size = 0;
};

}  // namespace quorlen
