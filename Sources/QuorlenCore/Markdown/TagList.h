#pragma once

#include "Tags/Tag.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace quorlen {

// The tags of one line, kept on the heap only when there are some: most lines of a file have
// none, and a big file has hundreds of thousands of lines. Reads as a vector of tags (and
// converts to one where a vector is asked for); copies copy the tags.
class TagList {
public:
    TagList() = default;
    TagList(std::vector<Tag> tags)  // NOLINT: implicit on purpose, as a vector's
        : m_tags(tags.empty() ? nullptr : std::make_unique<std::vector<Tag>>(std::move(tags)))
    {
    }
    TagList(const TagList& other)
        : m_tags(other.m_tags ? std::make_unique<std::vector<Tag>>(*other.m_tags) : nullptr)
    {
    }
    TagList(TagList&&) noexcept = default;
    TagList& operator=(const TagList& other)
    {
        if (this != &other)
            m_tags = other.m_tags ? std::make_unique<std::vector<Tag>>(*other.m_tags) : nullptr;
        return *this;
    }
    TagList& operator=(TagList&&) noexcept = default;
    ~TagList() = default;

    const std::vector<Tag>& vector() const { return m_tags ? *m_tags : none(); }
    operator const std::vector<Tag>&() const { return vector(); }  // NOLINT: implicit on purpose

    bool empty() const { return !m_tags; }
    size_t size() const { return m_tags ? m_tags->size() : 0; }
    const Tag* data() const { return m_tags ? m_tags->data() : nullptr; }
    const Tag* begin() const { return data(); }
    const Tag* end() const { return m_tags ? m_tags->data() + m_tags->size() : nullptr; }
    std::reverse_iterator<const Tag*> rbegin() const { return std::reverse_iterator(end()); }
    std::reverse_iterator<const Tag*> rend() const { return std::reverse_iterator(begin()); }
    const Tag& operator[](size_t i) const { return vector()[i]; }
    const Tag& front() const { return vector().front(); }
    const Tag& back() const { return vector().back(); }

    friend bool operator==(const TagList& a, const TagList& b) { return a.vector() == b.vector(); }
    friend bool operator==(const TagList& a, const std::vector<Tag>& b) { return a.vector() == b; }

private:
    static const std::vector<Tag>& none()
    {
        static const std::vector<Tag> empty;
        return empty;
    }

    std::unique_ptr<std::vector<Tag>> m_tags;
};

}  // namespace quorlen
