/*
 * Builds errors by kind and turns them into one line of text, adding the failed statement only
 * when `sql` is not empty.
 */
#include "Store/DatabaseError.h"

namespace quorlen {

DatabaseError DatabaseError::sqlite(int code, QString message, QString sql)
{
    return {Kind::sqlite, code, std::move(message), std::move(sql)};
}

DatabaseError DatabaseError::decoding(QString message)
{
    return {Kind::decoding, 0, std::move(message), {}};
}

DatabaseError DatabaseError::encoding(QString message)
{
    return {Kind::encoding, 0, std::move(message), {}};
}

QString DatabaseError::description() const
{
    QString text;
    switch (kind) {
        case Kind::sqlite:
            // The message goes in last because a later `arg` would take a "%1" or "%2" inside it
            // for a place marker and fill it.
            text = QStringLiteral("SQLite error %1: %2").arg(code).arg(message);
            break;
        case Kind::decoding:
            text = QStringLiteral("Couldn't read a stored value: ") + message;
            break;
        case Kind::encoding:
            text = QStringLiteral("Couldn't store a value: ") + message;
            break;
        case Kind::fileSystem:
        case Kind::misuse:
            text = message;
            break;
    }
    // Decoding and encoding errors made by the functions above carry no statement, so their text
    // ends with the message.
    if (!sql.isEmpty()) text += QStringLiteral(" - while executing `") + sql + QLatin1Char('`');
    return text;
}

}  // namespace quorlen
