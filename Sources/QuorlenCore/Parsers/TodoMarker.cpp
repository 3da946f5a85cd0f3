#include "Parsers/TodoMarker.h"

namespace quorlen::TodoMarker {

bool isMarked(const MarkdownLine& line)
{
    const QString content = line.content();
    QStringView rest(content);
    while (!rest.isEmpty() && (rest.front() == u' ' || rest.front() == u'\t')) rest = rest.mid(1);
    if (rest.startsWith(u"~~")) rest = rest.mid(2);
    if (!rest.startsWith(u"TODO")) return false;
    rest = rest.mid(4);
    return rest.isEmpty() || rest.front() == u':' || rest.front() == u' ' || rest.front() == u'\t';
}

}  // namespace quorlen::TodoMarker
