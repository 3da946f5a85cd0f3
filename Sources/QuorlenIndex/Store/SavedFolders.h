#pragma once

#include <QString>
#include <QStringList>

namespace quorlen {

// The watched folders an index file holds, read without opening it as the store does: no
// migration, no write, nothing made beside it. Meant for an index that could not be opened,
// before it is set aside: whatever part of the folder list still reads is worth keeping.
namespace SavedFolders {

// The folders' paths in the folder list's order; empty when the file holds none that read.
QStringList read(const QString& indexPath);

}  // namespace SavedFolders

}  // namespace quorlen
