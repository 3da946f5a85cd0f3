/*
 * Cuts the "#" comment off a text in one pass, with QuotedStrings carrying the quote state from
 * character to character so that a "#" inside quotes stays.
 */
#include "Text/Comment.h"

namespace quorlen {

bool QuotedStrings::holds(QChar c)
{
    if (m_escaped) {
        m_escaped = false;
        return true;
    }
    if (!m_quote.isNull()) {
        // A backslash is plain text in single quotes, so in 'a\' # b the second quote closes the
        // string.
        if (c == u'\\' && m_quote == u'"')
            m_escaped = true;
        else if (c == m_quote)
            m_quote = QChar();
        return true;
    }
    if (!isQuote(c)) return false;
    m_quote = c;
    return true;
}

QStringView Comment::stripped(QStringView text, Syntax syntax)
{
    QuotedStrings strings;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (syntax != Syntax::yamlPlain && strings.holds(text[i])) continue;
        if (text[i] != u'#') continue;
        if (syntax == Syntax::toml) return text.first(i);
        const bool afterBlank = i > 0 && (text[i - 1] == u' ' || text[i - 1] == u'\t');
        if (afterBlank || (i == 0 && syntax == Syntax::yaml)) return text.first(i);
    }
    return text;
}

}  // namespace quorlen
