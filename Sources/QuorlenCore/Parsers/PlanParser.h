#pragma once

#include "Markdown/MarkdownDocument.h"
#include "Markdown/Utf8Document.h"
#include "Model/Item.h"
#include "Model/Plan.h"

#include <QString>

#include <vector>

namespace quorlen {

// Reads a plan file: checkbox tasks grouped into phases by level-2 headings, or by level-3
// headings where no level-2 phase is open.
namespace PlanParser {

struct Result {
    Plan plan;
    std::vector<Item> items;  // every task, in line order, also those above the first phase
};

Result parse(const MarkdownDocument& document, const QString& path);
Result parse(const Utf8Document& document, const QString& path);

}  // namespace PlanParser
}  // namespace quorlen
