/*
 * Builds the login-shell script that looks for a tool and reads the answer back out of what the
 * shell printed. The script prints PATH first and the tool's path after it, and found() relies on
 * that order. report() tells the same run in lines, and shows the raw output when found() names
 * nothing.
 */
#include "Sites/HugoLookup.h"

#include "Sites/HugoLog.h"
#include "Sites/ShellWord.h"
#include "Sites/SiteText.h"
#include "Text/TextLines.h"
#include "Text/Unicode.h"

namespace quorlen {

namespace {

// A labelled block: "<label>: none", or the label line and the text's last 2000 characters,
// one indented line per non-empty line.
QStringList said(const QString& label, const QString& text)
{
    const QString trimmed = trimmingWhitespace(text);
    if (trimmed.isEmpty()) return {label + QStringLiteral(": none")};
    QStringList block{label + u':'};
    for (const QString& line :
         LineSplit::strings(Unicode::lastCharacters(trimmed, 2000), SiteText::kFilledLines))
        block << QStringLiteral("  ") + line;
    return block;
}

}  // namespace

QString HugoLookup::script(QStringView tool)
{
    return QStringLiteral("printenv PATH; command -v ") + ShellWord::quoted(tool);
}

std::optional<HugoLookup::Found> HugoLookup::found() const
{
    QStringList lines;
    for (const QString& line : LineSplit::strings(output, SiteText::kFilledLines))
        lines << trimmingWhitespace(line);
    const QString ending = u'/' + tool;
    // Goes backwards because a login shell's startup files may print lines of their own before the
    // script does.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QString& line = lines[i];
        // The colon test keeps a PATH line such as "/usr/bin:/opt/hugo" from passing for the
        // tool's path.
        if (!line.startsWith(u'/') || !line.endsWith(ending) || line.contains(u':')) continue;
        // Without a line before it there is no PATH to pair with the tool, so nothing counts as
        // found.
        if (i == 0) return std::nullopt;
        return Found{lines[i - 1], line};
    }
    return std::nullopt;
}

QStringList HugoLookup::report() const
{
    if (launchError)
        return {QStringLiteral("The login shell %1 couldn't run: %2").arg(shell, *launchError)};
    QStringList lines;
    // A stopped shell's status would tell only of the kill, so the time limit is told instead.
    if (timedOut)
        lines << QStringLiteral("The login shell %1 hadn't finished after %2 s, and was stopped.")
                     .arg(shell)
                     .arg(timeout);
    else
        lines << QStringLiteral("The login shell %1 %2 after %3 s.")
                     .arg(shell, HugoLog::ending(status, signalled),
                          QString::number(seconds, 'f', 1));
    if (const std::optional<Found> where = found()) {
        lines << tool + QStringLiteral(": ") + where->hugo;
        lines << QStringLiteral("PATH: ") + where->path;
    } else {
        lines << tool + QStringLiteral(" wasn't found.");
        lines << said(QStringLiteral("Its output"), output);
    }
    lines << said(QStringLiteral("Its errors"), errors);
    return lines;
}

}  // namespace quorlen
