/*
 * Collects the values of `path` keys from git's INI-like text one line at a time, without tracking
 * which section a line belongs to.
 */
#include "Config/GitModules.h"

#include "Text/TextLines.h"

namespace quorlen {

QStringList GitModules::paths(QStringView text)
{
    QStringList result;
    for (const QString& content : TextLines(text).contents()) {
        const QString line = trimmingWhitespace(content);
        if (line.startsWith(u'#') || line.startsWith(u';')) continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0) continue;
        if (trimmingWhitespace(QStringView(line).first(equals)) != QStringLiteral("path")) continue;
        QStringView value = QStringView(line).mid(equals + 1);
        const QString trimmed = trimmingWhitespace(value);
        // The view borrows its characters from `trimmed`, so dropping the quotes copies nothing;
        // `"libs/a"` ends as `libs/a`.
        value = trimmed;
        while (value.startsWith(u'"')) value = value.mid(1);
        while (value.endsWith(u'"')) value.chop(1);
        if (!value.isEmpty()) result << value.toString();
    }
    return result;
}

}  // namespace quorlen
