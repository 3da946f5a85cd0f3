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

private:
    QString side(const QString& name) const;
};

}  // namespace quorlen
