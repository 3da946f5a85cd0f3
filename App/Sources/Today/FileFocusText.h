#pragma once

#include "Snapshot/FileFocusFacts.h"

#include <QString>

namespace quorlen {

// The texts of a focus that stands for many tasks: its count line, its detail line, its icon
// and what a screen reader says of it.
namespace FileFocusText {

// "no open tasks", "1 open task", "3 open tasks in 2 files".
QString count(const FileFocusFacts& facts);
// The failed tests' names (else the count), the place and the source, joined with " · ".
QString detail(const FileFocusFacts& facts);
// "folder", "flask", "list.bullet" or "doc.text".
QString icon(const FileFocusFacts& facts);
QString accessibleLabel(const FileFocusFacts& facts);

}  // namespace FileFocusText

}  // namespace quorlen
