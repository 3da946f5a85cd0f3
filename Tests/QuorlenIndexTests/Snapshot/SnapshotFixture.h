#pragma once

#include "IndexSupport/TestItem.h"
#include "Model/Item.h"
#include "Projects/ProjectInfo.h"
#include "Snapshot/IndexedItem.h"

#include <QString>
#include <QStringList>

namespace quorlen::snapshot_fixture {

// An item at `path` of watched folder `root` with the given own tags.
inline IndexedItem item(const QString& root, const QString& path, const QString& text,
                        const QStringList& tags = {}, ItemStatus status = ItemStatus::open)
{
    // Anchored at the text alone.
    return support::TestItem(root, path, text).tags(tags).status(status).anchor({}, text);
}

inline ProjectInfo project(const QString& root, const QString& path, const QString& name,
                           std::set<Project::Signal> signalSet = {Project::Signal::git})
{
    ProjectInfo info;
    info.ref = {root, path};
    info.project = Project(name, path, std::move(signalSet));
    return info;
}

}  // namespace quorlen::snapshot_fixture
