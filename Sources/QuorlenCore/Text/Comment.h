#pragma once

#include <QChar>
#include <QStringView>

namespace quorlen {

// Follows quoted strings character by character, as the settings readers see them: '...' and
// "..."; inside double quotes a backslash escapes the next character, so an escaped quote does
// not end the string (otherwise a value holding one would keep its string open to the end).
class QuotedStrings {
public:
    static bool isQuote(QChar c) { return c == u'"' || c == u'\''; }

    // Whether `c`, the next character, belongs to a quoted string (its quotes included).
    bool holds(QChar c);

private:
    QChar m_quote;  // null outside quotes
    bool m_escaped = false;
};

// "#" comments of the settings and front-matter formats.
namespace Comment {

enum class Syntax {
    toml,       // any "#" outside a quoted string starts a comment
    yaml,       // a "#" outside a quoted string, at the start or after a space or tab
    yamlPlain,  // a plain value whose quotes were read already: a "#" after a space or tab
};

// The text before its comment; the whole text when it has none.
QStringView stripped(QStringView text, Syntax syntax);

}  // namespace Comment
}  // namespace quorlen
