#pragma once

#include <QString>

namespace quorlen {

// A failure of the index database: SQLite's own error (result code and message), or a value
// that could not be encoded into or decoded from a row.
struct DatabaseError {
    enum class Kind {
        sqlite,      // SQLite refused: `code` is its extended result code
        decoding,    // a stored value does not read as its field expects
        encoding,    // a value cannot be written (a non-finite number inside JSON)
        fileSystem,  // the database's folder could not be made
        misuse,      // nested use of the connection, or a write inside a read block
    };

    Kind kind = Kind::sqlite;
    int code = 0;
    QString message;
    QString sql;  // the statement that failed, when there was one

    static DatabaseError sqlite(int code, QString message, QString sql = {});
    static DatabaseError decoding(QString message);
    static DatabaseError encoding(QString message);

    // "SQLite error 19: UNIQUE constraint failed: ... - while executing `...`"
    QString description() const;
};

}  // namespace quorlen
