/*
 * Turns one word into text that a POSIX shell reads back as that same word, testing each character
 * against a short list and single-quoting the word when one fails.
 */
#include "Sites/ShellWord.h"

namespace quorlen {

namespace {

bool isPlain(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9'))
        return true;
    return QStringView(u"@%+=:,./_-").contains(c);
}

}  // namespace

QString ShellWord::quoted(QStringView word)
{
    // The empty word starts as not plain: left bare, it would vanish from the command.
    bool plain = !word.isEmpty();
    for (const QChar c : word) plain = plain && isPlain(c);
    if (plain) return word.toString();
    QString result = QStringLiteral("'");
    for (const QChar c : word) {
        if (c == u'\'')
            result += QStringLiteral("'\\''");
        else
            result += c;
    }
    return result + u'\'';
}

}  // namespace quorlen
