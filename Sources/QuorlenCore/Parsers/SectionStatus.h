#pragma once

#include <QStringView>

#include <optional>

namespace quorlen {

// Whether a heading names a done section ("Done", "Fixed") or an open one ("Open", "Todo"), by
// its words. true means done, false open, none neither.
namespace SectionStatus {

// By contained words, as plain substrings of the lower-cased heading; done words win.
// "Unresolved" is done, "Todos" open, "To do" neither.
std::optional<bool> classify(QStringView heading);

// As `classify`, but only for a heading made of status words and decoration ("✓", "✅", "*",
// ":", ".", "_", "-", space, tab) alone: "Fixed ✅" and "**Open:**" are status headings,
// "Fixed in 2.0" and "Open questions" are not.
std::optional<bool> sectionStatus(QStringView heading);

}  // namespace SectionStatus
}  // namespace quorlen
