#pragma once

#include "Snapshot/IndexSnapshot.h"

#include <QStringList>

namespace quorlen::test {

// The names of the data fields in which two snapshots differ (empty when they are equal),
// compared field by field; the caches are left out.
QStringList differences(const IndexSnapshot& a, const IndexSnapshot& b);

// Short lines for golden comparisons: one per project, item, root and site.
QStringList projectLines(const IndexSnapshot& snapshot);
QStringList itemLines(const IndexSnapshot& snapshot);
QStringList siteLines(const IndexSnapshot& snapshot);

}  // namespace quorlen::test
