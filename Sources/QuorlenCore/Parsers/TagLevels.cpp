/*
 * Works out which tags an item inherits from the headings around it and from its file.
 * Construction reads the document once into file-wide tags and into blocks, one for each tagged
 * heading with its range of lines. For an item, inherited walks from the innermost block outwards
 * and then to the file, taking a tag only if nothing nearer settles the same matter. Items must
 * carry line numbers of that same document.
 */
#include "Parsers/TagLevels.h"

#include "Text/TextLines.h"
#include "Text/Unicode.h"

#include <algorithm>

namespace quorlen {

namespace {

bool isInheritable(const TagRole& role)
{
    switch (role.kind()) {
        case TagRole::Kind::priority:
        case TagRole::Kind::snooze:
        case TagRole::Kind::category:
            return true;
        default:
            return false;
    }
}

std::vector<Tag> inheritable(const std::vector<Tag>& tags)
{
    std::vector<Tag> out;
    for (const Tag& tag : tags) {
        if (isInheritable(tag.role())) out.push_back(tag);
    }
    return out;
}

// What covering needs to know of a tag, worked out once per tag.
struct Settles {
    TagRole::Kind kind;
    QString category;  // the lower-cased text of a category tag
};

Settles settlesOf(const Tag& tag)
{
    const auto kind = tag.role().kind();
    return {kind, kind == TagRole::Kind::category ? Unicode::lowercased(tag.raw) : QString()};
}

// A focus tag settles the priority too, so a focused item inherits none. Categories settle only
// their own text: an item in "home" does not inherit "Home" again but does take "work".
bool coversSettled(const std::vector<Settles>& own, const Settles& candidate)
{
    for (const Settles& t : own) {
        switch (candidate.kind) {
            case TagRole::Kind::priority:
                if (t.kind == TagRole::Kind::priority || t.kind == TagRole::Kind::focus)
                    return true;
                break;
            case TagRole::Kind::snooze:
                if (t.kind == TagRole::Kind::snooze) return true;
                break;
            case TagRole::Kind::category:
                if (t.kind == TagRole::Kind::category && t.category == candidate.category)
                    return true;
                break;
            default:
                break;
        }
    }
    return false;
}

// A heading whose section is still running; its end is known only once a later heading or the end
// of the document closes it.
struct OpenHeading {
    qsizetype line;
    int level;
    std::vector<Tag> tags;
};

}  // namespace

TagLevels::TagLevels(const MarkdownDocument& document)
{
    read(document);
}

TagLevels::TagLevels(const Utf8Document& document)
{
    read(document);
}

template <typename Document>
void TagLevels::read(const Document& document)
{
    std::vector<OpenHeading> stack;
    bool seenTitle = false;
    auto close = [&](qsizetype end, int level) {
        while (!stack.empty() && stack.back().level >= level) {
            OpenHeading heading = std::move(stack.back());
            stack.pop_back();
            if (!heading.tags.empty())
                blocks.push_back(Block{heading.line, heading.level, end, std::move(heading.tags)});
        }
    };

    for (const MarkdownLine& line : document.lines()) {
        if (!line.isBody()) continue;
        if (line.heading) {
            const int level = line.heading->level;
            close(line.index, level);
            // The first level-1 heading is taken as the file's title. Its tags go to the whole
            // file, including lines above it, and a later level-1 heading does not end them.
            if (level == 1 && !seenTitle) {
                seenTitle = true;
                const auto tags = inheritable(line.tags);
                file.insert(file.end(), tags.begin(), tags.end());
            } else {
                stack.push_back(OpenHeading{line.index, level, inheritable(line.tags)});
            }
        } else if (!line.listItem && isBare(line)) {
            // A line of nothing but tags applies to the whole file wherever it stands, even inside
            // a section.
            const auto tags = inheritable(line.tags);
            file.insert(file.end(), tags.begin(), tags.end());
        }
    }
    // Level 0 lies below every heading level, so this closes all sections still open.
    close(document.count(), 0);
}

std::vector<Item> TagLevels::apply(std::vector<Item> items) const
{
    if (file.empty() && blocks.empty()) return items;
    for (Item& item : items) apply(item);
    return items;
}

void TagLevels::apply(Item& item) const
{
    if (file.empty() && blocks.empty()) return;
    // Tags already inherited count as the item's own here, so a priority captured by a line
    // pattern holds off one from a heading. Applying twice adds nothing the second time.
    auto tags = inherited(item);
    item.inheritedTags.insert(item.inheritedTags.end(), std::make_move_iterator(tags.begin()),
                              std::make_move_iterator(tags.end()));
}

std::vector<Tag> TagLevels::inherited(const Item& item) const
{
    std::vector<const Block*> enclosing;
    for (const Block& block : blocks) {
        // The heading's own line is outside its block: an item made from that line already has
        // those tags.
        if (block.line < item.line && item.line < block.end) enclosing.push_back(&block);
    }
    // Deepest level first, so that the nearest heading wins: a priority on a level-3 heading beats
    // one on the level-2 heading around it.
    std::stable_sort(enclosing.begin(), enclosing.end(),
                     [](const Block* a, const Block* b) { return a->level > b->level; });

    std::vector<Settles> own;
    own.reserve(item.tags.size() + item.inheritedTags.size());
    for (const Tag& tag : item.tags) own.push_back(settlesOf(tag));
    for (const Tag& tag : item.inheritedTags) own.push_back(settlesOf(tag));
    std::vector<Tag> result;
    auto consider = [&](const Tag& candidate) {
        Settles settled = settlesOf(candidate);
        if (coversSettled(own, settled)) return;
        // An accepted tag joins the settled ones at once, which is what keeps a farther block or
        // the file from adding a rival.
        own.push_back(std::move(settled));
        result.push_back(candidate);
    };
    for (const Block* block : enclosing) {
        for (const Tag& tag : block->tags) consider(tag);
    }
    for (const Tag& tag : file) consider(tag);
    return result;
}

bool TagLevels::isBare(const MarkdownLine& line)
{
    if (line.tags.empty() || line.text.isEmpty() || line.text.front() != u'#') return false;
    QString rest = line.text;
    std::vector<Tag> byStart = line.tags;
    // Cut from the back, so that the ranges of earlier tags stay valid. In "#a #b" the tag at 3
    // goes first and then the one at 0; one space is left, so the line is bare.
    std::stable_sort(byStart.begin(), byStart.end(),
                     [](const Tag& a, const Tag& b) { return a.range.lower > b.range.lower; });
    for (const Tag& tag : byStart) {
        if (tag.range.lower < 0 || tag.range.upper > rest.size() ||
            tag.range.lower > tag.range.upper)
            continue;
        rest.remove(tag.range.lower, tag.range.size());
    }
    return whitespaceTrimmed(rest).isEmpty();
}

// The same test for a caller with a plain list of tags. It works out every tag anew on each call,
// whereas inherited keeps one growing list for all its candidates.
bool TagLevels::covers(std::span<const Tag> tags, const Tag& candidate)
{
    std::vector<Settles> own;
    own.reserve(tags.size());
    for (const Tag& tag : tags) own.push_back(settlesOf(tag));
    return coversSettled(own, settlesOf(candidate));
}

}  // namespace quorlen
