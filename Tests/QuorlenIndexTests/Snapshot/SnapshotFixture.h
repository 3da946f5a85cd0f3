#pragma once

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
    IndexedItem indexed;
    indexed.root = root;
    indexed.item.path = path;
    indexed.item.text = text;
    indexed.item.status = status;
    indexed.item.anchor.text = text;
    for (const QString& tag : tags) indexed.item.tags.push_back(Tag{tag, {}});
    return indexed;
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
