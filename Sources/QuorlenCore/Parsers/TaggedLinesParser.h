#pragma once

#include "Markdown/MarkdownDocument.h"
#include "Markdown/Utf8Document.h"
#include "Model/Item.h"
#include "Model/ItemKind.h"
#include "Model/ItemStatus.h"
#include "Parsers/ItemSink.h"
#include "Tags/TagRole.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace quorlen {

// Reads the tasks of an ordinary note: lines the user tags (#todo, #idea, ...), headings the
// user tags with the list below them as their tasks, and, in a note that declares a kind on its
// title or on a line of tags alone, every checkbox line and every line marked TODO.
namespace TaggedLinesParser {

// The items of the document, in line order; inherited tags are left empty.
std::vector<Item> parse(const MarkdownDocument& document, const QString& path);
std::vector<Item> parse(const Utf8Document& document, const QString& path);
// The same items, handed to `sink` one at a time in the same order.
void parse(const MarkdownDocument& document, const QString& path, const ItemSink& sink);
void parse(const Utf8Document& document, const QString& path, const ItemSink& sink);

// The kind that roles give: triage, then idea, then principle, then todo (#todo or #todone).
std::optional<ItemKind> kind(std::span<const TagRole> roles);

// Done for a #todone tag, a done box or struck-through content; open otherwise.
ItemStatus status(const MarkdownLine& line, std::span<const TagRole> roles);

}  // namespace TaggedLinesParser
}  // namespace quorlen
