#pragma once

#include "Markdown/MarkdownDocument.h"
#include "Markdown/Utf8Document.h"
#include "Model/Item.h"
#include "Model/ItemKind.h"
#include "Parsers/LinePattern.h"

#include <QString>

#include <vector>

namespace quorlen {

// Reads a file whose task lines are recognised by a user's own line pattern.
namespace PatternParser {

// The items, in line order. Headings set the section and are matched like any other line; a
// priority the pattern captures is added as an inherited tag unless the line has its own.
std::vector<Item> parse(const MarkdownDocument& document, const QString& path,
                        const LinePattern& pattern, ItemKind kind);
std::vector<Item> parse(const Utf8Document& document, const QString& path,
                        const LinePattern& pattern, ItemKind kind);

}  // namespace PatternParser
}  // namespace quorlen
