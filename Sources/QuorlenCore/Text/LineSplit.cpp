/*
 * Recognises line breaks and collects lines into lists; forEachLine does the cutting and asks
 * breakLength, which relies on isBreak.
 */
#include "Text/LineSplit.h"

namespace quorlen::LineSplit {

bool isBreak(QChar c, Breaks breaks)
{
    const char16_t u = c.unicode();
    if (u == u'\n' || u == u'\r') return true;
    if (breaks == Breaks::ascii) return false;
    if (u == 0x85 || u == 0x2028 || u == 0x2029) return true;
    return breaks == Breaks::withFeeds && (u == 0x0B || u == 0x0C);
}

qsizetype breakLength(QStringView text, qsizetype i, Breaks breaks)
{
    Q_ASSERT(i >= 0 && i < text.size());
    if (!isBreak(text[i], breaks)) return 0;
    // In "\r\r\n" index 0 gives 1 and index 1 gives 2, so a pair is not split in two.
    return text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
}

std::vector<QStringView> views(QStringView text, Options options)
{
    std::vector<QStringView> out;
    // Counts line feeds only, as a first capacity; other breaks can make the list grow.
    out.reserve(static_cast<size_t>(text.count(u'\n')) + 1);
    forEachLine(text, options, [&](const Line& line) { out.push_back(line.content); });
    return out;
}

QStringList strings(QStringView text, Options options)
{
    QStringList out;
    out.reserve(text.count(u'\n') + 1);
    forEachLine(text, options, [&](const Line& line) { out.append(line.content.toString()); });
    return out;
}

}  // namespace quorlen::LineSplit
