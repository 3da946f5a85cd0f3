#pragma once

#include "Snapshot/IndexSnapshot.h"

#include <QDateTime>
#include <QStringList>

namespace quorlen::test {

// The names of the data fields in which two snapshots differ (empty when they are equal),
// compared field by field; the caches are left out.
QStringList differences(const IndexSnapshot& a, const IndexSnapshot& b);

// The names of the values derived from two snapshots in which they differ (empty when they
// agree): the Today, all and every project's task list built at `now`, the search entries, each
// project's items, the task lists' file index with its facts and file texts, the shares of the
// Today and all lists, and the written documents. Builds whatever caches these read.
QStringList derivedDifferences(const IndexSnapshot& a, const IndexSnapshot& b,
                               const QDateTime& now);

// Short lines for golden comparisons: one per project, item, root and site.
QStringList projectLines(const IndexSnapshot& snapshot);
QStringList itemLines(const IndexSnapshot& snapshot);
QStringList siteLines(const IndexSnapshot& snapshot);

}  // namespace quorlen::test
