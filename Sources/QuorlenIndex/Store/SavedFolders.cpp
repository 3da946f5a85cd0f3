#include "Store/SavedFolders.h"

#include <QFile>
#include <QUrl>

#include <sqlite3.h>

namespace quorlen::SavedFolders {

namespace {

QStringList readFrom(const QByteArray& uri)
{
    QStringList paths;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, R"(SELECT "path" FROM "rootGrant" ORDER BY "position")", -1,
                               &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW)
                if (const auto* text = sqlite3_column_text(statement, 0))
                    paths << QString::fromUtf8(reinterpret_cast<const char*>(text));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return paths;
}

}  // namespace

QStringList read(const QString& indexPath)
{
    if (!QFile::exists(indexPath)) return {};
    const QByteArray file = QUrl::fromLocalFile(indexPath).toEncoded();
    // Read-only first, with the write-ahead log; a file whose log cannot be used (a folder that
    // takes no shared-memory file) is read as it stands.
    QStringList paths = readFrom(file + "?mode=ro");
    if (paths.isEmpty()) paths = readFrom(file + "?immutable=1");
    return paths;
}

}  // namespace quorlen::SavedFolders
