#include "Sites/SiteText.h"

namespace quorlen {

bool SiteText::isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == 0x85 || u == 0x2028 || u == 0x2029;
}

QStringList SiteText::lines(QStringView text, bool keepEmpty)
{
    QStringList result;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (!isLineBreak(text[i]))
            continue;
        if (keepEmpty || i > start)
            result << text.mid(start, i - start).toString();
        if (text[i] == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (keepEmpty || start < size)
        result << text.mid(start).toString();
    return result;
}

QStringList SiteText::components(QStringView path)
{
    QStringList result;
    for (QStringView piece : path.split(u'/', Qt::SkipEmptyParts))
        result << piece.toString();
    return result;
}

QString SiteText::extension(QStringView name)
{
    const qsizetype slash = name.lastIndexOf(u'/');
    const QStringView last = slash < 0 ? name : name.mid(slash + 1);
    const qsizetype dot = last.lastIndexOf(u'.');
    return dot < 0 ? QString() : last.mid(dot + 1).toString();
}

QString SiteText::stem(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name.toString() : name.first(dot).toString();
}

}  // namespace quorlen
