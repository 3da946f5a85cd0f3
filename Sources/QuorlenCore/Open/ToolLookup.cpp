/*
 * Builds a shell script that asks where tools are, and turns the printed absolute paths into a map
 * from tool name to path.
 */
#include "Open/ToolLookup.h"

namespace quorlen {

QString ToolLookup::script(const QStringList& tools)
{
    QStringList commands;
    for (const QString& tool : tools) {
        QString quoted = tool;
        // Single quotes allow no escape inside them, so each quote closes the string, adds an
        // escaped quote and reopens it.
        quoted.replace(u'\'', QStringLiteral("'\\''"));
        commands << QStringLiteral("command -v '") + quoted + u'\'';
    }
    return commands.join(QStringLiteral("; "));
}

QHash<QString, QString> ToolLookup::parse(QStringView output)
{
    QHash<QString, QString> tools;
    for (const QStringView line : output.split(u'\n', Qt::SkipEmptyParts)) {
        if (!line.startsWith(u'/')) continue;
        const QStringView name = line.sliced(line.lastIndexOf(u'/') + 1);
        if (name.isEmpty()) continue;
        tools.insert(name.toString(), line.toString());
    }
    return tools;
}

}  // namespace quorlen
