#pragma once

#include "Markdown/MarkdownDocument.h"
#include "Tags/Tag.h"
#include "Tags/TagRole.h"

#include <QString>

#include <deque>
#include <optional>
#include <span>
#include <vector>

namespace quorlen {

// Small steps every task-file reader takes the same way.
namespace ReaderSupport {

// The role of each tag, in order.
std::vector<TagRole> roles(std::span<const Tag> tags);
// Whether some role is of the kind.
bool hasRole(std::span<const TagRole> roles, TagRole::Kind kind);

// `ItemText::label` of a heading text, none when the label is empty.
std::optional<QString> sectionLabel(QStringView headingText);
// The same for a heading line, from the tags it holds.
std::optional<QString> sectionLabel(const MarkdownLine& heading);

// The items a reader gathered one by one, as a vector of just their number. Gathering into a
// deque and moving over at the end holds a big file's items about once; a growing vector holds
// them up to three times over while it moves to a bigger block.
template <typename T>
std::vector<T> gathered(std::deque<T>&& items)
{
    std::vector<T> out;
    out.reserve(items.size());
    while (!items.empty()) {
        out.push_back(std::move(items.front()));
        items.pop_front();
    }
    return out;
}

}  // namespace ReaderSupport
}  // namespace quorlen
