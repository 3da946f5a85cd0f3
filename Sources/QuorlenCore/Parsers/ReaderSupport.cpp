/*
 * Helpers that turn tags into roles, search those roles, and give a heading's label or none, so
 * that a reader can work out a line's roles once and query them repeatedly.
 */
#include "Parsers/ReaderSupport.h"

#include "Markdown/ItemText.h"

#include <algorithm>

namespace quorlen::ReaderSupport {

std::vector<TagRole> roles(std::span<const Tag> tags)
{
    std::vector<TagRole> out;
    out.reserve(tags.size());
    for (const Tag& tag : tags) out.push_back(tag.role());
    return out;
}

bool hasRole(std::span<const TagRole> roles, TagRole::Kind kind)
{
    return std::any_of(roles.begin(), roles.end(),
                       [kind](const TagRole& r) { return r.kind() == kind; });
}

std::optional<QString> sectionLabel(QStringView headingText)
{
    QString label = ItemText::label(headingText);
    // None instead of empty text lets a caller treat an unlabelled heading as no section at all.
    if (label.isEmpty()) return std::nullopt;
    return label;
}

std::optional<QString> sectionLabel(const MarkdownLine& heading)
{
    QString label = ItemText::headingLabel(heading);
    if (label.isEmpty()) return std::nullopt;
    return label;
}

}  // namespace quorlen::ReaderSupport
