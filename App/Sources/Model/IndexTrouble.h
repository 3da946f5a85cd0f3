#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quorlen {

// What stands behind a problem of the index, told from the library's problem sentence and a
// look at the data folder, with the sentences that say what is wrong and what to do.
struct IndexTrouble {
    enum class Kind {
        damaged,         // the database file is cut off or not a database
        indexReadOnly,   // the database file cannot be written (read-only, immutable)
        folderReadOnly,  // nothing can be made in the data folder
        diskFull,        // the data folder's disk has no room
        other,           // anything else the index reported
    };

    // What a look at the data folder and the index file found.
    struct Facts {
        bool folderWritable = true;
        QString folderReason;  // the system's words when not
        bool diskFull = false;
        bool indexExists = false;
        bool indexWritable = true;
        QString indexReason;
    };

    Kind kind = Kind::other;
    QString text;    // what is wrong
    QString advice;  // what to do
    // Setting the index aside and reading the folders again is what helps.
    bool setAside = false;

    // Looks at the folder and at the index's files in it (the database and its side files);
    // touches the disk (off the interface thread): a probe file is made and removed in the
    // folder.
    static Facts look(const QString& folder, const QStringList& indexFiles);
    // The trouble behind a problem sentence of the library (empty when it has none: the index
    // may still be unwritable while it reads); none while the folder and the index are sound
    // and the sentence is about no trouble of the index (a folder that could not be added).
    static std::optional<IndexTrouble> of(const QString& problem, const Facts& facts,
                                          const QString& folder);
    // SQLite's primary result code named in a problem sentence ("SQLite error 11: ..."), if any.
    static std::optional<int> sqliteCode(const QString& problem);
};

}  // namespace quorlen
