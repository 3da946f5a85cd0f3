/*
 * Binds the fields of a folder row to the "folder" table's columns. Root and path form the key
 * together, so the same path can be stored once under each root.
 */
#include "Store/FolderRecord.h"

namespace quorlen {

const QString FolderRecord::tableName = QStringLiteral("folder");

const RecordColumns<FolderRecord>& FolderRecord::columnTable()
{
    // Built on the first call and shared by later ones; other threads arriving meanwhile wait for
    // it.
    static const RecordColumns<FolderRecord> table = {
        column<&FolderRecord::rootID>(u"rootID", ColumnRole::key),
        column<&FolderRecord::path>(u"path", ColumnRole::key),
        column<&FolderRecord::markers>(u"markers"),
        column<&FolderRecord::chapterFiles>(u"chapterFiles"),
        column<&FolderRecord::symlinkedFolders>(u"symlinkedFolders"),
        column<&FolderRecord::symlinks>(u"symlinks"),
    };
    return table;
}

}  // namespace quorlen
