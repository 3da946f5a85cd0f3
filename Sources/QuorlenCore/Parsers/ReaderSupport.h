#pragma once

#include "Markdown/MarkdownDocument.h"
#include "Tags/Tag.h"
#include "Tags/TagRole.h"

#include <QString>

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

}  // namespace ReaderSupport
}  // namespace quorlen
