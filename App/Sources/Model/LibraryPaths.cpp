/*
 * Builds the paths of the index and the files beside it from one folder and one flag. The flag
 * changes only the names that go through side(): "writes.jsonl" becomes "index.writes.jsonl",
 * while the database keeps its name either way. No file is touched here.
 */
#include "Model/LibraryPaths.h"

#include <QCoreApplication>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace quorlen {

LibraryPaths LibraryPaths::standard()
{
    return make(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                QCoreApplication::arguments());
}

LibraryPaths LibraryPaths::make(const QString& folder, const QStringList& arguments)
{
    // Only an argument that is exactly "--store" counts; "--store=x" does not.
    return LibraryPaths{folder, arguments.contains(u"--store"_s)};
}

QString LibraryPaths::index() const
{
    return folder + u"/index.sqlite"_s;
}

QString LibraryPaths::side(const QString& name) const
{
    return folder + (prefixed ? u"/index."_s : u"/"_s) + name;
}

QString LibraryPaths::writeLog() const
{
    return side(u"writes.jsonl"_s);
}
QString LibraryPaths::questionLog() const
{
    return side(u"questions.jsonl"_s);
}
QString LibraryPaths::answers() const
{
    return side(u"answers"_s);
}
QString LibraryPaths::focusFile() const
{
    return side(u"focus.json"_s);
}

QString LibraryPaths::folderList() const
{
    return side(u"folders.json"_s);
}
QStringList LibraryPaths::indexFiles() const
{
    return {index(), index() + u"-wal"_s, index() + u"-shm"_s};
}

}  // namespace quorlen
