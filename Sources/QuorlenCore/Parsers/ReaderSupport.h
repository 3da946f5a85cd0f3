#pragma once

#include "Markdown/MarkdownDocument.h"
#include "Model/Anchor.h"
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

// The anchor of an item on `line` of `document`: the line's normalised content, its section as
// heading and the neighbour hash of the line.
Anchor anchor(const MarkdownDocument& document, const MarkdownLine& line, const QString& path,
              const std::optional<QString>& section);
// The same, when the caller already holds the normalised content.
Anchor anchor(const MarkdownDocument& document, qsizetype line, const QString& path, QString normalized,
              const std::optional<QString>& section);

// `ItemText::label` of a heading text, none when the label is empty.
std::optional<QString> sectionLabel(QStringView headingText);

}  // namespace ReaderSupport
}  // namespace quorlen
