#pragma once

#include <QString>
#include <QStringList>

namespace quorlen {

// Where the index and its side files lie: in the application's data folder, each under its
// plain name, or, when the process was started with `--store`, under the index file's name as
// a prefix ("index.writes.jsonl").
struct LibraryPaths {
    QString folder;
    bool prefixed = false;

    // The data folder with the process's own arguments.
    static LibraryPaths standard();
    static LibraryPaths make(const QString& folder, const QStringList& arguments);

    QString index() const;
    QString writeLog() const;
    QString questionLog() const;
    QString answers() const;
    // The focus file other tools read: focus.json, or index.focus.json under `--store`.
    QString focusFile() const;
    // The watched folders' paths, kept beside the index so that a damaged index can be made
    // anew over the same folders: folders.json, or index.folders.json under `--store`.
    QString folderList() const;
    // The files of the index itself: the database, its write-ahead log and its shared memory.
    QStringList indexFiles() const;

private:
    QString side(const QString& name) const;
};

}  // namespace quorlen
