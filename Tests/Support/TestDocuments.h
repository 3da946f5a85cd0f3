#pragma once

#include "Markdown/MarkdownDocument.h"
#include "Markdown/MarkdownLine.h"
#include "Tags/Tag.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace quorlen::support {

// A document of these lines, as a reader would see the file.
MarkdownDocument doc(const QStringList& lines);

// One body line (outside front matter and code) at line 0.
MarkdownLine body(const QString& text);

// The tags' raw names, in order.
QStringList raws(const std::vector<Tag>& tags);

}  // namespace quorlen::support
