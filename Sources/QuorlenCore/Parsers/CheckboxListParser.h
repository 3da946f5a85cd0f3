#pragma once

#include "Markdown/MarkdownDocument.h"
#include "Markdown/Utf8Document.h"
#include "Model/Item.h"
#include "Model/ItemKind.h"
#include "Parsers/ItemSink.h"
#include "Tags/TagRole.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace quorlen {

// Reads the common form of a well-known task file: top-level bullets, most with a box, grouped
// under headings, where a heading such as "Done" or "Fixed" closes the plain bullets beneath it.
namespace CheckboxListParser {

// The kind a line's own tags give, by the first deciding role: #todo and #todone give todo,
// #idea idea, #principle principle, #bug bug. None when no role decides.
std::optional<ItemKind> explicitKind(std::span<const TagRole> roles);

// The items of the document, in line order; `kind` is the format's kind, used when a line's
// tags give none.
std::vector<Item> parse(const MarkdownDocument& document, const QString& path, ItemKind kind);
std::vector<Item> parse(const Utf8Document& document, const QString& path, ItemKind kind);
// The same items, handed to `sink` one at a time in the same order.
void parse(const MarkdownDocument& document, const QString& path, ItemKind kind,
           const ItemSink& sink);
void parse(const Utf8Document& document, const QString& path, ItemKind kind, const ItemSink& sink);

}  // namespace CheckboxListParser
}  // namespace quorlen
