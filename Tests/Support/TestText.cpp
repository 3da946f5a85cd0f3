/*
 * Builds test strings from UTF-16 views or UTF-8 literals; an empty list gives empty text.
 */
#include "Support/TestText.h"

namespace quorlen::support {

QString s(QStringView text)
{
    return text.toString();
}

QString text(std::initializer_list<const char*> lines)
{
    QString out;
    for (const char* line : lines) out += QString::fromUtf8(line) + u'\n';
    return out;
}

}  // namespace quorlen::support
