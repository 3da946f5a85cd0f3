#pragma once

#include "Markdown/MarkdownDocument.h"
#include "Markdown/Utf8Document.h"
#include "Model/Item.h"
#include "Tags/Tag.h"

#include <span>
#include <vector>

namespace quorlen {

// Priority, snooze and category tags put on a whole file (its title, or a line of tags alone) or
// on a heading, handed down to the items below as inherited tags without overriding what an item
// says itself.
struct TagLevels {
    // A heading that carries inheritable tags, with the extent of its section.
    struct Block {
        qsizetype line = 0;  // the heading's line
        int level = 1;
        qsizetype end = 0;      // the first line after the block
        std::vector<Tag> tags;  // never empty
        bool operator==(const Block&) const = default;
    };

    std::vector<Tag> file;      // inheritable tags for the whole file, in document order
    std::vector<Block> blocks;  // in the order they close

    TagLevels() = default;
    explicit TagLevels(const MarkdownDocument& document);
    explicit TagLevels(const Utf8Document& document);

    // The items, each with what it inherits appended to its inherited tags.
    std::vector<Item> apply(std::vector<Item> items) const;
    // The same for one item.
    void apply(Item& item) const;
    // The tags the item inherits: from the enclosing blocks, deepest first, then the file, each
    // only when the item's tags so far do not already settle it.
    std::vector<Tag> inherited(const Item& item) const;

    // Whether a line starts with "#" and holds nothing but tags and white space.
    static bool isBare(const MarkdownLine& line);
    // Whether the tags already settle what the candidate would say: any priority or focus tag
    // covers a priority, a snooze tag a snooze tag, and a category the same category.
    static bool covers(std::span<const Tag> tags, const Tag& candidate);

    bool operator==(const TagLevels&) const = default;

private:
    template <typename Document>
    void read(const Document& document);
};

}  // namespace quorlen
