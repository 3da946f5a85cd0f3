/*
 * Strips terminal codes from Hugo output and tells error lines from the closing count. The two
 * line tests expect lines already cleaned by `plain` or `cleanedLines`, since a colour code ahead
 * of `ERROR ` would defeat the prefix test.
 */
#include "Sites/HugoServerText.h"

#include "Sites/SiteText.h"
#include "Text/TextLines.h"

#include <QRegularExpression>

namespace quorlen {

QString HugoServerText::plain(QStringView line)
{
    static const QRegularExpression codes(QStringLiteral(R"(\x{1B}\[[0-9;]*[A-Za-z])"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    QString text = line.toString();
    text.remove(codes);
    return trimmingWhitespace(text);
}

QStringList HugoServerText::cleanedLines(QStringView output)
{
    QStringList lines = LineSplit::strings(output, SiteText::kFilledLines);
    for (QString& line : lines) line = plain(line);
    return lines;
}

bool HugoServerText::isCountLine(QStringView line)
{
    static const QRegularExpression count(QStringLiteral(R"(logged \d+ error\(s\)$)"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    return count.match(line).hasMatch();
}

bool HugoServerText::isErrorLine(QStringView line)
{
    // A line such as `Error: logged 2 error(s)` has the prefix too, so the count test has to
    // exclude it.
    return (line.startsWith(u"ERROR ") || line.startsWith(u"Error: ")) && !isCountLine(line);
}

QString HugoServerText::relative(QStringView text, QStringView folder)
{
    QString result = text.toString();
    if (folder.isEmpty()) return result;
    const QString inside = folder.toString() + u'/';
    // The longer form goes first: removing `/site/` from `/private/site/a.md` would leave
    // `/privatea.md`.
    result.remove(QStringLiteral("/private") + inside);
    result.remove(inside);
    return result;
}

}  // namespace quorlen
