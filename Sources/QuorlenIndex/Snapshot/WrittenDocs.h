#pragma once

#include "Paths/RootPath.h"
#include "Projects/Writing.h"
#include "Projects/WrittenDoc.h"
#include "Projects/WrittenDocList.h"

#include <QHash>

#include <vector>

namespace quorlen {

class IndexSnapshot;

namespace Writing {

// Every project's written documents, newest first (equal dates by title in the Finder-like
// order); projects without documents have no entry. A pure function of the snapshot.
QHash<RootPath, WrittenDocList> build(const IndexSnapshot& snapshot);
// The same, kept in the snapshot's cache: built once per snapshot, whoever asks first.
const QHash<RootPath, WrittenDocList>& all(const IndexSnapshot& snapshot);
// One project's documents; empty when it has none.
std::vector<WrittenDoc> docs(const RootPath& project, const IndexSnapshot& snapshot);

}  // namespace Writing
}  // namespace quorlen
