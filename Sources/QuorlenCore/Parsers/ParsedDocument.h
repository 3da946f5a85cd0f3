#pragma once

#include "Model/Item.h"
#include "Model/Plan.h"
#include "Model/TaskShape.h"
#include "Parsers/FrontMatter.h"
#include "Parsers/NoteFacts.h"
#include "Parsers/SectionFocusHeading.h"

#include <QString>

#include <optional>
#include <vector>

namespace quorlen {

// Everything one parse of a file yields.
struct ParsedDocument {
    QString path;                              // as the parser was given it
    TaskShape shape = TaskShape::taggedLines;  // how the file was read
    std::vector<Item> items;                   // in reader order, inherited tags applied
    std::optional<Plan> plan;                  // only for a file read as a plan
    std::optional<FrontMatter> frontMatter;
    std::optional<qsizetype> focusLine;  // 0-based line of the file's focus
    bool titleFocus = false;             // the front-matter title carries the focus
    std::vector<SectionFocus::Heading> headings;
    std::optional<NoteFacts> note;

    bool operator==(const ParsedDocument&) const = default;
};

}  // namespace quorlen
