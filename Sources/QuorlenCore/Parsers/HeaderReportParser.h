#pragma once

#include "Markdown/MarkdownDocument.h"
#include "Markdown/Utf8Document.h"
#include "Model/Item.h"
#include "Model/ItemKind.h"
#include "Text/TextLines.h"

#include <QString>

#include <vector>

namespace quorlen {

// Reads the report form of bug and test files: every item is a heading of its own, level 3 under
// status sections such as "## Open" and "## Fixed", or a level-2 heading standing alone, with its
// description, tags and sub-lists in the block beneath it.
namespace HeaderReportParser {

// Whether the document reads as a header report: no top-level box, some level-3 heading, and
// either a level-2 status heading or no top-level plain bullet.
bool matches(const MarkdownDocument& document);
bool matches(const Utf8Document& document);

// The items, in line order; `kind` is the format's kind, used when the tags give none.
std::vector<Item> parse(const MarkdownDocument& document, const QString& path, ItemKind kind);
std::vector<Item> parse(const Utf8Document& document, const QString& path, ItemKind kind);

// The lines from the heading at `start` up to the next heading whose level lies in
// [minLevel, maxLevel], or to the document's end.
LineRange blockRange(const MarkdownDocument& document, qsizetype start, int minLevel, int maxLevel);

// Whether the file is a numbered test guide ("T1 ...", "T2 ..." headings and no box anywhere)
// rather than a list of tests.
bool isGuide(const MarkdownDocument& document, const std::vector<Item>& items);
bool isGuide(const Utf8Document& document, const std::vector<Item>& items);

}  // namespace HeaderReportParser
}  // namespace quorlen
