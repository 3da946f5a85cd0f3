#pragma once

#include <QStringList>
#include <QStringView>

namespace quorlen {

namespace SearchFields {

// The search fields of an item's text, made afresh: its plain text without tags, mentions or
// Markdown, then "#tag" for each tag that is not todo, todone or idea, then "@handle" for each
// mention. `SearchQuery::fields` gives the same and remembers the recent ones, which pays for
// texts met again and again (sections) but only costs for the many met once (item lines).
QStringList of(QStringView text);

}  // namespace SearchFields

}  // namespace quorlen
