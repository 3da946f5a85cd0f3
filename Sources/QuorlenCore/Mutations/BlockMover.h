#pragma once

#include "Model/Item.h"
#include "Mutations/Edit.h"
#include "Mutations/Refusal.h"
#include "Text/TextLines.h"

#include <QStringView>

#include <expected>

namespace quorlen {

// Completes and reopens items that are headings owning a block of lines (a bug list with one
// sub-heading per bug) by moving the whole block into the file's closed or open section,
// making that section when the file has none.
namespace BlockMover {

// `toClosed` true moves an open item's block into the first closed status section ("## Fixed"),
// false moves a done item's block into the first open one ("## Open"). The edit's line is the
// first line of the moved block in the new text.
std::expected<Edit, Refusal> move(const Item& item, bool toClosed, const TextLines& lines);

// An italic phrase alone, such as "_Nothing fixed yet_", after trimming.
bool isPlaceholder(QStringView content);

}  // namespace BlockMover
}  // namespace quorlen
