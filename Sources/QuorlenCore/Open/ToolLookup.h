#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace quorlen {

// Finding editors' command-line tools through the user's login shell: the script the shell
// runs and the reading of what it printed.
namespace ToolLookup {

// One "command -v" per tool, each name single-quoted: "command -v 'zed'; command -v 'codium'".
// (One "command -v" with several names answers only the first in dash, Debian's /bin/sh.)
QString script(const QStringList& tools);

// The tool map: for every printed line that begins with "/", its last path component to the
// line; a later line with the same name replaces an earlier one. Other lines (aliases,
// functions, built-ins) are ignored.
QHash<QString, QString> parse(QStringView output);

}  // namespace ToolLookup
}  // namespace quorlen
